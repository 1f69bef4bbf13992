// Typing a text in (BaseText::TweenText), revealing it (BaseMeshText::SequenceTextCharactersShow) and
// growing it (BaseMeshText::AnimateTextCharacterShow).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "framework/testing/framework_host.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/texts/base_text.h"
#include "framework/texts/text_characters.h"

namespace {

using Kestrin::UI::BaseMeshText;
using Kestrin::UI::BaseText;
using Kestrin::UI::CharacterPrefix;
using Kestrin::UI::CountCharacters;
using Kestrin::UI::ShownPrefix;

// Both fixtures boot the framework this way, because the frame counts below assume that progress
// is proportional to time.
Kestrin::FrameworkHost::Options Booted() {
  Kestrin::FrameworkHost::Options o;
  o.bootFramework = true;  // linear default ease
  return o;
}

// ---- typing into a plain text ----

class TweenTextTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host{Booted()};
  eng::Text* text = nullptr;
  BaseText* texts = nullptr;

  // The host is a member and therefore already exists when the label is created here.
  void SetUp() override {
    auto* go = eng::CreateGameObject("label");
    text = go->AddComponent<eng::Text>();
    texts = go->AddComponent<BaseText>();
  }

  // Steps until the tween ends, keeping every text shown on the way.
  std::vector<std::string> TypeOut(const eng::Tween& tween) {
    std::vector<std::string> shown;
    // The limit of 1000 frames turns a tween that does not end into a failed expectation instead
    // of a hanging test.
    for (int frame = 0; frame < 1000 && tween.IsActive(); ++frame) {
      host.Step();
      // Frames that leave the text unchanged are dropped, so the result holds one entry per
      // visible change. The text from before the first frame is not included.
      if (shown.empty() || shown.back() != text->GetText()) shown.push_back(text->GetText());
    }
    return shown;
  }
};

TEST_F(TweenTextTest, TypesOneSeenCharacterAtATimeWithTagsWhole) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"plain", "Go!"},
      {"tags", "<b>Hi</b> <color=#FF0000>you</color>"},
      {"code points", "\xD0\x9F\xD1\x80\xD0\xB8\xE6\x97\xA5\xF0\x9F\x8F\x81"},
      {"not a tag", "a<foo>b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    texts->SetText("old text");
    // Half a second is 32 frames. The longest case shows 7 characters, which leaves more than 4
    // frames for each, so no two can arrive in the same frame and hide a step.
    const std::vector<std::string> shown = TypeOut(texts->TweenText(c.text, 0.5f));
    const std::size_t total = Kestrin::UI::CountShownCharacters(c.text);
    // Each seen character arrives on its own step, in order, and the old text is gone from the first step.
    ASSERT_EQ(shown.size(), total + 1);
    // Step 0 holds leading tags at most. For the tagged case, 6 characters over 32 frames make
    // 0.19 of a character in the first frame, which rounds to none, and the text is "<b>".
    for (std::size_t k = 0; k <= total; ++k) EXPECT_EQ(shown[k], ShownPrefix(c.text, k)) << "step " << k;
    EXPECT_EQ(text->GetText(), c.text);
  }
}

TEST_F(TweenTextTest, SpreadsTheCharactersOverTheDuration) {
  eng::Tween typing = texts->TweenText("abcd", 1.0f);
  host.Step(24);  // 0.375 s: 1.5 characters, rounded up
  EXPECT_EQ(text->GetText(), "ab");
  // These 40 frames and the 24 before them make 64, exactly the one second of the tween.
  host.Step(40);
  EXPECT_EQ(text->GetText(), "abcd");
  EXPECT_FALSE(typing.IsActive());
  EXPECT_TRUE(texts->OwnedSequences().empty());
}

TEST_F(TweenTextTest, PlaysInsideACallersSequenceAndDiesWithTheText) {
  bool done = false;
  texts->Sequence({texts->TweenText("abc", 0.25f), texts->OnFinish([&] { done = true; })});
  // The typing takes 16 frames; the 17th leaves room for the callback that follows it in the
  // sequence.
  host.Step(17);
  EXPECT_EQ(text->GetText(), "abc");
  EXPECT_TRUE(done);

  eng::Tween typing = texts->TweenText("later", 1.0f);
  host.Step(4);
  // Only the text is destroyed, 4 frames into the typing. The component and its object live on, so
  // the tween has to end because of its target.
  eng::DestroyImmediate(text);
  host.Step(80);  // the sanitizer build catches a write into the destroyed text
  EXPECT_FALSE(typing.IsActive());
}

