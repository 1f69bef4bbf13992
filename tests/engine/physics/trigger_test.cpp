// Trigger enter and exit: which pairs report, to whom, and what a disable, destroy or switch does to them.
#include <gtest/gtest.h>

#include "engine/physics/physics_test_util.h"

namespace {

using eng::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;
using Strings = std::vector<std::string>;

class PhysicsTriggers : public PhysicsFixture {};

struct MoverCase {
  const char* name;
  bool moverKinematic;
  bool moverTrigger;
  bool zoneTrigger;
};

// A body moved by its transform into a static zone and out again; every pair with a trigger reports on both
// sides, including a kinematic trigger entering a static trigger (Bullet would skip that pair by itself).
TEST_F(PhysicsTriggers, MoverIntoStaticZoneReportsEnterAndExitOnBothSides) {
  const MoverCase cases[] = {
      {"kinematic solid into trigger", true, false, true},
      {"kinematic trigger into trigger", true, true, true},
      {"kinematic trigger into solid", true, true, false},
      {"dynamic solid into trigger", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, c.zoneTrigger);
    auto* mover = Sphere("mover", {5, 0, 0}, 0.5f, c.moverTrigger);
    Body(mover, c.moverKinematic, /*gravity=*/false);
    auto* zoneLog = Listen(zone);
    auto* moverLog = Listen(mover);
    Step(2);
    EXPECT_TRUE(zoneLog->log.empty());

    MoveTo(mover, {0.5f, 0, 0});
    Step(2);
    EXPECT_EQ(zoneLog->log, Strings{"enter mover"});
    EXPECT_EQ(moverLog->log, Strings{"enter zone"});

    MoveTo(mover, {5, 0, 0});
    Step(2);
    EXPECT_EQ(zoneLog->log, (Strings{"enter mover", "exit mover"}));
    EXPECT_EQ(moverLog->log, (Strings{"enter zone", "exit zone"}));
  }
}

class PhysicsTriggerLife : public PhysicsFixture {};

// Bullet skips pairs whose sides are both asleep or static; a zone switched on around a body that went to
// sleep long ago must still see it.
TEST_F(PhysicsTriggerLife, SleepingBodyStillEntersAZoneSwitchedOnAroundIt) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* crate = Box("crate", {0, 0.5f, 0});
  Body(crate, /*kinematic=*/false);
  Step(64 * 4);  // well past the two seconds Bullet waits before a resting body sleeps
  const Vector3 rested = crate->GetTransform()->GetPosition();

  auto* zone = Box("zone", {0, 0.5f, 0}, {3, 3, 3}, /*trigger=*/true);
  zone->SetEnabled(false);
  auto* zoneLog = Listen(zone);
  Step();
  zone->SetEnabled(true);
  Step();
  EXPECT_EQ(zoneLog->log, Strings{"enter crate"});
  EXPECT_EQ(crate->GetTransform()->GetPosition(), rested) << "a trigger must not wake or push the body";

  // A kinematic trigger swept onto the sleeping crate reports too.
  auto* sweeper = Sphere("sweeper", {6, 0.8f, 0}, 0.4f, /*trigger=*/true);
  Body(sweeper, /*kinematic=*/true);
  auto* sweeperLog = Listen(sweeper);
  Step();
  MoveTo(sweeper, {0.5f, 0.8f, 0});
  Step();
  EXPECT_EQ(sweeperLog->log, (Strings{"enter crate", "enter zone"}));
}

enum class Leave { DisableCollider, DeactivateObject, DestroyNow, DestroyAtFrameEnd };

// Leaving a zone by being switched off or destroyed is no exit; coming back is a fresh enter.
TEST_F(PhysicsTriggerLife, SwitchedOffOrDestroyedInsideReportsNoExitAndComingBackEntersAgain) {
  const std::pair<Leave, const char*> cases[] = {{Leave::DisableCollider, "disable collider"},
                                                 {Leave::DeactivateObject, "deactivate object"},
                                                 {Leave::DestroyNow, "destroy now"},
                                                 {Leave::DestroyAtFrameEnd, "destroy at frame end"}};
  for (const auto& [how, name] : cases) {
    SCOPED_TRACE(name);
    Fresh();
    auto* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, /*trigger=*/true);
    auto* zoneLog = Listen(zone);
    auto* mover = Sphere("mover", {0, 0, 0});
    Body(mover, /*kinematic=*/true);
    Step(2);
    ASSERT_EQ(zoneLog->log, Strings{"enter mover"});

    eng::GameObject* g = mover->GetGameObject();
    switch (how) {
      case Leave::DisableCollider: mover->SetEnabled(false); break;
      case Leave::DeactivateObject: g->SetActive(false); break;
      case Leave::DestroyNow: eng::DestroyImmediate(g); break;
      case Leave::DestroyAtFrameEnd: eng::Destroy(g); break;
    }
    Step(3);
    EXPECT_EQ(zoneLog->log, Strings{"enter mover"});

    if (how == Leave::DisableCollider) mover->SetEnabled(true);
    if (how == Leave::DeactivateObject) g->SetActive(true);
    if (how == Leave::DisableCollider || how == Leave::DeactivateObject) {
      Step(2);
      EXPECT_EQ(zoneLog->log, (Strings{"enter mover", "enter mover"}));
    }
  }
}

