// Contacts, bodies and the collision matrix against real Bullet.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/content_error.h"
#include "engine/assets/json_io.h"
#include "engine/assets/project.h"
#include "engine/assets/template.h"
#include "engine/physics/physics_test_util.h"
#include "engine/testing/temp_folder.h"

namespace {

using eng::Vector3;
using physics_test::PhysicsFixture;
using physics_test::Recorder;
using Strings = std::vector<std::string>;

class PhysicsContacts : public PhysicsFixture {};

TEST_F(PhysicsContacts, LandingStartsOneContactOnEachSideWithTheFirstPointOnTheGround) {
  auto* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* crate = Box("crate", {0, 2, 0});
  Body(crate, /*kinematic=*/false);
  auto* groundLog = Listen(ground);
  auto* crateLog = Listen(crate);
  host_->StepUntil([&] { return !crateLog->log.empty(); }, 200, "the crate lands");
  Step(60);  // resting on: no second start
  EXPECT_EQ(groundLog->log, Strings{"start crate"});
  EXPECT_EQ(crateLog->log, Strings{"start ground"});
  ASSERT_EQ(crateLog->contacts.size(), 1u);
  const eng::Contact& c = crateLog->contacts[0];
  EXPECT_EQ(c.other, ground);
  EXPECT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
  EXPECT_LE(std::fabs(c.point.x), 0.5f + 1e-3f);
  EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 0.5f, 0.05f);
}

// Taking a resting body out of the world and back clears its contacts, so it starts again.
TEST_F(PhysicsContacts, ReEnabledBodyStartsAFreshContact) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* crate = Box("crate", {0, 0.5f, 0});
  Body(crate, /*kinematic=*/false);
  auto* crateLog = Listen(crate);
  Step(10);
  ASSERT_EQ(crateLog->log, Strings{"start ground"});
  crate->GetGameObject()->SetActive(false);
  Step();
  crate->GetGameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(crateLog->log, (Strings{"start ground", "start ground"}));
  crate->SetEnabled(false);
  crate->SetEnabled(true);
  Step(2);
  EXPECT_EQ(crateLog->log, (Strings{"start ground", "start ground", "start ground"}));
}

// Non-trigger pairs without a dynamic side do not touch, as in the engine this game was made for.
TEST_F(PhysicsContacts, KinematicOnStaticReportsNothing) {
  auto* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto* groundLog = Listen(ground);
  auto* lift = Box("lift", {0, 0.4f, 0});
  Body(lift, /*kinematic=*/true);
  Step(5);
  EXPECT_TRUE(groundLog->log.empty());
}

class PhysicsBodies : public PhysicsFixture {};

