/*
 * Checks how a Base component starts, owns, finds and kills tween sequences and delayed actions.
 * The fixture boots the framework through a host, and time moves only with host.Step: one step is
 * 1/64 s, so 16 steps make 0.25 s. The sequence tests start something on the fixture's component,
 * step a chosen number of frames, then read the tweened value and the owner's list. The pointer
 * test puts in its own raycast provider instead, and the property id test needs no host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/property_id.h"
#include "engine/tween/tween_manager.h"
#include "framework/core/base.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Core::Base;

struct Animated : Base {
  ENG_COMPONENT(Animated)
};

class BaseSequencesTest : public ::testing::Test {
 protected:
  // Declared before base, so the engine exists when base's object is created and is destroyed
  // after the other members.
  Kestrin::FrameworkHost host{[] {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;  // linear default ease, per-frame scaled updates
    return o;
  }()};
  Animated* base = eng::CreateGameObject("animated")->AddComponent<Animated>();
  float value = 0;

  // The tween reads and writes the fixture's value, so a test that runs two in turn resets value
  // in between.
  eng::Tween ValueTo(float end, float seconds) {
    return host.GetEngine().Tweens().To([this] { return value; }, [this](float v) { value = v; }, end, seconds);
  }
};

TEST_F(BaseSequencesTest, FinishedSequenceLeavesTheListByItself) {
  base->Sequence({ValueTo(1, 0.25f)});
  EXPECT_TRUE(base->IsAnySequenceRunning());
  // 8 steps are 0.125 s, half of the 0.25 s tween, and the next 8 finish it.
  host.Step(8);
  EXPECT_FLOAT_EQ(value, 0.5f);  // linear by default
  host.Step(8);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FALSE(base->IsAnySequenceRunning());
}

TEST_F(BaseSequencesTest, EndlessAndPausedSequencesStayOwnedUntilKilled) {
  // -1 repeats without end: the 64 steps below are 1 s, four rounds of the 0.25 s tween.
  base->Sequence({ValueTo(1, 0.25f)}).SetLoops(-1);
  auto paused = base->Sequence({base->Delay(0.1f)});
  paused.SetId("p");
  // Left running, the 0.1 s delay would be over after 7 steps and the sequence would leave the
  // list.
  base->PauseSequence("p");
  host.Step(64);
  EXPECT_EQ(base->OwnedSequences().size(), 2u);
  base->KillSequences(false);
  EXPECT_FALSE(base->IsAnySequenceRunning());
}

TEST_F(BaseSequencesTest, KillSequenceKillsEveryMatchAndOnlyMatches) {
  base->Sequence({base->Delay(1)}).SetId("shake");
  base->Sequence({base->Delay(1)}).SetId("shake");
  base->Sequence({base->Delay(1)}).SetId("pulse");
  base->Sequence({base->Delay(1)});  // no id: never matches
  base->KillSequence("shake", false);
  EXPECT_FALSE(base->ContainsSequence("shake"));
  EXPECT_TRUE(base->ContainsSequence("pulse"));
  EXPECT_EQ(base->OwnedSequences().size(), 2u);
  // A sequence without an id must not count as one with an empty id, so both remaining sequences
  // stay.
  base->KillSequence("", false);
  EXPECT_EQ(base->OwnedSequences().size(), 2u);
}

TEST_F(BaseSequencesTest, KillSequencesWithAndWithoutCompletion) {
  base->Sequence({ValueTo(1, 1)});
  host.Step(16);
  // 16 of the tween's 64 steps have run, and a kill without completion leaves value where it
  // stands.
  base->KillSequences(false);
  EXPECT_FLOAT_EQ(value, 0.25f);
  value = 0;
  bool inner = false, completed = false;
  auto s = base->Sequence({ValueTo(2, 1), base->OnFinish([&] { inner = true; })});
  s.OnComplete([&] { completed = true; });
  host.Step(4);
  // Only 4 of 64 steps have passed, so value can be 2 only through the jump to the end that
  // completion makes.
  base->KillSequences(true);
  EXPECT_FLOAT_EQ(value, 2.0f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(inner);  // callbacks inside a completed sequence do not run
  EXPECT_TRUE(base->OwnedSequences().empty());
}

TEST_F(BaseSequencesTest, UiLayerSequencesRunOnRealTime) {
  auto* ui = eng::CreateGameObject("ui")->AddComponent<Animated>();
  ui->GetGameObject()->SetLayer(eng::Layers::NameToLayer("UI"));
  float uiValue = 0;
  ui->Sequence({host.GetEngine().Tweens().To([&] { return uiValue; }, [&](float v) { uiValue = v; }, 1.0f, 0.25f)});
  base->Sequence({ValueTo(1, 0.25f)});
  // Scaled time stops, yet 16 steps still pass 0.25 s of real time, the full length of both
  // tweens.
  eng::Time::setTimeScale(0);
  host.Step(16);
  EXPECT_FLOAT_EQ(uiValue, 1.0f);
  EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(BaseSequencesTest, DisablingDuringTheDelayMeansTheCallbackNeverRuns) {
  bool called = false;
  base->Sequence({base->Delay(1), base->OnFinish([&] { called = true; })});
  host.Step(10);
  base->SetEnabled(false);
  EXPECT_FALSE(base->IsAnySequenceRunning());
  base->SetEnabled(true);
  // 2 s pass, twice the delay, to show that enabling the component again does not revive the
  // killed sequence.
  host.Step(128);
  EXPECT_FALSE(called);
}

TEST_F(BaseSequencesTest, DelaySequenceCallsItsCallbackAfterTheDelay) {
  int calls = 0;
  base->DelaySequence(0.5f, [&] { ++calls; });
  base->DelaySequence(0.5f);  // no callback is fine
  // 0.5 s is exactly 32 steps: the 31st must not fire the callback and the 32nd must.
  host.Step(31);
  EXPECT_EQ(calls, 0);
  host.Step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(base->IsAnySequenceRunning());
}

TEST_F(BaseSequencesTest, KillFromInsideItsOwnCallbackLeavesTheListConsistent) {
  // The callback comes before the delay, so it kills its own sequence while that sequence is being
  // updated. The neighbour "other" must survive this.
  auto s = base->Sequence({base->OnFinish([&] { base->KillSequence("self", false); }), base->Delay(1)});
  s.SetId("self");
  base->Sequence({base->Delay(5)}).SetId("other");
  host.Step();
  EXPECT_FALSE(base->ContainsSequence("self"));
  EXPECT_TRUE(base->ContainsSequence("other"));
  host.Step();
  EXPECT_EQ(base->OwnedSequences().size(), 1u);
}

TEST_F(BaseSequencesTest, DestroyedOwnerTakesItsSequencesWithIt) {
  bool called = false;
  base->Sequence({base->Delay(0.1f), base->OnFinish([&] { called = true; })});
  // base dangles from here on, so the checks use the local flag and the engine's own count of
  // tweens.
  eng::DestroyImmediate(base->GetGameObject());
  host.Step(32);
  EXPECT_FALSE(called);
  EXPECT_EQ(host.GetEngine().Tweens().TotalActive(), 0);
}

TEST_F(BaseSequencesTest, DelayActionTiming) {
  struct Case {
    float delay;
    bool timeIndependent;
    float timeScale;
    int firesOnFrame;  // -1: never within 64 frames, 0: inside the call
  };
  // A positive delay of n steps fires on step n + 1: 1/64 s on frame 2, and 0.25 s, which is 16
  // steps, on frame 17.
  const Case cases[] = {
      {0, false, 1, 1},        // next frame, never the calling one
      {-1, false, 1, 0},       // at once
      {1.0f / 64, false, 1, 2},
      {0.25f, false, 0, -1},   // scaled time stands still
      {0.25f, true, 0, 17},    // real time goes on
  };
  for (const auto& c : cases) {
    eng::Time::setTimeScale(c.timeScale);
    host.Step();  // the calling frame's own time counts
    int firedAt = -1;
    int frame = 0;
    // frame is still 0 while DelayAction runs, so a callback called at once records 0, and a later
    // one records the number of the step it ran in.
    base->DelayAction(c.delay, [&] { firedAt = frame; }, c.timeIndependent);
    for (frame = 1; frame <= 64 && firedAt < 0; ++frame) host.Step();
    EXPECT_EQ(firedAt, c.firesOnFrame) << "delay " << c.delay << " scale " << c.timeScale;
    eng::Time::setTimeScale(1);
  }
}

TEST_F(BaseSequencesTest, DelayActionEndsWithTheObjectNotWithTheComponent) {
  int calls = 0;
  base->DelayAction(0.1f, [&] { ++calls; }, false);
  base->SetEnabled(false);
  host.Step(16);
  EXPECT_EQ(calls, 1);
  // The first action outlived its disabled component. This one must end when the object goes
  // inactive, and activating the object again must not resume it.
  auto h = base->DelayAction(0.1f, [&] { ++calls; }, false);
  base->GetGameObject()->SetActive(false);
  base->GetGameObject()->SetActive(true);
  host.Step(16);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(h.IsRunning());
}

// Ignores the position and reports the listed objects in order, so the test decides what lies
// under the pointer.
struct FakeUi : eng::UiRaycastProvider {
  std::vector<eng::GameObject*> hits;
  void RaycastAll(eng::Vector2, std::vector<eng::UiRaycastResult>& out) override {
    for (auto* g : hits) out.push_back({eng::Ref<eng::GameObject>(g)});
  }
};

TEST_F(BaseSequencesTest, PointerOverUiNeedsAnEventSystemAndAUiLayerHit) {
  EXPECT_FALSE(Base::IsPointerOverUIElement());
  FakeUi ui;
  eng::UiRaycastProvider::SetCurrent(&ui);
  auto* world = eng::CreateGameObject("world");
  ui.hits = {world};
  EXPECT_FALSE(Base::IsPointerOverUIElement());
  auto* button = eng::CreateGameObject("button");
  button->SetLayer(eng::Layers::NameToLayer("UI"));
  // The UI object comes second, so looking at the first hit alone would not find it.
  ui.hits = {world, button};
  EXPECT_TRUE(Base::IsPointerOverUIElement());
  // The provider was set by address and ui is a local, so it must be taken out before the test
  // returns.
  eng::UiRaycastProvider::SetCurrent(nullptr);
}

TEST(BasePropertyIdsTest, EachPropertyHasItsOwnStableId) {
  const int ids[] = {Base::KestrinMainColorPropertyID,          Base::KestrinSkinColorPropertyID,
                     Base::KestrinShadowColorPropertyID,        Base::KestrinMainTexturePropertyID,
                     Base::KestrinOverrideColorLerpPropertyID,  Base::KestrinOverrideColorPropertyID,
                     Base::KestrinOverrideMainTexturePropertyID, Base::KestrinOverrideMainColorsLerpPropertyID,
                     Base::KestrinSpecularColorPropertyID,      Base::KestrinRimColorPropertyID};
  // Compares each pair once, which is 45 comparisons for the ten ids.
  for (std::size_t i = 0; i < std::size(ids); ++i)
    for (std::size_t j = i + 1; j < std::size(ids); ++j) EXPECT_NE(ids[i], ids[j]);
  EXPECT_EQ(eng::PropertyToID("_Color"), Base::KestrinMainColorPropertyID);
  EXPECT_EQ(eng::PropertyName(Base::KestrinRimColorPropertyID), "_RimColor");
}

}  // namespace
