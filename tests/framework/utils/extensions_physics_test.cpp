/*
 * Checks the Extensions helpers that act on physics objects: stopping a rigidbody and collecting
 * the colliders that overlap a capsule. The fixture owns a FrameworkHost, in which the tests
 * create their objects; the overlap tests query straight after placing the balls, without stepping
 * a frame. The balls are named after their place or role, and Others turns a result into sorted
 * names, so the expectations do not depend on the order in which colliders are reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/extensions.h"

namespace {

class ExtensionsPhysicsTest : public ::testing::Test {
 protected:
  Kestrin::FrameworkHost host;

  // The radius is fixed at 0.5 because the distances in the tests count on it. The returned
  // pointer does not own the ball; it is destroyed through its game object.
  eng::SphereCollider* Ball(const std::string& name, eng::Vector3 at, int layer = 0) {
    eng::GameObject* g = eng::CreateGameObject(name);
    g->SetLayer(layer);
    g->GetTransform()->SetPosition(at);
    auto* s = g->AddComponent<eng::SphereCollider>();
    s->SetRadius(0.5f);
    return s;
  }

  // The names of what the overlap reports, the capsule itself left out, sorted.
  static std::vector<std::string> Others(const std::vector<eng::Collider*>& found, const eng::Collider* self) {
    std::vector<std::string> names;
    for (eng::Collider* c : found)
      if (c != self) names.push_back(c->GetGameObject()->GetName());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ExtensionsPhysicsTest, ResetVelocityStopsLinearAndAngularMotion) {
  eng::GameObject* g = eng::CreateGameObject("body");
  g->AddComponent<eng::SphereCollider>();
  auto* rb = g->AddComponent<eng::Rigidbody>();
  // With gravity on, the body would pick up speed again during the steps below and leave the
  // origin even after a working reset.
  rb->SetUseGravity(false);
  rb->SetVelocity({3, 4, 5});
  rb->SetAngularVelocity({1, 2, 3});
  Extensions::ResetVelocity(rb);
  EXPECT_EQ(rb->GetVelocity(), eng::Vector3{});
  EXPECT_EQ(rb->GetAngularVelocity(), eng::Vector3{});
  // Reading zero velocities back is not enough; staying in place over several frames shows that
  // the simulation has stopped the body too.
  host.Step(8);
  EXPECT_TRUE(eng::Approx(g->GetTransform()->GetPosition(), {0, 0, 0}, 1e-5f));

  EXPECT_THROW(Extensions::ResetVelocity(nullptr), std::invalid_argument);
}

TEST_F(ExtensionsPhysicsTest, OverlapCapsuleTestsTheCollidersOwnShape) {
  // The balls (radius 0.5) touch a capsule of radius 0.5 when their centres lie within 1 of its segment.
  struct Row {
    const char* name;
    // The axis the capsule lies along: 0 is x, 1 is y and 2 is z.
    int direction;
    eng::Vector3 center;
    eng::Vector3 scale;
    // Must be listed in sorted order, since it is compared with the output of Others.
    std::vector<std::string> expected;
  };
  // With the segment ending at 1.5, the ball at 2.3 is 0.8 away and counts, while the one at 2.6
  // is 1.1 away and does not. Moving the centre up by 1 puts the end at 2.5, which reaches 3.3 but
  // not 3.8. Stretching puts it at 3, and 3.8 is within reach.
  const Row rows[] = {
      // Height 4, radius 0.5: the segment runs from -1.5 to 1.5 along the axis.
      {"along y", 1, {0, 0, 0}, {1, 1, 1}, {"y 2.3"}},
      {"along x", 0, {0, 0, 0}, {1, 1, 1}, {"x 2.3"}},
      {"along z", 2, {0, 0, 0}, {1, 1, 1}, {"z 2.3"}},
      {"centre moved up", 1, {0, 1, 0}, {1, 1, 1}, {"y 2.3", "y 2.6", "y 3.3"}},
      // Scale stretches the segment (to -3 .. 3) but not the radius: the wide x scale reaches no further
      // sideways.
      {"stretched", 1, {0, 0, 0}, {3, 2, 3}, {"y 2.3", "y 2.6", "y 3.3", "y 3.8"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::GameObject* g = eng::CreateGameObject("capsule");
    g->GetTransform()->SetLocalScale(row.scale);
    auto* capsule = g->AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    capsule->SetDirection(row.direction);
    capsule->SetCenter(row.center);
    // The ball "beside" is about 1.7 from the y axis. A radius scaled by 3 would reach 1.5 + 0.5 =
    // 2 and take it in; the unscaled one reaches only 1.
    std::vector<eng::SphereCollider*> balls = {
        Ball("y 2.3", {0, 2.3f, 0}), Ball("y 2.6", {0, 2.6f, 0}), Ball("y 3.3", {0, 3.3f, 0}),
        Ball("y 3.8", {0, 3.8f, 0}), Ball("x 2.3", {2.3f, 0, 0}), Ball("z 2.3", {0, 0, 2.3f}),
        Ball("beside", {1.2f, 0.5f, 1.2f}),  // within reach only of a scaled radius
    };
    const std::vector<eng::Collider*> found = Extensions::OverlapCapsule(capsule);
    EXPECT_EQ(Others(found, capsule), row.expected);
    // The capsule reports itself as well, so a caller who wants only its neighbours has to drop
    // it.
    EXPECT_NE(std::find(found.begin(), found.end(), capsule), found.end());

    // No frame is stepped between rows, so the objects have to go at once. Any left over would
    // show up in the next row's result.
    eng::DestroyImmediate(g);
    for (auto* b : balls) eng::DestroyImmediate(b->GetGameObject());
  }
}

TEST_F(ExtensionsPhysicsTest, OverlapCapsuleWithAMaskSeesOnlyThoseLayers) {
  constexpr int kRacers = 8;
  constexpr int kProps = 9;
  eng::GameObject* g = eng::CreateGameObject("capsule");
  g->SetLayer(kRacers);
  auto* capsule = g->AddComponent<eng::CapsuleCollider>();
  Ball("racer", {0, 1, 0}, kRacers);
  Ball("prop", {0, -1, 0}, kProps);
  Ball("default", {0.5f, 0, 0});

  EXPECT_EQ(Others(Extensions::OverlapCapsule(capsule), capsule),
            (std::vector<std::string>{"default", "prop", "racer"}));
  // The mask has one bit per layer, so layer 9 is passed as 1 << 9 and not as 9.
  const std::vector<eng::Collider*> props = Extensions::OverlapCapsule(capsule, 1 << kProps);
  EXPECT_EQ(Others(props, capsule), (std::vector<std::string>{"prop"}));
  EXPECT_EQ(std::find(props.begin(), props.end(), capsule), props.end());  // not on a masked layer
  EXPECT_EQ(Others(Extensions::OverlapCapsule(capsule, (1 << kRacers) | (1 << kProps)), capsule),
            (std::vector<std::string>{"prop", "racer"}));
  // An empty mask means no layer at all, not "no filter".
  EXPECT_TRUE(Extensions::OverlapCapsule(capsule, 0).empty());
}

TEST_F(ExtensionsPhysicsTest, OverlapCapsuleShorterThanItsCapsIsASphere) {
  // Height 0.4 with radius 1: the collider is a sphere of radius 1, so nothing beyond 1.5 may count.
  eng::GameObject* g = eng::CreateGameObject("capsule");
  auto* capsule = g->AddComponent<eng::CapsuleCollider>();
  capsule->SetRadius(1);
  capsule->SetHeight(0.4f);
  // The ball at 1.4 is within 1 + 0.5 of the centre, the one at 1.9 is not. Half the height less
  // the radius is 0.2 - 1 = -0.8; unless that is held at 0, the segment would have ends 0.8 from
  // the centre, and its reach of 2.3 would wrongly include the second ball.
  Ball("inside reach", {0, 1.4f, 0});
  Ball("out of reach", {0, 1.9f, 0});
  EXPECT_EQ(Others(Extensions::OverlapCapsule(capsule), capsule), (std::vector<std::string>{"inside reach"}));
  EXPECT_THROW(Extensions::OverlapCapsule(nullptr), std::invalid_argument);
}

}  // namespace