TEST_F(PhysicsBodies, VelocityAndForceModesChangeMotionAsDocumented) {
  struct Case {
    eng::ForceMode mode;
    const char* name;
    float expectedVelocityAfterOneStep;
    float expectedVelocityBeforeTheStep;
  };
  const float dt = 1.0f / 64.0f;
  const Case cases[] = {{eng::ForceMode::Force, "force", 8.0f / 2 * dt, 0},
                        {eng::ForceMode::Acceleration, "acceleration", 8.0f * dt, 0},
                        {eng::ForceMode::Impulse, "impulse", 8.0f / 2, 8.0f / 2},
                        {eng::ForceMode::VelocityChange, "velocity change", 8.0f, 8.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto* ball = Sphere("ball", {0, 0, 0});
    auto* rb = Body(ball, /*kinematic=*/false, /*gravity=*/false);
    rb->SetMass(2);
    Step();
    rb->AddForce({8, 0, 0}, c.mode);
    EXPECT_FLOAT_EQ(rb->GetVelocity().x, c.expectedVelocityBeforeTheStep);
    Step();
    EXPECT_NEAR(rb->GetVelocity().x, c.expectedVelocityAfterOneStep, 1e-5f);
    EXPECT_NEAR(ball->GetTransform()->GetPosition().x, c.expectedVelocityAfterOneStep * dt, 1e-5f);
  }
}

TEST_F(PhysicsBodies, GravityFallsOnlyWhenUsedAndFollowsTheSetting) {
  auto* falling = Sphere("falling", {0, 10, 0});
  auto* floating = Sphere("floating", {5, 10, 0});
  Body(falling, false);
  Body(floating, false, /*gravity=*/false);
  EXPECT_EQ(eng::Physics::GetGravity(), (Vector3{0, -9.81f, 0}));
  Step(64);
  EXPECT_NEAR(falling->GetTransform()->GetPosition().y, 10 - 0.5f * 9.81f, 0.2f);
  EXPECT_EQ(floating->GetTransform()->GetPosition().y, 10.0f);
  eng::Physics::SetGravity({0, 0, 0});
  auto* rb = falling->GetComponent<eng::Rigidbody>();
  rb->SetVelocity({});
  const float y = falling->GetTransform()->GetPosition().y;
  Step(10);
  EXPECT_EQ(falling->GetTransform()->GetPosition().y, y);
}

// A transform write by game code moves a dynamic body at once and keeps its velocity; frozen rotation keeps
// the transform's rotation exactly as the game set it.
TEST_F(PhysicsBodies, TransformWriteTeleportsAndFrozenRotationIsLeftToTheGame) {
  auto* racer = Object("racer", {0, 0, 0});
  auto* capsule = racer->AddComponent<eng::CapsuleCollider>();
  auto* rb = Body(capsule, false, /*gravity=*/false);
  rb->SetConstraints(eng::FreezeRotation);
  rb->SetVelocity({0, 0, 2});
  Step();
  const eng::Quaternion turned = eng::Quaternion::Euler(0, 37, 0);
  racer->GetTransform()->SetPosition({10, 0, 0});
  racer->GetTransform()->SetRotation(turned);
  Step();
  const Vector3 p = racer->GetTransform()->GetPosition();
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_NEAR(p.z, 2.0f / 64, 1e-5f);
  EXPECT_EQ(racer->GetTransform()->GetRotation(), turned);
  EXPECT_NEAR(rb->GetVelocity().z, 2, 1e-5f);
}

// Kinematic MovePosition carries the body there in the step and pushes a dynamic body on the way.
TEST_F(PhysicsBodies, KinematicMovePositionPushesDynamicBodies) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40});
  auto* pusher = Box("pusher", {-2, 0.5f, 0});
  auto* rb = Body(pusher, /*kinematic=*/true);
  auto* crate = Box("crate", {0, 0.5f, 0});
  Body(crate, false);
  for (int i = 1; i <= 64; ++i) {
    rb->MovePosition({-2 + i * 0.05f, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher->GetTransform()->GetPosition().x, -2 + 64 * 0.05f, 1e-4f);
  EXPECT_GT(crate->GetTransform()->GetPosition().x, 1.0f);
}

// Bullet leaves a sleeping body where it is when its support goes; tiles that lose their colliders or drop
// must take a resting racer with them.
TEST_F(PhysicsBodies, SleepingBodyFallsWhenItsSupportGoesOrMoves) {
  enum class Support { Disabled, Destroyed, MovedDown };
  const std::pair<Support, const char*> cases[] = {
      {Support::Disabled, "disabled"}, {Support::Destroyed, "destroyed"}, {Support::MovedDown, "moved down"}};
  for (const auto& [how, name] : cases) {
    SCOPED_TRACE(name);
    Fresh();
    auto* tile = Box("tile", {0, -0.5f, 0}, {4, 1, 4});
    Box("floor", {0, -10.5f, 0}, {20, 1, 20});
    auto* crate = Box("crate", {0, 0.5f, 0});
    Body(crate, false);
    Step(64 * 4);  // asleep by now
    switch (how) {
      case Support::Disabled: tile->SetEnabled(false); break;
      case Support::Destroyed: eng::DestroyImmediate(tile->GetGameObject()); break;
      case Support::MovedDown: MoveTo(tile, {0, -5.5f, 0}); break;
    }
    Step(128);
    const float expected = how == Support::MovedDown ? -4.5f : -9.5f;
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, expected, 0.05f);
  }
}

// Values that would break the simulation are refused, with an error naming the component and the value.
TEST_F(PhysicsBodies, ImpossibleValuesAreRefusedWithAnError) {
  auto* rb = Body(Sphere("ball", {0, 0, 0}), false);
  rb->SetMass(3);
  rb->SetMass(0);
  rb->SetMass(-1);
  EXPECT_EQ(rb->GetMass(), 3.0f);
  EXPECT_EQ(host_->Logs().Count(eng::LogType::Error, "Rigidbody mass must be above 0"), 2);
  auto* capsule = Object("racer", {5, 0, 0})->AddComponent<eng::CapsuleCollider>();
  capsule->SetDirection(2);
  capsule->SetDirection(3);
  EXPECT_EQ(capsule->GetDirection(), 2);
  EXPECT_EQ(host_->Logs().Count(eng::LogType::Error, "CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), got 3"),
            1);
}

