// What shows a racer's power-ups: the bat with its delayed hide, the trajectory marker, the shields and the
// ball growing in and shrinking away, the shields' world yaw, the ball's rolling, the pogo stick and shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "game/racers/power_up_visuals/power_up_visuals.h"
#include "tests/game/racers/racer_world.h"
#include "tests/game/racers/shipped_racer.h"

namespace {

using racers_test::Racer;
using racers_test::RacerWorld;
using namespace Zarvik::Game;

// Each test builds a small world, hangs one or more power-up visuals on a racer and drives them
// through the racer's own events or bat, then reads active flags, scale or rotation after a set
// number of frames. The rolling ball alone stands without a racer, because it needs nothing but
// its own movement. The last test repeats the hiding and showing on the shipped racer template,
// reaching the parts by path. Time moves only when a test steps the host, at 1/64 s a frame in the
// racer world, so checks between two steps see what an event did at once.
constexpr float kPi = 3.14159265358979f;

// Puts a new object under the racer and adds the visual last, so the component is already below
// its racer when it is created. The false keeps the child's local pose, which places it at the
// racer's origin.
template <class T>
T* Visual(RacerWorld& world, Racer& racer, const char* name) {
  eng::GameObject* g = world.host.GetEngine().CreateGameObject(name);
  g->GetTransform()->SetParent(racer.object->GetTransform(), false);
  return g->AddComponent<T>();
}

TEST(PowerUpVisuals, TheBatShowsWhileHeldAndItsDelayedHideOutlastsANewBat) {
  RacerWorld world;
  Racer racer = world.MakeRacer("Racer", {0, 0, 0});
  auto* bat = Visual<BaseballBatVisual>(world, racer, "Bat");
  // The delay is a quarter second, so the two advances below fall on either side of its end: 0.125
  // s is inside it, and 0.125 + 0.2 = 0.325 s is past it.
  bat->hideDelay = 0.25f;
  eng::GameObject* g = bat->GetGameObject();
  EXPECT_FALSE(g->IsActiveSelf()) << "hidden until a bat is picked up";
  racer.bat->SetPushesCount(1);
  racer.bat->ActivateBaseballBat();
  EXPECT_TRUE(g->IsActiveSelf());
  // Takes the count from 1 to 0, and this last push starts the delayed hide.
  racer.bat->DecreasePushesCount();
  world.host.AdvanceSeconds(0.125f);
  EXPECT_TRUE(g->IsActiveSelf()) << "shown for the delay after the last push";
  // The new bat arrives while the old hide is still pending. Activating it does not cancel or
  // restart that delay.
  racer.bat->SetPushesCount(3);
  racer.bat->ActivateBaseballBat();
  world.host.AdvanceSeconds(0.2f);
  EXPECT_FALSE(g->IsActiveSelf()) << "the delay ends in a hide although a new bat holds pushes";
  // The three pushes are still held, so a further activation brings the bat back, and the pending
  // hide is spent by then.
  racer.bat->ActivateBaseballBat();
  EXPECT_TRUE(g->IsActiveSelf());
  racer.bat->ResetBaseballBat();
  EXPECT_FALSE(g->IsActiveSelf()) << "a reset hides at once";
}

// Throwing has two ways to end, the stop event and a reset of the racer, and the marker has to
// hide on both without any frame passing.
TEST(PowerUpVisuals, TheTrajectoryMarkerShowsWhileBombsAreThrown) {
  RacerWorld world;
  Racer racer = world.MakeRacer("Racer", {0, 0, 0});
  eng::GameObject* g = Visual<BombPowerUpTrajectoryVisulizator>(world, racer, "Marker")->GetGameObject();
  EXPECT_FALSE(g->IsActiveSelf());
  racer.character->onStartThrowBombs.Invoke();
  EXPECT_TRUE(g->IsActiveSelf());
  racer.character->onStopThrowBombs.Invoke();
  EXPECT_FALSE(g->IsActiveSelf());
  racer.character->onStartThrowBombs.Invoke();
  racer.character->onReset.Invoke();
  EXPECT_FALSE(g->IsActiveSelf());
}

// Runs one script for both visuals: a full grow and shrink, a grow cut short by the exit, and a
// reset in the middle of a grow. Both hang on the same racer, and each pass ends hidden, which is
// the state the next enter starts from.
TEST(PowerUpVisuals, ShieldsAndBallGrowInAndShrinkFromWhereTheyAre) {
  RacerWorld world;
  Racer racer = world.MakeRacer("Racer", {0, 0, 0});
  auto* shields = Visual<GiantShields>(world, racer, "Shields");
  auto* ball = Visual<RunballPowerUpScaler>(world, racer, "Ball");
  struct Case {
    const char* what;
    Kestrin::Core::Base* visual;
    // Pointers to the racer's events, so one loop can drive either state; the racer must outlive
    // the table.
    CallbackList<>* enter;
    CallbackList<>* exit;
  };
  const std::vector<Case> cases{
      {"shields", shields, &racer.character->onEnterGiantState, &racer.character->onExitGiantState},
      {"ball", ball, &racer.character->onEnterRunballState, &racer.character->onExitRunballState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Transform* t = c.visual->GetTransform();
    eng::GameObject* g = c.visual->GetGameObject();
    EXPECT_FALSE(g->IsActiveSelf());
    c.enter->Invoke();
    EXPECT_TRUE(g->IsActiveSelf());
    // No frame has passed yet, so the visual is active at size zero and does not flash at full
    // size first.
    EXPECT_EQ(t->GetLocalScale().x, 0);
    world.host.AdvanceSeconds(0.2f);
    EXPECT_FLOAT_EQ(t->GetLocalScale().x, 1);

    c.exit->Invoke();
    // Three frames are about 0.047 s, well inside the 0.2 s that is enough for a whole shrink, so
    // the size is caught on its way.
    world.host.Step(3);
    const float shrinking = t->GetLocalScale().x;
    EXPECT_LT(shrinking, 1);
    EXPECT_GT(shrinking, 0);
    world.host.AdvanceSeconds(0.2f);
    EXPECT_FALSE(g->IsActiveSelf()) << "hidden at the end of the shrink";

    c.enter->Invoke();
    world.host.Step(3);
    const float growing = t->GetLocalScale().x;
    // These are asserted because the cut below proves nothing unless the grow is really under way.
    ASSERT_GT(growing, 0);
    ASSERT_LT(growing, 1);
    c.exit->Invoke();
    world.host.Step(1);
    // Had the shrink begun from full size, the scale would have jumped above the size read a frame
    // earlier.
    EXPECT_LT(t->GetLocalScale().x, growing + 1e-6f) << "the grow is cut; the shrink starts from its size";
    world.host.AdvanceSeconds(0.2f);
    EXPECT_FALSE(g->IsActiveSelf());

    c.enter->Invoke();
    // The reset comes with no frame after the enter, so it has to end a grow that has only just
    // begun.
    racer.character->onReset.Invoke();
    EXPECT_FALSE(g->IsActiveSelf()) << "a reset hides at once";
  }
}

// The racer is tilted and turned after the spin starts. The shields' world rotation must still be
// a pure yaw of 30 degrees, so none of the parent's 20, 45 and 10 may show through.
TEST(PowerUpVisuals, ShieldsSpinAboutTheWorldVerticalWhateverTheRacersTurn) {
  RacerWorld world;
  Racer racer = world.MakeRacer("Racer", {0, 0, 0});
  auto* shields = Visual<GiantShields>(world, racer, "Shields");
  shields->rotationSpeed = 64;  // a degree a frame
  racer.character->onEnterGiantState.Invoke();
  racer.object->GetTransform()->SetRotation(eng::Quaternion::Euler(20, 45, 10));
  // 64 degrees a second over 30 frames of 1/64 s gives 30 degrees.
  world.host.Step(30);
  EXPECT_NEAR(shields->rotationY, 30, 1e-3f);
  EXPECT_LT(eng::Quaternion::Angle(shields->GetTransform()->GetRotation(), eng::Quaternion::Euler(0, 30, 0)), 0.01f);
}

// The roll is the distance moved over the circumference 2π, times 360, with whole turns dropped.
// With radius 1, a move of π gives 180 degrees and one of π/2 gives 90. The direction does not
// count: the last case moves down and still turns by plus 90.
TEST(PowerUpVisuals, TheBallRollsByTheDistanceModuloItsCircumference) {
  RacerWorld world;
  eng::GameObject* g = world.host.GetEngine().CreateGameObject("Ball");
  auto* rolling = g->AddComponent<RunballRotation>();
  struct Case {
    const char* what;
    eng::Vector3 move;
    float degrees;  // about local x
  };
  const std::vector<Case> cases{
      {"a whole turn's distance does not turn it", {2 * kPi, 0, 0}, 0},
      {"half of it turns half a turn", {0, 0, kPi}, 180},
      {"a quarter, whichever way", {0, -kPi / 2, 0}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Switching off and on brings the rotation back to identity, so no case adds to the turn of
    // the one before. The position is not put back; each move is added to where the ball stands.
    g->SetActive(false);
    g->SetActive(true);  // enabling starts afresh
    EXPECT_EQ(g->GetTransform()->GetLocalRotation(), eng::Quaternion::Identity());
    g->GetTransform()->SetPosition(g->GetTransform()->GetPosition() + c.move);
    world.host.Step(1);
    EXPECT_LT(eng::Quaternion::Angle(g->GetTransform()->GetLocalRotation(), eng::Quaternion::Euler(c.degrees, 0, 0)),
              0.05f);
  }
  // The distances in the table are right only for a radius of 1, so the default is pinned here.
  EXPECT_EQ(rolling->radius, 1);
}

// The stick switches a model object given to it, which here is not even a child of the racer,
// while the shadow places its own transform under the racer.
TEST(PowerUpVisuals, ThePogoStickShowsWhileHoppingAndItsShadowLiesOnTheGround) {
  RacerWorld world;
  world.Floor(0, 0, 10, 0.5f);
  Racer racer = world.MakeRacer("Racer", {0, 0.5f, 0});
  auto* stick = Visual<PogoJumpVisualStick>(world, racer, "Pogo");
  eng::GameObject* model = world.host.GetEngine().CreateGameObject("Stick");
  stick->pogoModel = model;
  racer.movement->onStartPogoJump.Invoke();
  EXPECT_TRUE(model->IsActiveSelf());
  racer.movement->onStopPogoJump.Invoke();
  EXPECT_FALSE(model->IsActiveSelf());
  racer.movement->onStartPogoJump.Invoke();
  racer.movement->onReset.Invoke();
  EXPECT_FALSE(model->IsActiveSelf());

  auto* shadow = Visual<PogoJumpStickShadow>(world, racer, "Shadow");
  // Kinematic, so that physics does not move the racer between placing it and reading the shadow.
  racer.body->SetKinematic(true);
  // Two units above the floor's top and still over the floor, which reaches 5 to each side of the
  // origin.
  racer.object->GetTransform()->SetPosition({1, 2.5f, 2});
  world.host.Step(1);
  const eng::Vector3 at = shadow->GetTransform()->GetPosition();
  EXPECT_NEAR(at.x, 1, 1e-4f);
  EXPECT_NEAR(at.z, 2, 1e-4f);
  // First the shadow is held to the height the movement itself finds, then to the known top of the
  // floor, so a shared error in the raycast would still show.
  EXPECT_NEAR(at.y, racer.movement->GetGroundRaycastPositionY(), 1e-4f);
  EXPECT_NEAR(at.y, 0.5f, 1e-3f) << "on the floor's top";
}

TEST(PowerUpVisuals, TheShippedRacerShowsNoneUntilItsPowerUpsArrive) {
  shipped_racer::ShippedRacerWorld world;
  Character* racer = world.Spawn({0, 0, 0});
  world.host.Step(2);
  eng::Transform* root = racer->GetTransform();
  // A path that is not found fails the test by itself, since returning false alone would let a
  // misspelt name pass as hidden. Activity is read through the whole hierarchy, so a part under a
  // hidden parent counts as not shown.
  const auto shown = [root](const char* path) {
    eng::Transform* t = root->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t && t->GetGameObject()->IsActiveInHierarchy();
  };
  for (const char* path : {"PowerUps/Bat", "PowerUps/Trajectory", "PowerUps/Shields", "PowerUps/Ball", "PowerUps/Pogo/Stick"})
    EXPECT_FALSE(shown(path)) << path;
  ASSERT_TRUE(racer->TryPickUpBaseballBat(2));
  EXPECT_TRUE(shown("PowerUps/Bat"));
  EXPECT_FALSE(racer->TryPickUpBombThrower(1)) << "not while the bat holds pushes";
  // Dropping the two held pushes is what lets the same bomb pick-up succeed below after being
  // refused above.
  racer->GetBaseballBat()->ResetBaseballBat();
  EXPECT_FALSE(shown("PowerUps/Bat"));
  ASSERT_TRUE(racer->TryPickUpBombThrower(1));
  EXPECT_TRUE(shown("PowerUps/Trajectory"));
}

}  // namespace
