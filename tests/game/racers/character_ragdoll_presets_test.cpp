// The ragdoll presets of a racer: which motion applies which preset, what a reset and the finish do, the
// two-frame rest after a giant-size change, and per-muscle overrides.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "game/racers/animation/character_ragdoll_presets.h"
#include "tests/game/racers/racer_world.h"

namespace {

using racers_test::Racer;
using racers_test::RacerWorld;
using Presets = Zarvik::Game::CharacterRagdollPresets;
using eng::RagdollMode;

// The world is declared first because the racer's initialiser uses it; members are built in the
// order of declaration.
struct Fixture {
  RacerWorld world;
  Racer racer = world.MakeRacer("Racer", {0, 0, 0}, true);
  eng::RagdollPuppet* puppet = racer.model.puppet;
  Presets* presets = nullptr;

  Fixture() {
    presets = racer.object->AddComponent<Presets>();
    presets->ragdollPuppet = puppet;
    // Each preset is told apart by its blend time.
    int k = 1;
    // The numbers follow the order of All(): moveState gets 0.01, poseState 0.02 and so on up to
    // stateFinish with 0.08. Applied() turns them back into 1 to 8.
    for (Presets::PuppetState* s : All()) {
      s->blendTime = 0.01f * static_cast<float>(k++);
      s->mode = RagdollMode::Kinematic;
    }
    // Set after the loop, which has just made every preset kinematic. The different mode lets the
    // tests tell a knocked-over puppet from all the others.
    presets->stateRagdoll.mode = RagdollMode::Active;
    presets->stateRagdoll.pinWeight = 0;
    presets->stateRagdoll.musclesWeight = 0;
  }
  // This order is the numbering used by all the expected values, so moving an entry changes what
  // every test here means.
  std::vector<Presets::PuppetState*> All() {
    Presets& p = *presets;
    return {&p.moveState,    &p.poseState,    &p.airState,        &p.jetpackState,
            &p.pogoJumpState, &p.stateRagdoll, &p.stateBeforeMove, &p.stateFinish};
  }
  /// The blend time the puppet was last given, as a preset number (1 = moveState); 0 for none.
  int Applied() const { return static_cast<int>(puppet->GetBlendTime() * 100 + 0.5f); }
};

// The events are invoked by hand and no frame is stepped, so the racer's real motion has no part
// in the result.
TEST(CharacterRagdollPresets, EachReportedMotionAppliesItsPreset) {
  Fixture f;
  auto& m = *f.racer.movement;
  auto& c = *f.racer.character;
  struct Case {
    const char* what;
    std::function<void()> report;
    int preset;  // 1 move, 2 pose, 3 air, 4 jetpack, 5 pogo, 6 ragdoll, 7 before move, 8 finish
  };
  // The rows share one fixture and build on each other. Rows expecting the same preset are kept
  // apart by another one, as pogo (5) stands between the jump and the fall (both 3). The end of
  // pogo is the exception: it expects the 4 left by the flight.
  const std::vector<Case> cases{
      {"start of running", [&] { m.onStartMove.Invoke(); }, 1},
      {"stop of running", [&] { m.onStopMove.Invoke(); }, 2},
      {"a jump", [&] { m.onJumped.Invoke(); }, 3},
      {"pogo", [&] { m.onStartPogoJump.Invoke(); }, 5},
      {"a fall", [&] { m.onFallen.Invoke(); }, 3},
      {"landing", [&] { m.onGrounded.Invoke(); }, 2},
      {"a flight", [&] { m.onJetpack.Invoke(); }, 4},
      {"the end of pogo has no preset of its own", [&] { m.onStopPogoJump.Invoke(); }, 4},
      {"knocked over", [&] { m.onRagdoll.Invoke(); }, 6},
      {"getting up", [&] { m.onRagdollToMoveTransition.Invoke(); }, 7},
      {"the finish turn", [&] { c.onFinishedRotateAround.Invoke(); }, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.report();
    EXPECT_EQ(f.Applied(), k.preset);
  }
  // The finish preset's mode has replaced the active one set by the knock-over, so a preset brings
  // its mode and not only its blend time.
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Kinematic);
}

TEST(CharacterRagdollPresets, AResetRestsThePuppetAndTheSamePresetReportedNextIsNotApplied) {
  Fixture f;
  auto& m = *f.racer.movement;
  m.onStartMove.Invoke();
  ASSERT_EQ(f.Applied(), 1);
  // The reset acts on the puppet alone and leaves currentState at moveState. The next start of
  // running is then taken for no change, and the puppet stays disabled until a different preset is
  // reported.
  m.onReset.Invoke();
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Disabled);
  EXPECT_EQ(f.puppet->GetBlendTime(), 0);
  EXPECT_EQ(f.presets->currentState, &f.presets->moveState) << "the reset leaves the last preset";
  m.onStartMove.Invoke();
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Disabled) << "the same preset again applies nothing";
  m.onStopMove.Invoke();
  EXPECT_EQ(f.Applied(), 2);
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Kinematic);
}