// The same scene and input give the same state, bit for bit.
TEST_F(PhysicsBodies, SameSceneStepsTheSame) {
  auto run = [this] {
    Fresh();
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<eng::Transform*> ts;
    for (int i = 0; i < 6; ++i) {
      auto* c = Sphere("ball" + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.2f * i}, 0.5f);
      auto* rb = Body(c, false);
      rb->SetVelocity({1.0f - 0.3f * i, 0, 0.5f});
      ts.push_back(c->GetTransform());
    }
    Step(200);
    std::vector<float> state;
    for (auto* t : ts) {
      const Vector3 p = t->GetPosition();
      const eng::Quaternion q = t->GetRotation();
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
}

class PhysicsLayers : public PhysicsFixture {};

// The matrix keeps bodies apart and silences trigger pairs; other pairs are untouched.
TEST_F(PhysicsLayers, IgnoredLayerPairsNeitherCollideNorTrigger) {
  constexpr int kGround = 8, kGhost = 9, kOther = 10;
  eng::Physics::IgnoreLayerCollision(kGround, kGhost);
  EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(kGhost, kGround));
  EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(kGround, kOther));

  Box("ground", {0, -0.5f, 0}, {20, 1, 20}, false, kGround);
  auto* ghost = Sphere("ghost", {0, 1, 0}, 0.5f, false, kGhost);
  Body(ghost, false);
  auto* solid = Sphere("solid", {3, 1, 0}, 0.5f, false, kOther);
  Body(solid, false);
  auto* zone = Box("zone", {-5, 0, 0}, {2, 2, 2}, /*trigger=*/true, kGround);
  auto* zoneLog = Listen(zone);
  auto* walker = Sphere("walker", {-5, 0, 0}, 0.5f, false, kGhost);
  Body(walker, /*kinematic=*/true);
  auto* other = Sphere("other", {-5, 0.5f, 0}, 0.5f, false, kOther);
  Body(other, /*kinematic=*/true);
  Step(64);
  EXPECT_LT(ghost->GetTransform()->GetPosition().y, -1.0f);
  EXPECT_NEAR(solid->GetTransform()->GetPosition().y, 0.5f, 0.05f);
  EXPECT_EQ(zoneLog->log, Strings{"enter other"});

  // Changing an object's layer at run time moves it to the new row of the matrix.
  ghost->GetGameObject()->SetLayer(kOther);
  ghost->GetTransform()->SetPosition({6, 1, 0});
  Step(64);
  EXPECT_NEAR(ghost->GetTransform()->GetPosition().y, 0.5f, 0.05f);
}

// A racer and its own bones: told to ignore each other, two colliders neither push nor report, while each
// still meets everything else; undoing it brings the pair back.
TEST_F(PhysicsLayers, IgnoredColliderPairsPassThroughEachOther) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* lower = Box("lower", {0, 0.5f, 0});
  Body(lower, false);
  auto* upper = Box("upper", {0, 2, 0});
  Body(upper, false);
  auto* zone = Box("zone", {0, 1, 0}, {4, 4, 4}, /*trigger=*/true);
  auto* upperLog = Listen(upper);
  eng::Physics::IgnoreCollision(*upper, *lower);
  eng::Physics::IgnoreCollision(*upper, *zone);
  EXPECT_TRUE(eng::Physics::GetIgnoreCollision(*lower, *upper));
  Step(128);
  EXPECT_NEAR(upper->GetTransform()->GetPosition().y, 0.5f, 0.05f) << "fell through lower onto the ground";
  EXPECT_NEAR(lower->GetTransform()->GetPosition().y, 0.5f, 0.05f);
  EXPECT_EQ(upperLog->log, Strings{"start ground"});

  eng::Physics::IgnoreCollision(*upper, *zone, false);
  Step();
  EXPECT_EQ(upperLog->log, (Strings{"start ground", "enter zone"}));
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_TRUE(hit.collider == upper || hit.collider == lower);
}