// ---- revealing a rich text ----

class MeshTextTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host{Booted()};
  eng::GameObject* object = nullptr;
  eng::RichText* text = nullptr;
  BaseMeshText* texts = nullptr;

  void SetUp() override {
    object = eng::CreateGameObject("label");
    text = object->AddComponent<eng::RichText>();
    texts = object->AddComponent<BaseMeshText>();
  }

  // Each text the component shows from now on, with the frame it appeared on (0: inside the call).
  struct Change {
    int frame;
    std::string text;
  };
  std::vector<Change> changes;
  int frame = 0;
  void Record() {
    eng::TextChangedNotice::Add(texts, [this](eng::RichText& changed) {
      // The callback is told which text changed, so changes of other rich texts are left out of
      // the record.
      if (&changed == text) changes.push_back({frame, changed.GetText()});
    });
  }
  // The counter goes up before the step, so a change made during the first step carries frame 1
  // and 0 is left for changes inside the call. Tests that read the changes must step through here,
  // because stepping the host directly leaves the counter behind.
  void StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      host.Step();
    }
  }
};

TEST_F(MeshTextTest, RevealShowsOneMoreCharacterEveryStep) {
  texts->SetText("Go!");
  // Recording starts after the text is set, so the first change seen is the reveal clearing it.
  Record();
  eng::Sequence reveal = texts->SequenceTextCharactersShow(1.0f);
  EXPECT_EQ(text->GetText(), "");
  StepFrames(70);
  // Steps of a third of a second come due within the frames that pass 1/3, 2/3 and 1 s (64 frames a second);
  // the last may round one frame late.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].frame, 0);
  EXPECT_EQ(changes[0].text, "");
  // A third of a second is 21.33 frames, so the first character falls due in frame 22. Two thirds
  // are 42.67 frames, which gives frame 43 for the second.
  EXPECT_EQ(changes[1].frame, 22);
  EXPECT_EQ(changes[1].text, "G");
  EXPECT_EQ(changes[2].frame, 43);
  EXPECT_EQ(changes[2].text, "Go");
  EXPECT_GE(changes[3].frame, 64);
  EXPECT_LE(changes[3].frame, 65);
  EXPECT_EQ(changes[3].text, "Go!");
  EXPECT_FALSE(reveal.IsActive());
  EXPECT_TRUE(texts->OwnedSequences().empty());
}

TEST_F(MeshTextTest, RevealCountsCodePointsAndCutsTags) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"ascii", "Go!!"},
      {"cyrillic and cjk", "\xD0\x9F\xD1\x80\xE6\x97\xA5!"},
      {"emoji", "\xF0\x9F\x8F\x81\xF0\x9F\x8F\x86" "ab"},
      {"tags are characters here", "<b>H</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    texts->SetText(c.text);
    // Tags count as plain characters in this reveal, so "<b>H</b>" has a length of 8 and takes 2
    // s, which keeps it at 16 frames per character like the other cases.
    const std::size_t length = CountCharacters(c.text);
    // A quarter of a second per character: whole frames at 64 a second.
    texts->SequenceTextCharactersShow(0.25f * static_cast<float>(length));
    for (std::size_t k = 0; k < length; ++k) {
      // Fifteen frames stop just short of the step and the next one completes it, so a character
      // that comes early or late by a frame is caught.
      host.Step(15);
      EXPECT_EQ(text->GetText(), CharacterPrefix(c.text, k)) << "before step " << k + 1;
      host.Step(1);
      EXPECT_EQ(text->GetText(), CharacterPrefix(c.text, k + 1)) << "after step " << k + 1;
    }
    EXPECT_EQ(text->GetText(), c.text);
    EXPECT_TRUE(texts->OwnedSequences().empty());
  }
  texts->SetText("<b>H</b>");
  texts->SequenceTextCharactersShow(1.0f);
  // Eight characters in one second take 8 frames each. The text is then a bare bracket, half of a
  // tag, where the typing tween would have kept the tag whole.
  host.Step(8);
  EXPECT_EQ(text->GetText(), "<");
}