// A notice whose hook destroys a side: the rest of that notice is dropped, other notices of the step still
// arrive, and nothing is touched after it is gone.
TEST_F(PhysicsTriggerLife, DestroyingEitherSideInsideTheHookIsSafe) {
  auto* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, /*trigger=*/true);
  auto* zoneLog = Listen(zone);
  std::vector<std::string> heard;  // outlives the destroyed recorders
  eng::Collider* movers[2] = {Sphere("doomed", {8, 0, 0}), Sphere("survivor", {8, 3, 0})};
  for (auto* m : movers) {
    Body(m, /*kinematic=*/true);
    auto* log = Listen(m);
    log->onEnter = [&heard, m](eng::Collider& other) {
      heard.push_back(m->GetGameObject()->GetName() + " saw " + other.GetGameObject()->GetName());
    };
  }
  zoneLog->onEnter = [](eng::Collider& other) {
    if (other.GetGameObject()->GetName() == "doomed") eng::DestroyImmediate(other.GetGameObject());
  };
  Step();
  MoveTo(movers[0], {0, 0, 0});
  MoveTo(movers[1], {0, 1, 0});
  Step();
  EXPECT_EQ(zoneLog->log, (Strings{"enter doomed", "enter survivor"}));
  EXPECT_EQ(heard, Strings{"survivor saw zone"});

  // The zone destroys itself on the next enter.
  const eng::Ref<eng::Collider> zoneRef = zone;
  zoneLog->onEnter = [zone](eng::Collider&) { eng::DestroyImmediate(zone->GetGameObject()); };
  auto* late = Sphere("late", {0, -1, 0});
  Body(late, /*kinematic=*/true);
  Step(3);
  EXPECT_FALSE(zoneRef);
  EXPECT_EQ(heard, Strings{"survivor saw zone"});
}

// Flipping kinematic re-adds the body to Bullet; for the zone it is the same body and still inside.
TEST_F(PhysicsTriggerLife, KinematicSwitchInsideAZoneIsNoNewEnter) {
  auto* zone = Box("zone", {0, 0, 0}, {20, 20, 20}, /*trigger=*/true);
  auto* zoneLog = Listen(zone);
  auto* mover = Sphere("mover", {0, 5, 0});
  auto* rb = Body(mover, /*kinematic=*/true);
  Step(5);
  EXPECT_EQ(mover->GetTransform()->GetPosition().y, 5.0f) << "a kinematic body does not fall";
  rb->SetKinematic(false);
  Step(5);
  EXPECT_LT(mover->GetTransform()->GetPosition().y, 5.0f) << "a dynamic one does";
  rb->SetKinematic(true);
  const float held = mover->GetTransform()->GetPosition().y;
  Step(5);
  EXPECT_EQ(mover->GetTransform()->GetPosition().y, held);
  EXPECT_EQ(zoneLog->log, Strings{"enter mover"});
}

// Size and trigger changes made between steps hold at the next step: a zone that grows reaches a body.
TEST_F(PhysicsTriggerLife, ShapeChangesTakeEffectBeforeTheNextStep) {
  auto* zone = Sphere("zone", {0, 0, 0}, 0.5f, /*trigger=*/true);
  auto* zoneLog = Listen(zone);
  auto* capsuleObject = Object("racer", {0, 0, 3});
  auto* capsule = capsuleObject->AddComponent<eng::CapsuleCollider>();
  Body(capsule, /*kinematic=*/true);
  Step(2);
  EXPECT_TRUE(zoneLog->log.empty());

  zone->SetRadius(3);
  Step();
  EXPECT_EQ(zoneLog->log, Strings{"enter racer"});
  // A capsule thinner than the gap leaves; the capsule has no radius setter in Bullet, so this is a new shape.
  zone->SetRadius(2.2f);
  capsule->SetRadius(0.1f);
  Step();
  EXPECT_EQ(zoneLog->log, (Strings{"enter racer", "exit racer"}));
  // A solid zone is no trigger: the kinematic pair then reports nothing at all.
  zone->SetTrigger(false);
  capsule->SetRadius(1.5f);
  Step(2);
  EXPECT_EQ(zoneLog->log, (Strings{"enter racer", "exit racer"}));
}


class PhysicsBodyParts : public PhysicsFixture {};

// One body made of a capsule and a child ball: each collider reports as itself, and the body's object hears about
// its children's notices too.
TEST_F(PhysicsBodyParts, EachColliderOfABodyReportsAsItselfToItsObjectAndTheBodys) {
  auto* zone = Box("zone", {0, 0, 0}, {2, 4, 2}, /*trigger=*/true);
  auto* zoneLog = Listen(zone);
  auto* racer = Object("racer", {5, 0, 0});
  auto* capsule = racer->AddComponent<eng::CapsuleCollider>();
  auto* rb = Body(capsule, /*kinematic=*/true);
  auto* ball = Object("ball", {5, 0, 3});
  ball->GetTransform()->SetParent(racer->GetTransform());
  auto* ballCollider = ball->AddComponent<eng::SphereCollider>();
  auto* racerLog = racer->AddComponent<Recorder>();
  auto* ballLog = ball->AddComponent<Recorder>();
  Step();

  MoveTo(rb, {0, 0, -3});  // only the ball reaches the zone
  Step();
  EXPECT_EQ(zoneLog->log, Strings{"enter ball"});
  EXPECT_EQ(ballLog->log, Strings{"enter zone"});
  EXPECT_EQ(racerLog->log, Strings{"enter zone"});

  MoveTo(rb, {0, 0, 0});  // the capsule comes in, the ball goes out
  Step();
  EXPECT_EQ(zoneLog->log, (Strings{"enter ball", "enter racer", "exit ball"}));
  EXPECT_EQ(ballLog->log, (Strings{"enter zone", "exit zone"}));
  EXPECT_EQ(racerLog->log, (Strings{"enter zone", "enter zone", "exit zone"}));

  // A switched-off collider stays out while the rest of the body moves on.
  ballCollider->SetEnabled(false);
  MoveTo(rb, {0, 0, -3});
  Step(2);
  EXPECT_EQ(zoneLog->log, (Strings{"enter ball", "enter racer", "exit ball", "exit racer"}));
}

}  // namespace