TEST(CharacterRagdollPresets, TheFinishLocksItsPresetUntilTheNextReset) {
  struct Case {
    const char* what;
    std::function<void(Racer&)> finish;
  };
  const std::vector<Case> cases{
      {"the podium jump", [](Racer& r) { r.character->onFinishedOnPedestalStartJump.Invoke(); }},
      {"the finish turn", [](Racer& r) { r.character->onFinishedRotateAround.Invoke(); }},
      {"the zero-velocity state", [](Racer& r) { r.movement->onEnterZeroVelocityState.Invoke(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Fixture f;
    // Begins with preset 1, so that the 8 expected next must come from the finish event.
    f.racer.movement->onStartMove.Invoke();
    k.finish(f.racer);
    EXPECT_EQ(f.Applied(), 8);
    f.racer.movement->onJumped.Invoke();
    f.racer.movement->onRagdoll.Invoke();
    // Repeats the finish as well, to show that the lock also holds against the event that set it.
    k.finish(f.racer);
    EXPECT_EQ(f.Applied(), 8) << "nothing changes the finish";
    EXPECT_FALSE(f.presets->canEnterOtherState);
    // The reset must come before the jump: while canEnterOtherState is false the jump would be
    // ignored and the number would stay 8.
    f.racer.movement->onReset.Invoke();
    f.racer.movement->onJumped.Invoke();
    EXPECT_EQ(f.Applied(), 3) << "the reset unlocks";
  }
}

TEST(CharacterRagdollPresets, AGiantSizeChangeRestsThePuppetTwoFramesUnlessAPresetChangeCancelsIt) {
  Fixture f;
  auto& m = *f.racer.movement;
  auto& c = *f.racer.character;
  // Frames pass here: the racer hangs still so that only the reports below move the puppet.
  f.racer.body->SetKinematic(true);
  m.SetEnabled(false);
  m.onStartMove.Invoke();
  // No preset changes here: the puppet is disabled with a blend time of 0, and its former mode and
  // blend time return after the second frame.
  c.onEnterGiantStateScaleFinished.Invoke();
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Disabled);
  EXPECT_EQ(f.puppet->GetBlendTime(), 0);
  f.world.Step(1);
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Disabled) << "still resting after one frame";
  f.world.Step(1);
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Kinematic);
  EXPECT_EQ(f.Applied(), 1) << "mode and blend time back as they were";

  // Begins a second rest, which the knock-over interrupts before any frame has passed.
  c.onExitGiantStateScaleFinished.Invoke();
  m.onRagdoll.Invoke();
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Active);
  // Three frames outlast the rest of two, so a restore still pending would show up here as
  // kinematic with preset 1.
  f.world.Step(3);
  EXPECT_EQ(f.puppet->GetMode(), RagdollMode::Active) << "the cancelled fix puts nothing back";
  EXPECT_EQ(f.Applied(), 6);
}

TEST(CharacterRagdollPresets, MuscleOverridesApplyInOrderSoLaterEntriesWin) {
  Fixture f;
  f.presets->moveState.pinWeight = 0.9f;
  // Muscle 3 is listed twice, 0.25 and then 0.75, and must end at 0.75. Muscle 2 is not listed and
  // reads 1.0 despite the puppet's overall 0.9, so the two weights are kept separately.
  f.presets->moveState.muscles = {{3, 0.25f}, {1, 0.5f}, {3, 0.75f}};
  f.racer.movement->onStartMove.Invoke();
  EXPECT_FLOAT_EQ(f.puppet->GetPinWeight(), 0.9f);
  EXPECT_FLOAT_EQ(f.puppet->GetMusclePinWeight(1), 0.5f);
  EXPECT_FLOAT_EQ(f.puppet->GetMusclePinWeight(3), 0.75f);
  EXPECT_FLOAT_EQ(f.puppet->GetMusclePinWeight(2), 1.0f) << "muscles not named keep theirs";
}

}  // namespace