TEST_F(MeshTextTest, RevealIsOwnedAndTheCallerCanChainOnIt) {
  texts->SetText("ab");
  bool completed = false;
  eng::Sequence reveal = texts->SequenceTextCharactersShow(0.5f);
  // The callback is attached to a reveal that the component already owns and must still be called.
  // The owned entry and the returned handle are the same sequence.
  reveal.OnComplete([&] { completed = true; });
  ASSERT_EQ(texts->OwnedSequences().size(), 1u);
  EXPECT_TRUE(texts->OwnedSequences().front() == reveal);
  host.Step(32);
  EXPECT_TRUE(completed);
  EXPECT_EQ(text->GetText(), "ab");
}

TEST_F(MeshTextTest, DisablingStopsTheRevealWhereItIs) {
  texts->SetText("Go!!");
  bool completed = false;
  texts->SequenceTextCharactersShow(1.0f).OnComplete([&] { completed = true; });
  // Four characters in one second fall due at frames 16, 32, 48 and 64, so 20 frames show just the
  // first.
  host.Step(20);
  EXPECT_EQ(text->GetText(), "G");
  // Disabling ends the owned reveal on the spot. It neither completes the text nor restores the
  // old one, and the completion callback is not called.
  texts->SetEnabled(false);
  EXPECT_TRUE(texts->OwnedSequences().empty());
  EXPECT_EQ(text->GetText(), "G");
  texts->SetEnabled(true);
  // This is longer than the whole reveal takes, which shows that enabling the component again does
  // not resume it.
  host.Step(100);
  EXPECT_EQ(text->GetText(), "G");
  EXPECT_FALSE(completed);
}

TEST_F(MeshTextTest, RevealOfAnEmptyTextCompletesAtOnce) {
  struct Case {
    const char* name;
    float duration;
  };
  // With no characters there is nothing to divide the duration by, and the second case has no
  // duration either. Both must finish in the first step without logging an error.
  for (const Case& c : {Case{"some duration", 1.0f}, Case{"no duration", 0.0f}}) {
    SCOPED_TRACE(c.name);
    texts->SetText("");
    bool completed = false;
    eng::Sequence reveal = texts->SequenceTextCharactersShow(c.duration);
    // The callback can only be attached once the call has returned, so even an empty reveal has to
    // stay alive until the next step for the caller to hear of its end.
    reveal.OnComplete([&] { completed = true; });
    EXPECT_EQ(texts->OwnedSequences().size(), 1u);  // owned like any reveal, so disabling would stop it
    host.Step();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(reveal.IsActive());
    EXPECT_TRUE(texts->OwnedSequences().empty());
    EXPECT_EQ(text->GetText(), "");
  }
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0);
}

TEST_F(MeshTextTest, RevealWithoutATextComponentAlsoCompletes) {
  auto* bare = eng::CreateGameObject("bare")->AddComponent<BaseMeshText>();
  bool completed = false;
  // Without a text the call still returns a sequence that completes, so a caller waiting for the
  // end is not left hanging. The absent text shows up in the log instead.
  bare->SequenceTextCharactersShow(1.0f).OnComplete([&] { completed = true; });
  host.Step();
  EXPECT_TRUE(completed);
  EXPECT_GE(host.Logs().Count(eng::LogType::Error), 1);
}

// ---- growing a rich text ----

TEST_F(MeshTextTest, GrowsFromTheFromTextOneCharacterPerStep) {
  int finished = 0;
  // The duration is spread over the added characters only: 3 characters in 0.375 s. The starting
  // text is shown within the call itself.
  eng::RoutineHandle routine = texts->AnimateTextCharacterShow("Level", "Level 12", 0.375f, [&] { ++finished; });
  EXPECT_EQ(text->GetText(), "Level");
  EXPECT_TRUE(routine.IsRunning());
  // Steps of 0.125 s: eight frames each.
  const char* const steps[] = {"Level ", "Level 1", "Level 12"};
  for (const char* step : steps) {
    host.Step(7);
    EXPECT_NE(text->GetText(), step);
    EXPECT_EQ(finished, 0);
    host.Step(1);
    EXPECT_EQ(text->GetText(), step);
  }
  // The callback runs in the same frame as the last character, and the routine is over by then.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(routine.IsRunning());
  // Further frames must not call it a second time.
  host.Step(30);
  EXPECT_EQ(finished, 1);
}

