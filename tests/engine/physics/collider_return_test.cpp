// A static collider switched off and on again: whatever changed while it was away (size, radius, scale,
// place, centre, trigger, layer, a body above it) is what the world sees when it comes back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/physics_test_util.h"

namespace {

using eng::Physics;
using eng::RaycastHit;
using eng::Vector3;
using physics_test::PhysicsFixture;

constexpr int kOther = 9;

class ColliderReturn : public PhysicsFixture {};

TEST_F(ColliderReturn, ComesBackWithWhatChangedWhileItWasAway) {
  struct Case {
    const char* name;
    bool sphere;
    bool deactivateObject;  // the object switched off rather than the component
    std::function<void(eng::Collider*)> change;
    std::uint32_t mask;
    const char* hitName;  // "none" for a miss
    float distance;
  };
  const Case cases[] = {
      {"nothing changed", false, false, [](eng::Collider*) {}, Physics::kAllLayers, "tile", 4.5f},
      {"nothing changed, object off", false, true, [](eng::Collider*) {}, Physics::kAllLayers, "tile", 4.5f},
      {"box grew", false, false, [](eng::Collider* c) { static_cast<eng::BoxCollider*>(c)->SetSize({3, 3, 3}); },
       Physics::kAllLayers, "tile", 3.5f},
      {"box grew, object off", false, true,
       [](eng::Collider* c) { static_cast<eng::BoxCollider*>(c)->SetSize({3, 3, 3}); }, Physics::kAllLayers, "tile",
       3.5f},
      {"sphere grew", true, false, [](eng::Collider* c) { static_cast<eng::SphereCollider*>(c)->SetRadius(1.5f); },
       Physics::kAllLayers, "tile", 3.5f},
      {"object scaled", false, false, [](eng::Collider* c) { c->GetTransform()->SetLocalScale({2, 2, 2}); },
       Physics::kAllLayers, "tile", 4.0f},
      {"object moved", false, false, [](eng::Collider* c) { c->GetTransform()->SetPosition({0, 0, 8}); },
       Physics::kAllLayers, "tile", 7.5f},
      {"centre moved", false, false, [](eng::Collider* c) { c->SetCenter({0, 0, -1}); }, Physics::kAllLayers, "tile",
       3.5f},
      {"became a trigger", false, false, [](eng::Collider* c) { c->SetTrigger(true); }, Physics::kAllLayers, "none",
       0},
      {"moved to a masked-out layer", false, false, [](eng::Collider* c) { c->GetGameObject()->SetLayer(kOther); },
       ~(1u << kOther), "none", 0},
      {"gained a body", false, false, [](eng::Collider* c) { Body(c, /*kinematic=*/true); }, Physics::kAllLayers,
       "tile", 4.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    eng::Collider* tile = c.sphere ? static_cast<eng::Collider*>(Sphere("tile", {0, 0, 5}, 0.5f))
                                   : static_cast<eng::Collider*>(Box("tile", {0, 0, 5}));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    if (c.deactivateObject)
      tile->GetGameObject()->SetActive(false);
    else
      tile->SetEnabled(false);
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "gone while off";
    c.change(tile);
    Step();
    if (c.deactivateObject)
      tile->GetGameObject()->SetActive(true);
    else
      tile->SetEnabled(true);
    Step();

    hit = {};
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask);
    EXPECT_EQ(found ? hit.collider->GetGameObject()->GetName() : std::string("none"), c.hitName);
    if (found) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // Exactly one shape stands for it: a kept object never lingers beside a new one.
    EXPECT_EQ(Physics::OverlapSphere(tile->GetTransform()->GetPosition(), 1.2f, Physics::kAllLayers,
                                     /*hitTriggers=*/true)
                  .size(),
              1u);
  }
}

// Off and on many times, then gone for good while off, then the world itself: nothing left behind, and a body
// resting on it feels it each time it is back.
TEST_F(ColliderReturn, RepeatedReturnsStillCarryABodyAndDestroyingWhileOffIsClean) {
  auto* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* ball = Sphere("ball", {0, 0.5f, 0}, 0.5f);
  Body(ball, /*kinematic=*/false);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    floor->SetEnabled(false);
    Step(4);
    EXPECT_LT(ball->GetTransform()->GetPosition().y, 0.5f) << "falls with the floor away";
    ball->GetTransform()->SetPosition({0, 0.5f, 0});
    ball->GetAttachedRigidbody()->SetVelocity({0, 0, 0});
    floor->SetEnabled(true);
    Step(30);
    EXPECT_NEAR(ball->GetTransform()->GetPosition().y, 0.5f, 0.05f) << "rests on the returned floor";
  }
  floor->SetEnabled(false);
  Step();
  host_->GetEngine().DestroyImmediate(floor->GetGameObject());
  Step();
  auto* kept = Box("kept off", {0, 0, 5});
  kept->SetEnabled(false);
  Step();
  Fresh();  // the world goes first; the collider it kept must not reach back into it
}

}  // namespace
