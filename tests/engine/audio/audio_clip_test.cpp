/*
 * Loads clips through the AudioClips library under different content roots and checks sharing,
 * error messages and lifetime. A TestHost supplies the running engine and, if given, its content
 * root; an eng::Resources object can put another root in front. Loaded clips belong to the run, so
 * the tests use scopes to end a host and then look at what is left.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content_error.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/test_host.h"
#include "tests/engine/audio/wav_bytes.h"

namespace {

const std::string kContent = std::string(GAME_SOURCE_DIR) + "/content";

eng::TestHost::Options WithContent(const std::string& root) {
  eng::TestHost::Options o;
  o.contentRoot = root;
  return o;
}

TEST(AudioClipsTest, ReadsEachFileOnceWithItsLengthFromTheHeader) {
  eng::TestHost host(WithContent(kContent));
  eng::AudioClip* click = eng::AudioClips::Load("assets/audio/click.wav");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->GetName(), "click");
  // 882 frames at 22050 per second make 0.04 seconds.
  EXPECT_FLOAT_EQ(click->GetLength(), 0.04f);
  EXPECT_EQ(click->GetFrequency(), 22050);
  EXPECT_EQ(click->GetChannels(), 1);
  EXPECT_EQ(click->GetContentPath(), "assets/audio/click.wav");
  EXPECT_EQ(click->GetFile(), kContent + "/assets/audio/click.wav");
  EXPECT_EQ(eng::AudioClips::Load("assets/audio/click.wav"), click);
  EXPECT_NE(eng::AudioClips::Load("assets/audio/chime.wav"), click);
  // The second request for click.wav added nothing; the two entries are click and chime.
  EXPECT_EQ(eng::AudioClips::Count(), 2u);
}

TEST(AudioClipsTest, BadPathsAndFilesAreContentErrorsNamingThePath) {
  eng::TestHost host(WithContent(kContent));
  struct Case {
    const char* path;
    const char* says;
  };
  for (const Case& c : {Case{"../outside.wav", "leaves the content root"},
                        Case{"/etc/hostname", "relative to the content root"},
                        Case{"assets/audio/missing.wav", "no such file"},
                        Case{"assets/audio/generate_sounds.py", "neither a WAV nor an Ogg Vorbis file"}}) {
    SCOPED_TRACE(c.path);
    try {
      eng::AudioClips::Load(c.path);
      ADD_FAILURE() << "loaded";
    } catch (const eng::ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
      // Every message names the clip, either in the problem or as the file.
      const std::string leaf = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
      // Should a path have no slash, npos + 1 wraps to 0 and the leaf is the whole path.
      EXPECT_NE(what.find(leaf), std::string::npos) << what;
    }
  }
  // A load that fails leaves no entry behind.
  EXPECT_EQ(eng::AudioClips::Count(), 0u);

  EXPECT_EQ(eng::AudioClips::TryLoad("assets/audio/missing.wav"), nullptr);
  // TryLoad turns the error into null plus one log entry. The count of exactly one also shows that
  // the throwing Load of the same path above logged nothing.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "missing.wav"), 1);
}

TEST(AudioClipsTest, TheLoadedResourcesRootComesBeforeTheEnginesAndWithoutAnyRootNothingLoads) {
  eng::testing::TempFolder dir("audio-clips-root");
  // 2000 frames at 8000 per second give the 0.25 seconds expected below. The clip is written only
  // to the temporary folder, so finding it proves that this root is searched.
  eng::testing::WriteBytes(dir.Path() / "assets/audio/only_here.wav", wav_bytes::SilentWav(8000, 2000));
  {
    eng::TestHost host(WithContent(kContent));
    eng::Resources resources(dir.Path());
    eng::AudioClip* clip = eng::AudioClips::Load("assets/audio/only_here.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.25f);
  }
  // The scope above has ended both the earlier host and its Resources, so neither root is left and
  // even a shipped clip cannot be found.
  eng::TestHost host;  // no content root anywhere
  EXPECT_THROW(eng::AudioClips::Load("assets/audio/click.wav"), eng::ContentError);
}

TEST(AudioClipsTest, EachRunStartsWithAnEmptyLibrary) {
  // Declared outside the scope so that the handle outlives the host and its clip.
  eng::Ref<eng::AudioClip> earlier;
  {
    eng::TestHost host(WithContent(kContent));
    earlier = eng::AudioClips::Load("assets/audio/click.wav");
    ASSERT_TRUE(earlier);
  }
  EXPECT_EQ(eng::AudioClips::Count(), 0u);
  EXPECT_FALSE(earlier);  // the handle reads as none rather than dangling
}

}  // namespace