// A racer's runball collider comes and goes, and so do a ragdoll's bones: an ignored pair outlives either side
// leaving the world, and can be set while one side is out of it.
TEST_F(PhysicsLayers, IgnoredPairsHoldWhileEitherSideIsOutOfTheWorld) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* lower = Box("lower", {0, 0.5f, 0});
  Body(lower, false);
  auto* upper = Box("upper", {0, 2, 0});
  Body(upper, false);
  upper->SetEnabled(false);
  eng::Physics::IgnoreCollision(*upper, *lower);
  lower->GetGameObject()->SetActive(false);
  Step();
  lower->GetGameObject()->SetActive(true);
  upper->SetEnabled(true);
  Step(128);
  EXPECT_TRUE(eng::Physics::GetIgnoreCollision(*upper, *lower));
  EXPECT_NEAR(upper->GetTransform()->GetPosition().y, 0.5f, 0.05f) << "fell through lower onto the ground";
}

class PhysicsProjectMatrix : public ::testing::Test {
 protected:
  void Write(const std::string& json) { eng::testing::WriteBytes(dir_ / "project.json", json); }
  eng::testing::TempFolder folder_{"physics-project"};
  const std::filesystem::path dir_ = folder_.Path();
};

TEST_F(PhysicsProjectMatrix, ProjectJsonPairsAreAppliedAndBadNamesAreNamed) {
  eng::TestHost host;
  Write(R"({"layers": {"8": "Ground", "9": "CharacterCapsule", "10": "UI"},
           "ignoredLayerCollisions": [["Ground", "UI"]]})");
  const eng::ProjectSettings project = eng::LoadProject(dir_);
  eng::ApplyProject(host.GetEngine(), project);
  EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(8, 10));
  EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(10, 8));
  EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(8, 9));

  const std::pair<const char*, const char*> bad[] = {
      {R"({"layers": {"8": "Ground"}, "ignoredLayerCollisions": [["Ground", "Water"]]})", "\"Water\" is not one"},
      {R"({"layers": {"8": "Ground"}, "ignoredLayerCollisions": [["Ground"]]})", "a pair of layer names"},
      {R"({"layers": {"8": "Ground"}, "ignoredLayerCollisions": {"Ground": "UI"}})", "an array of layer name pairs"},
  };
  for (const auto& [json, message] : bad) {
    SCOPED_TRACE(json);
    Write(json);
    try {
      eng::LoadProject(dir_);
      ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("ignoredLayerCollisions"), std::string::npos) << e.what();
    }
  }
}


// Bodies and colliders come from templates like any component, and a misspelt value names its field.
TEST_F(PhysicsBodies, TemplatesBuildWorkingBodiesAndBadValuesNameTheirField) {
  eng::RegisterPhysicsTypes();
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  auto tpl = eng::Template::FromJson(eng::ParseJson(R"({"name": "Racer", "position": {"x": 0, "y": 3, "z": 0},
      "components": [
        {"$type": "Rigidbody", "mass": 70, "constraints": 112, "collisionDetectionMode": "continuousDynamic"},
        {"$type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": {"x": 0, "y": 0.9, "z": 0}}]})",
                                                    "Racer.tpl.json"),
                                     "Racer.tpl.json");
  eng::GameObject* racer = eng::Instantiate(*tpl);
  auto* rb = racer->GetComponent<eng::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->GetMass(), 70.0f);
  EXPECT_EQ(rb->GetCollisionDetectionMode(), eng::CollisionDetectionMode::ContinuousDynamic);
  Step(128);
  EXPECT_NEAR(racer->GetTransform()->GetPosition().y, 0.0f, 0.05f)
      << "feet on the ground: the centre lifts the capsule";
  EXPECT_EQ(racer->GetTransform()->GetRotation(), eng::Quaternion::Identity());

  try {
    eng::CheckTemplate(*eng::Template::FromJson(
        eng::ParseJson(R"({"name": "R", "components": [{"$type": "Rigidbody", "collisionDetectionMode": "fast"}]})",
                       "R.tpl.json"),
        "R.tpl.json"));
    ADD_FAILURE() << "a misspelt mode was read";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("collisionDetectionMode"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"continuousDynamic\""), std::string::npos) << e.what();
  }
}

}  // namespace
