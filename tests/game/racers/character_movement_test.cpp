// The racer's movement on a flat floor with real physics: how it turns, runs, drops off an edge into a jump
// or a flight, lands, runs dry, gets fuel in the air and hops.
#include "game/racers/movement/character_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/racers/character.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "tests/game/racers/racer_world.h"

namespace {

using racers_test::Racer;
using racers_test::RacerWorld;
using Zarvik::Game::CharacterMovement;

/// Every movement event, by name, in the order raised.
std::vector<std::string>* Listen(CharacterMovement& m) {
  auto* log = new std::vector<std::string>();
  const auto add = [log](Zarvik::Game::CallbackList<>& list, const char* name) { list.Add([log, name] { log->push_back(name); }); };
  add(m.onReset, "reset");
  add(m.onStartMove, "startMove");
  add(m.onStopMove, "stopMove");
  add(m.onJumped, "jumped");
  add(m.onFallen, "fallen");
  add(m.onJetpack, "jetpack");
  add(m.onGrounded, "grounded");
  add(m.onStartPogoJump, "startPogo");
  add(m.onRagdoll, "ragdoll");
  return log;
}

struct TransitionCase {
  const char* what;
  std::function<void(RacerWorld&, Racer&)> setUp;  // after the racer is loose on the floor
  bool run;                                        // the driver holds the stick forward
  int frames;
  const char* state;
  std::vector<std::string> events;  // after the start
  std::function<void(RacerWorld&, Racer&)> check;
  std::function<void(Racer&)> midway = nullptr;  // after 40 frames, past the edge
};

// Each racer starts at rest on a 4 m floor, 1.5 m from its edge ahead; a run reaches the edge in under half
// a second. Frames are 1/64 s with one physics step each.
TEST(CharacterMovement, TransitionsOnAFlatFloor) {
  const std::vector<TransitionCase> cases{
      {"standing still stays idle", nullptr, false, 30, "CharacterMovementStateIdle", {}, nullptr},
      {"ground lost with no jetpack: a jump up", nullptr, true, 120, "CharacterMovementStateJump",
       {"startMove", "stopMove", "jumped"},
       [](RacerWorld&, Racer& r) { EXPECT_LT(r.Position().y, -0.5f) << "it falls after the jump"; }},
      {"ground lost with fuel: flight held above the ground's height",
       [](RacerWorld&, Racer& r) { r.character->TryPickUpJetpack(true, 4, 4); }, true, 60,
       "CharacterMovementStateJetpack", {"startMove", "stopMove", "jetpack"},
       [](RacerWorld&, Racer& r) {
         EXPECT_NEAR(r.Position().y, 0.1f, 0.05f);
         EXPECT_GT(r.Position().z, 2.5f) << "it flies on past the edge";
       }},
      {"running dry in flight: a jump, then the fall",
       [](RacerWorld&, Racer& r) { r.character->TryPickUpJetpack(false, 0.25f, 0.25f); }, true, 150,
       "CharacterMovementStateJump", {"startMove", "stopMove", "jetpack", "jumped"},
       [](RacerWorld&, Racer& r) { EXPECT_LT(r.Position().y, -0.5f); }},
      {"fuel arriving mid-jump starts the flight",
       [](RacerWorld&, Racer& r) { r.character->TryPickUpJetpack(false, 3, 0); }, true, 60,
       "CharacterMovementStateJetpack", {"startMove", "stopMove", "jumped", "jetpack"}, nullptr,
       [](Racer& r) { r.character->AddFuelDurationToJetpack(1); }},
      {"a pickup worth nothing leaves the empty tank unready: the jump, not a flight",
       [](RacerWorld&, Racer& r) {
         r.character->TryPickUpJetpack(false, 3, 0);
         r.character->AddFuelDurationToJetpack(0);
       },
       true, 120, "CharacterMovementStateJump", {"startMove", "stopMove", "jumped"},
       [](RacerWorld&, Racer& r) { EXPECT_LT(r.Position().y, -0.5f); }},
      {"a ready tank drained to nothing without burning: the flight ends at once in a jump",
       [](RacerWorld&, Racer& r) {
         r.character->TryPickUpJetpack(false, 3, 1);
         r.character->AddFuelDurationToJetpackWithoutNotify(-1);  // a fuel-race bonus below nothing
       },
       true, 120, "CharacterMovementStateJump", {"startMove", "stopMove", "jetpack", "jumped"},
       [](RacerWorld&, Racer& r) {
         EXPECT_LT(r.Position().y, -1.0f) << "no flight without fuel";
         EXPECT_FALSE(r.jetpack->IsJetpackReadyForUse());
       }},
      {"a pogo hop launches from the ground",
       [](RacerWorld&, Racer& r) { r.movement->StartPogoJump(); }, false, 3, "CharacterMovementStatePogoJump",
       {"startPogo"}, [](RacerWorld&, Racer& r) { EXPECT_GT(r.Position().y, 0.05f); }},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.what);
    RacerWorld w;
    w.Floor(0, 0, 4);
    Racer r = w.MakeRacer("Racer", {0, 0, 0.5f});
    RacerWorld::Start(r);
    w.Step(2);
    std::unique_ptr<std::vector<std::string>> log(Listen(*r.movement));
    if (c.setUp) c.setUp(w, r);
    r.character->SetDirectionInput({0, 0, 1});
    r.character->SetIsMoving(c.run);
    if (c.midway) {
      w.Step(40);
      c.midway(r);
      w.Step(c.frames - 40);
    } else {
      w.Step(c.frames);
    }
    EXPECT_EQ(r.MovementState(), c.state);
    EXPECT_EQ(*log, c.events);
    if (c.check) c.check(w, r);
  }
}