TEST_F(MeshTextTest, GrowsInStepsOfATenthOfASecond) {
  int finished = 0;
  texts->AnimateTextCharacterShow("Level", "Level 12", 0.3f, [&] { ++finished; });
  std::vector<std::string> shown = {text->GetText()};
  for (int i = 0; i < 3; ++i) {
    // Each frame lasts 0.1 s, the same as one step of 0.3 s over 3 characters. Neither number is
    // exact in binary, yet no character may slip to a later frame through rounding.
    host.Step(1, 0.1f);
    shown.push_back(text->GetText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Level", "Level ", "Level 1", "Level 12"}));
  EXPECT_EQ(finished, 1);
}

TEST_F(MeshTextTest, GrowsByCodePoint) {
  const std::string from = "\xD0\xA3\xD1\x80";                              // two Cyrillic letters
  const std::string to = from + "\xE6\x97\xA5\xF0\x9F\x8F\x81";             // then one CJK and one emoji
  // Two new characters in 0.25 s take 8 frames each. Counted in bytes they would be 7 steps, and
  // the text would be cut inside a character on the way.
  texts->AnimateTextCharacterShow(from, to, 0.25f);
  host.Step(8);
  EXPECT_EQ(text->GetText(), from + "\xE6\x97\xA5");
  host.Step(8);
  EXPECT_EQ(text->GetText(), to);
}

TEST_F(MeshTextTest, NothingToGrowShowsTheFromTextAndFinishesInTheCall) {
  struct Case {
    const char* name;
    const char* to;
  };
  // Length alone decides whether there is anything to grow. "Lever" has five characters like
  // "Level", so it is not shown although its last letter differs.
  for (const Case& c : {Case{"shorter", "Lev"}, Case{"same length", "Lever"}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.name);
    int finished = 0;
    eng::RoutineHandle routine = texts->AnimateTextCharacterShow("Level", c.to, 1.0f, [&] { ++finished; });
    EXPECT_EQ(text->GetText(), "Level");
    // The callback has already run when the call returns, so a caller must not rely on holding the
    // handle first.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(routine.IsRunning());
    host.Step(80);
    EXPECT_EQ(text->GetText(), "Level");
    EXPECT_EQ(finished, 1);
  }
  texts->AnimateTextCharacterShow("a", "a", 1.0f);  // no callback is fine
}

TEST_F(MeshTextTest, GrowingEndsUnfinishedWithTheObjectOrTheText) {
  int finished = 0;
  texts->AnimateTextCharacterShow("a", "abc", 0.25f, [&] { ++finished; });
  host.Step(8);
  // Switching the object off ends the routine after its first step. Switching it on again does not
  // resume it, so the text stays at "ab" and the callback is not called.
  object->SetActive(false);
  host.Step(30);
  EXPECT_EQ(text->GetText(), "ab");
  object->SetActive(true);
  host.Step(30);
  EXPECT_EQ(finished, 0);

  // A second run starts afresh on the reactivated object and is cut off by the loss of its text
  // instead.
  texts->AnimateTextCharacterShow("a", "abc", 0.25f, [&] { ++finished; });
  host.Step(8);
  eng::DestroyImmediate(text);
  host.Step(30);  // the sanitizer build catches a write into the destroyed text
  EXPECT_EQ(finished, 0);
}

TEST_F(MeshTextTest, GrowingRunsOnScaledTime) {
  eng::Time::setTimeScale(0);
  texts->AnimateTextCharacterShow("a", "ab", 0.125f);
  // No scaled time passes at a scale of 0, so even 30 frames, far more than the 8 that the step
  // needs, add nothing.
  host.Step(30);
  EXPECT_EQ(text->GetText(), "a");
  eng::Time::setTimeScale(1);
  // The step needs its full 8 frames from here, since the frozen frames did not count towards it.
  host.Step(8);
  EXPECT_EQ(text->GetText(), "ab");
}

}  // namespace
