/*
 * Checks the physics side of Base: finding colliders and bodies on the same object, switching
 * triggers and kinematic mode, and the errors raised when the part is missing. The first two tests
 * look at component state alone. The last two go on to observe the effect, through raycasts and
 * through stepping the host so that gravity can act.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "framework/core/base.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Core::Base;

struct Helper : Base {
  ENG_COMPONENT(Helper)
};

// Acts on a child's collider: the trigger setter must follow the overridden getter.
struct ChildColliderHelper : Base {
  // Stands for a component whose collider lives on another object. The target is not owned, and it
  // stays null until a test sets it.
  ENG_COMPONENT(ChildColliderHelper)
  eng::Collider* target = nullptr;
  eng::Collider* GetCollider() override { return target; }
};

class BasePhysicsTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;
};

// Each row is one combination of components, run against all the getters and setters. The pointers
// recorded while building the object are the expected answers, and null means that the getter must
// find nothing.
TEST_F(BasePhysicsTest, GettersFindTheirKindOrNothing) {
  enum class Has { Nothing, Box, Sphere, Capsule, BodyAndBox };
  struct Row {
    const char* name;
    Has has;
  };
  const Row rows[] = {
      {"nothing", Has::Nothing}, {"box", Has::Box}, {"sphere", Has::Sphere},
      {"capsule", Has::Capsule}, {"body and box", Has::BodyAndBox},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::GameObject* g = eng::CreateGameObject(row.name);
    eng::Collider* collider = nullptr;
    eng::Rigidbody* body = nullptr;
    switch (row.has) {
      case Has::Nothing: break;
      case Has::Box: collider = g->AddComponent<eng::BoxCollider>(); break;
      case Has::Sphere: collider = g->AddComponent<eng::SphereCollider>(); break;
      case Has::Capsule: collider = g->AddComponent<eng::CapsuleCollider>(); break;
      case Has::BodyAndBox:
        body = g->AddComponent<eng::Rigidbody>();
        collider = g->AddComponent<eng::BoxCollider>();
        break;
    }
    auto* b = g->AddComponent<Helper>();
    // The general getter must find any shape, while the typed ones below must answer just for
    // their own.
    EXPECT_EQ(b->GetCollider(), collider);
    // Converted to the base pointer so that it can be compared with the recorded collider.
    EXPECT_EQ(static_cast<eng::Collider*>(b->GetBoxCollider()),
              row.has == Has::Box || row.has == Has::BodyAndBox ? collider : nullptr);
    EXPECT_EQ(static_cast<eng::Collider*>(b->GetSphereCollider()), row.has == Has::Sphere ? collider : nullptr);
    EXPECT_EQ(static_cast<eng::Collider*>(b->GetCapsuleCollider()), row.has == Has::Capsule ? collider : nullptr);
    EXPECT_EQ(b->GetRigidbody(), body);

    if (collider) {
      b->SetColliderTrigger(true);
      EXPECT_TRUE(collider->IsTrigger());
      // Switched back as well, so a setter that ignored its argument and always set the flag would
      // fail.
      b->SetColliderTrigger(false);
      EXPECT_FALSE(collider->IsTrigger());
    } else {
      // A missing part has to be an error and not a silent no-op, and the body setters follow the
      // same rule.
      EXPECT_THROW(b->SetColliderTrigger(true), Kestrin::NullReferenceException);
    }
    if (body) {
      b->SetRigidbodyKinematic(true);
      EXPECT_TRUE(body->IsKinematic());
      b->SetRigidbodyCollisionDetection(eng::CollisionDetectionMode::ContinuousSpeculative);
      EXPECT_EQ(body->GetCollisionDetectionMode(), eng::CollisionDetectionMode::ContinuousSpeculative);
    } else {
      EXPECT_THROW(b->SetRigidbodyKinematic(true), Kestrin::NullReferenceException);
      EXPECT_THROW(b->SetRigidbodyCollisionDetection(eng::CollisionDetectionMode::Continuous),
                   Kestrin::NullReferenceException);
    }
  }
}

TEST_F(BasePhysicsTest, TriggerSetterActsOnWhatGetColliderReturns) {
  eng::GameObject* parent = eng::CreateGameObject("parent");
  // The parent has a collider of its own, so a setter that looked it up directly would change this
  // one and be caught.
  auto* own = parent->AddComponent<eng::BoxCollider>();
  eng::GameObject* child = eng::CreateGameObject("child");
  child->GetTransform()->SetParent(parent->GetTransform(), false);
  auto* childBox = child->AddComponent<eng::BoxCollider>();
  auto* b = parent->AddComponent<ChildColliderHelper>();
  b->target = childBox;
  b->SetColliderTrigger(true);
  EXPECT_TRUE(childBox->IsTrigger());
  EXPECT_FALSE(own->IsTrigger());

  b->target = nullptr;
  EXPECT_THROW(b->SetColliderTrigger(false), Kestrin::NullReferenceException);
  // The failed call asked for false, yet the child keeps true: nothing is altered once the target
  // is null.
  EXPECT_TRUE(childBox->IsTrigger());
}

TEST_F(BasePhysicsTest, ATriggerMadeByTheHelperNoLongerStopsRays) {
  eng::GameObject* wall = eng::CreateGameObject("wall");
  wall->GetTransform()->SetPosition({0, 0, 5});
  wall->AddComponent<eng::BoxCollider>();
  auto* b = wall->AddComponent<Helper>();
  // Establishes that the ray from the origin along z reaches the wall at 5. Without this, the miss
  // below could simply be bad aim.
  EXPECT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));

  b->SetColliderTrigger(true);
  EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
  // With triggers included the same ray hits again, so the collider is still there and was not
  // disabled or moved.
  EXPECT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, eng::Physics::kAllLayers, true));
}

TEST_F(BasePhysicsTest, KinematicBodyMadeByTheHelperStaysPut) {
  eng::GameObject* g = eng::CreateGameObject("falling");
  g->GetTransform()->SetPosition({0, 10, 0});
  g->AddComponent<eng::SphereCollider>();
  g->AddComponent<eng::Rigidbody>();
  auto* b = g->AddComponent<Helper>();
  // Set before the first step, so the body has had no chance to pick up speed.
  b->SetRigidbodyKinematic(true);
  host.Step(32);
  EXPECT_FLOAT_EQ(g->GetTransform()->GetPosition().y, 10);

  // The same body is released as a control, which shows that gravity was acting all along. Half a
  // second of free fall under earth gravity is about 1.2 units, from 10 to roughly 8.8, so the
  // bound of 9 leaves a little room.
  b->SetRigidbodyKinematic(false);
  host.Step(32);
  EXPECT_LT(g->GetTransform()->GetPosition().y, 9);
}

}  // namespace
