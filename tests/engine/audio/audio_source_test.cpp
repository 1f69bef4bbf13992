/*
 * Drives an audio source frame by frame and checks it against a null back end that records each
 * call instead of making sound. The fixture's tests share one setup: a host, a source on an active
 * object, and a 16-frame clip already assigned. Stepping the host moves playback on, so a test
 * compares what the source reports with the calls recorded so far. The last test builds its own
 * host with a content root and creates the source from template JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/assets/content_error.h"
#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/time.h"
#include "engine/testing/test_host.h"

namespace {

using Kind = eng::AudioCall::Kind;
constexpr float kFrame = eng::TestHost::kDefaultDelta;  // 1/64 s

class AudioSourceTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so the host must stay above the back end and the
  // object, whose initialisers already call into the engine.
  eng::TestHost host;
  eng::NullAudioBackend& backend = eng::Audio::UseNullBackend();
  // 16 frames long: exact in binary, so "ends on frame 16" carries no float noise.
  eng::AudioClip beep{"beep", 16 * kFrame};
  eng::AudioClip longer{"longer", 64 * kFrame};
  eng::GameObject* speaker = eng::CreateGameObject("Speaker");
  eng::AudioSource* source = speaker->AddComponent<eng::AudioSource>();

  void SetUp() override { source->SetClip(&beep); }
};

TEST_F(AudioSourceTest, AClipThatDoesNotLoopPlaysForItsLengthOnly) {
  host.Step(3);
  source->Play();
  ASSERT_EQ(backend.Calls().size(), 1u);
  const eng::AudioCall play = backend.Calls()[0];
  EXPECT_EQ(play.kind, Kind::Play);
  EXPECT_EQ(play.clip, "beep");
  EXPECT_FLOAT_EQ(play.volume, 1.0f);
  EXPECT_FALSE(play.loop);
  EXPECT_EQ(play.frame, 3);

  host.Step(8);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->GetTime(), 8 * kFrame);
  // 8 + 7 = 15 frames, one short of the clip's length; the single step after it lands on the end.
  host.Step(7);
  EXPECT_TRUE(source->IsPlaying());
  host.Step(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
  source->Stop();  // nothing is left to stop
  // Zero also shows that a clip running out by itself records no Stop.
  EXPECT_EQ(backend.Count(Kind::Stop), 0);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysUntilStopped) {
  source->SetLoop(true);
  source->Play();
  host.Step(20);
  EXPECT_TRUE(source->IsPlaying());
  // 20 frames less one 16-frame pass leaves 4, so the time wraps at the clip's length.
  EXPECT_FLOAT_EQ(source->GetTime(), 4 * kFrame);  // within the second loop
  host.Step(80);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  ASSERT_EQ(backend.Calls().size(), 2u);
  EXPECT_TRUE(backend.Calls()[0].loop);
  EXPECT_EQ(backend.Calls()[1].kind, Kind::Stop);
  EXPECT_EQ(backend.Calls()[1].voice, backend.Calls()[0].voice);
  EXPECT_EQ(backend.Calls()[1].frame, 100);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  source->Pause();  // nothing plays yet: nothing to hold
  source->UnPause();
  EXPECT_TRUE(backend.Calls().empty());

  source->Play();
  host.Step(8);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  // Held frames do not count toward the length: 8 before the pause and 8 after it make up the 16,
  // although the host has moved on by 66.
  host.Step(50);
  EXPECT_FLOAT_EQ(source->GetTime(), 8 * kFrame);
  source->Pause();  // already held
  source->UnPause();
  host.Step(7);
  EXPECT_TRUE(source->IsPlaying());
  host.Step(1);
  EXPECT_FALSE(source->IsPlaying());

  std::vector<Kind> kinds;
  for (const auto& c : backend.Calls()) kinds.push_back(c.kind);
  // The early calls and the second Pause leave no record, so the back end sees only real changes
  // of state.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::UnPause}));
  EXPECT_EQ(backend.Calls()[1].frame, 8);
  EXPECT_EQ(backend.Calls()[2].frame, 58);
}

TEST_F(AudioSourceTest, PlayAgainEndsTheEarlierClipAndStartsOver) {
  source->Play();
  host.Step(10);
  source->Play();
  ASSERT_EQ(backend.Calls().size(), 3u);
  EXPECT_EQ(backend.Calls()[1].kind, Kind::Stop);
  EXPECT_EQ(backend.Calls()[1].voice, backend.Calls()[0].voice);
  EXPECT_EQ(backend.Calls()[2].kind, Kind::Play);
  EXPECT_NE(backend.Calls()[2].voice, backend.Calls()[0].voice);
  // By now 25 frames have passed since the first Play, more than the clip's length, so only a
  // clock reset by the second Play keeps this playing.
  host.Step(15);
  EXPECT_TRUE(source->IsPlaying());  // timed from the restart
  host.Step(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopEndsEverything) {
  source->SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(&longer, 0.5f);
  source->PlayOneShot(nullptr);
  ASSERT_EQ(backend.Count(Kind::Play), 2);
  EXPECT_EQ(backend.Calls()[1].clip, "longer");
  // The one-shot's own scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(backend.Calls()[1].volume, 0.25f);
  EXPECT_FALSE(backend.Calls()[1].loop);

  host.Step(16);
  EXPECT_TRUE(source->IsPlaying());  // the clip ended, the one-shot goes on
  // IsPlaying counts one-shots as well, while GetTime follows the assigned clip alone.
  EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
  source->Play();  // restarts the clip only
  EXPECT_EQ(backend.Count(Kind::Stop), 0);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  // Two plays of this clip but one Stop, since the first had already run out.
  EXPECT_EQ(backend.Count(Kind::Stop, "beep"), 1);
  EXPECT_EQ(backend.Count(Kind::Stop, "longer"), 1);
}

TEST_F(AudioSourceTest, NoClipOrASourceThatIsNotActiveAndEnabledPlaysNothing) {
  source->SetClip(nullptr);
  source->Play();
  EXPECT_TRUE(backend.Calls().empty());
  // A missing clip is passed over silently, unlike the disabled source below, which warns.
  EXPECT_TRUE(host.Logs().Entries().empty());

  source->SetClip(&beep);
  source->SetEnabled(false);
  source->Play();
  source->SetEnabled(true);
  speaker->SetActive(false);
  source->Play();
  source->PlayOneShot(&beep);
  EXPECT_TRUE(backend.Calls().empty());
  EXPECT_FALSE(source->IsPlaying());
  // One warning for the disabled component, then two for the inactive object, from Play and
  // PlayOneShot.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "Can not play a disabled audio source"), 3);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingStopsItAndPlayOnAwakePlaysOnEveryEnable) {
  source->SetLoop(true);
  source->Play();
  speaker->SetActive(false);
  EXPECT_EQ(backend.Count(Kind::Stop), 1);
  EXPECT_FALSE(source->IsPlaying());
  speaker->SetActive(true);
  EXPECT_EQ(backend.Count(Kind::Play), 1);  // play-on-awake is off by default

  source->SetPlayOnAwake(true);
  speaker->SetActive(false);
  speaker->SetActive(true);
  // Setting the flag on an active source starts nothing; the one extra Play comes from the
  // reactivation.
  EXPECT_EQ(backend.Count(Kind::Play), 2);
  EXPECT_TRUE(source->IsPlaying());

  eng::DestroyImmediate(speaker);
  // The second deactivation found nothing playing, so the Stops are from the first one and from
  // the destruction.
  EXPECT_EQ(backend.Count(Kind::Stop), 2);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesWhatIsPlaying) {
  source->Play();
  struct Case {
    float given;
    float kept;
  };
  // NaN compares false against both bounds, so an ordinary range check would let it through; it
  // has to end up as 0.
  for (const Case& c : {Case{0.3f, 0.3f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    SCOPED_TRACE(c.given);
    backend.Clear();
    source->SetVolume(c.given);
    EXPECT_FLOAT_EQ(source->GetVolume(), c.kept);
    ASSERT_EQ(backend.Calls().size(), 1u);
    EXPECT_EQ(backend.Calls()[0].kind, Kind::SetVolume);
    EXPECT_FLOAT_EQ(backend.Calls()[0].volume, c.kept);
  }
  host.Step(16);
  backend.Clear();
  source->SetVolume(0.7f);  // the clip has ended: nothing to tell the back end
  EXPECT_TRUE(backend.Calls().empty());
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
  eng::Time::setTimeScale(0);
  source->Play();
  host.Step(15);
  EXPECT_TRUE(source->IsPlaying());
  host.Step(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSourceContentTest, ContentNamesTheClipByPathAndSetsEveryField) {
  eng::TestHost::Options options;
  options.contentRoot = std::string(GAME_SOURCE_DIR) + "/content";
  eng::TestHost host(options);
  auto& backend = eng::Audio::UseNullBackend();
  const auto tpl = eng::Template::FromJson(eng::ParseJson(R"({"name": "Ambience", "components": [
      {"$type": "AudioSource", "clip": "assets/audio/ambient_loop.wav", "volume": 0.5, "loop": true,
       "playOnAwake": true}]})", "ambience.tpl.json"), "ambience.tpl.json");
  eng::GameObject* go = eng::Instantiate(*tpl);
  auto* source = go->GetComponent<eng::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->GetClip(), nullptr);
  // This length belongs to the shipped sound file, so replacing that file with a longer or shorter
  // one fails here.
  EXPECT_FLOAT_EQ(source->GetClip()->GetLength(), 2.0f);
  EXPECT_EQ(source->GetClipPath(), "assets/audio/ambient_loop.wav");
  // No frame has been stepped: play-on-awake takes effect within Instantiate.
  EXPECT_TRUE(source->IsPlaying());
  // The back end knows the clip by its file name without folder or extension, while GetClipPath
  // keeps the path as written in the content.
  ASSERT_EQ(backend.Count(eng::AudioCall::Kind::Play, "ambient_loop"), 1);
  EXPECT_FLOAT_EQ(backend.Calls()[0].volume, 0.5f);
  EXPECT_TRUE(backend.Calls()[0].loop);

  const auto broken = eng::Template::FromJson(
      eng::ParseJson(R"({"name": "Broken", "components": [{"$type": "AudioSource", "clip": "assets/audio/nope.wav"}]})",
                     "broken.tpl.json"),
      "broken.tpl.json");
  // The template itself parses outside the try, so the missing file must surface at Instantiate,
  // with an error that names the path.
  try {
    eng::Instantiate(*broken);
    ADD_FAILURE() << "built";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("assets/audio/nope.wav"), std::string::npos) << e.what();
  }
}

}  // namespace