// The ground is not looked for until the jump has lasted longer than its threshold: a jump without lift on
// flat ground lands in the first step after it, then hands over at once to running or standing.
TEST(CharacterMovement, AJumpLandsOnlyAfterItsThresholdAndGroundedHandsOverInItsEntry) {
  struct Case {
    bool moving;
    const char* after;
  };
  for (const Case& c : {Case{false, "CharacterMovementStateIdle"}, Case{true, "CharacterMovementStateMove"}}) {
    SCOPED_TRACE(c.after);
    RacerWorld w;
    w.Tuning().jumpUpSpeed = 0;
    w.Floor(0, 0, 20);
    Racer r = w.MakeRacer("Racer", {0, 0, 0});
    RacerWorld::Start(r);
    w.Step(2);
    r.movement->isMoving = c.moving;
    float landedAt = -1;
    std::string stateWhenGrounded;
    r.movement->onGrounded.Add([&] {
      landedAt = r.movement->stateJump.jumpTime;
      stateWhenGrounded = r.MovementState();
    });
    r.movement->ChangeState(&r.movement->stateJump);
    // Each frame's physics step comes before its frame work, so the 17th step sees 16/64 s of jump.
    w.Step(17);
    EXPECT_EQ(landedAt, -1) << "at exactly the threshold the ground is not tested";
    w.Step(1);
    EXPECT_FLOAT_EQ(landedAt, 17.0f / 64);
    EXPECT_EQ(stateWhenGrounded, "CharacterMovementStateGrounded");
    EXPECT_EQ(r.MovementState(), c.after) << "Grounded never stays";
  }
}

// Facing: toward the raw input only above a squared length of 0.05, a share of the angle per frame taken
// from the fixed step; the speed is the facing times the input's length, unclamped.
TEST(CharacterMovement, FacingAndSpeedFollowTheInput) {
  struct Case {
    const char* what;
    eng::Vector3 input;
    bool turns;
    float speed;  // times moveSpeed, once facing the input
  };
  const Case cases[] = {
      {"a full push to the right", {1, 0, 0}, true, 1},
      {"a push past the rim runs faster", {1.5f, 0, 0}, true, 1.5f},
      {"squared length exactly 0.05 does not turn", {std::sqrt(0.05f), 0, 0}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RacerWorld w;
    w.Floor(0, 0, 200);
    Racer r = w.MakeRacer("Racer", {0, 0, 0});
    r.character->OnReset({}, eng::Quaternion::Identity());  // the countdown: turning on the spot
    r.character->SetDirectionInput(c.input);
    w.Step(1);
    const float firstTurn = r.object->GetTransform()->GetEulerAngles().y;
    w.Step(200);  // turned on the spot during the countdown
    const float yaw = r.object->GetTransform()->GetEulerAngles().y;
    if (c.turns) {
      EXPECT_NEAR(yaw, 90, 0.5f);
      EXPECT_GT(firstTurn, 0.1f);
      // Rotation lerp 8 over 1/64 s: an eighth of the way in the first frame, whatever the frame length.
      EXPECT_NEAR(firstTurn, 90.0f / 8, 1.5f);
    } else {
      EXPECT_NEAR(yaw, 0, 0.01f);
    }
    EXPECT_NEAR(r.Velocity().x, 0, 1e-3f) << "no running before the race";
    r.character->EnterMoveState();
    r.character->SetIsMoving(true);
    w.Step(3);
    if (c.speed > 0) {
      EXPECT_NEAR(r.Velocity().x, w.Tuning().moveSpeed * c.speed, 0.15f) << "floor friction takes a little";
      EXPECT_NEAR(r.movement->GetSpeed01(), c.speed, 1e-5f);
    }
  }
}

// A giant racer is tested for ground with its grown sphere, the height queries with the plain one; without
// ground below, the far height query reports its miss value.
TEST(CharacterMovement, GroundTestsScaleWithTheRacerAndHeightQueriesDoNot) {
  RacerWorld w;
  w.Floor(0, 0, 2);
  Racer r = w.MakeRacer("Racer", {0, 0, 0});
  RacerWorld::Start(r);
  // 1.5 m to the side the plain sphere (0.44 m) misses the floor's edge and the doubled one (0.88 m) reaches it.
  eng::Vector3 beside{1.6f, 0, 0};
  EXPECT_FALSE(r.movement->IsGroundedRaycast(beside));
  r.object->GetTransform()->SetLocalScale({2, 2, 2});
  EXPECT_TRUE(r.movement->IsGroundedRaycast(beside));
  r.object->GetTransform()->SetPosition(beside);
  eng::Physics::SyncTransforms();
  float y = 5;
  EXPECT_FALSE(r.movement->TryGetIsGroundedRaycastPositionY(y));
  EXPECT_EQ(y, 0);
  EXPECT_EQ(r.movement->GetGroundRaycastPositionY(), -100000);
  r.object->GetTransform()->SetPosition({0, 0.2f, 0});
  eng::Physics::SyncTransforms();
  ASSERT_TRUE(r.movement->TryGetIsGroundedRaycastPositionY(y));
  EXPECT_NEAR(y, 0, 1e-3f);
}

}  // namespace
