// Ray, sphere-cast and overlap queries: distances, masks, the trigger flag, start overlaps, buffers and order.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/physics/physics_test_util.h"
#include "engine/render/mesh_filter.h"

namespace {

using eng::Physics;
using eng::RaycastHit;
using eng::Vector3;
using physics_test::PhysicsFixture;

constexpr int kGround = 8;
constexpr int kWall = 9;
constexpr std::uint32_t kGroundMask = 1u << kGround;
constexpr std::uint32_t kWallMask = 1u << kWall;

std::string NameOf(const eng::Collider* c) { return c ? c->GetGameObject()->GetName() : "none"; }

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(NameOf(h.collider));
  return out;
}

// Along +z: a trigger at 3, a wall at 5, ground at 8 (each a unit cube, faces 0.5 nearer).
class PhysicsQueries : public PhysicsFixture {
 protected:
  void SetUp() override {
    Box("zone", {0, 0, 3}, {1, 1, 1}, /*trigger=*/true, kWall);
    Box("wall", {0, 0, 5}, {1, 1, 1}, false, kWall);
    Box("floor", {0, 0, 8}, {1, 1, 1}, false, kGround);
  }
};

TEST_F(PhysicsQueries, RaycastHonoursDistanceMaskAndTriggerFlag) {
  struct Case {
    const char* name;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {"nearest solid", Physics::kInfinity, Physics::kAllLayers, false, "wall", 4.5f},
      {"trigger when asked", Physics::kInfinity, Physics::kAllLayers, true, "zone", 2.5f},
      {"short of the wall", 4.4f, Physics::kAllLayers, false, "none", 0},
      {"just reaches the wall", 4.6f, Physics::kAllLayers, false, "wall", 4.5f},
      {"mask skips the wall", Physics::kInfinity, kGroundMask, true, "floor", 7.5f},
      {"mask of nothing", Physics::kInfinity, 0, true, "none", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.hitTriggers);
    EXPECT_EQ(found ? NameOf(hit.collider) : "none", c.expected);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.hitTriggers), found);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  }
}

TEST_F(PhysicsQueries, RaysFromInsideAShapeAndZeroDirectionsMissIt) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(NameOf(hit.collider), "floor");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4.6f}, hit));
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}, hit));
}

TEST_F(PhysicsQueries, SphereCastCountsStartOverlapsAtDistanceZeroAndSortsByDistance) {
  // A body right at the start: a sweep alone would miss it.
  auto* close = Sphere("close", {0.4f, 0, 0}, 0.5f, false, kWall);
  Body(close, /*kinematic=*/true);

  auto all = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"close", "wall", "floor"}));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].distance, 0.0f);
  EXPECT_NEAR(all[1].distance, 4.0f, 0.05f);
  EXPECT_NEAR(all[1].point.z, 4.5f, 0.05f);
  EXPECT_NEAR(all[2].distance, 7.0f, 0.05f);
  EXPECT_EQ(all[0].GetRigidbody(), close->GetComponent<eng::Rigidbody>());

  EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20, kWallMask, /*hitTriggers=*/true)),
            (std::vector<std::string>{"close", "zone", "wall"}));
  EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f)), (std::vector<std::string>{"close"}));

  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
  EXPECT_EQ(NameOf(hit.collider), "close");
  EXPECT_EQ(hit.distance, 0.0f);

  // A one-slot buffer, as the ground test uses it.
  std::array<RaycastHit, 1> one;
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 2}, 0.5f, {0, 0, 1}, one, 20), 1);
  EXPECT_EQ(NameOf(one[0].collider), "wall");
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 5, 2}, 0.5f, {0, 0, 1}, one, 20), 0);
}

TEST_F(PhysicsQueries, OverlapsFillTheCallersBufferNearestFirstAndStopWhenFull) {
  // Spheres at growing distance from the origin, off the row above.
  for (int i = 0; i < 5; ++i) Sphere("s" + std::to_string(i), {-2, 0, 0.9f * i}, 0.5f, false, kGround);
  std::array<eng::Collider*, 3> buffer{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({-2, 0, 0}, 2.2f, buffer, kGroundMask), 3);
  EXPECT_EQ(NameOf(buffer[0]), "s0");
  EXPECT_EQ(NameOf(buffer[1]), "s1");
  EXPECT_EQ(NameOf(buffer[2]), "s2");
  const auto all = Physics::OverlapSphere({-2, 0, 0}, 2.2f, kGroundMask);
  EXPECT_EQ(all.size(), 4u) << "s3's surface is at 2.2, s4's beyond";

  EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 0.1f, Physics::kAllLayers, /*hitTriggers=*/true));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 0.1f));
  EXPECT_FALSE(Physics::CheckSphere({0, 3, 3}, 0.1f, Physics::kAllLayers, true));

  // A capsule along the row from the trigger to the floor.
  std::array<eng::Collider*, 8> wide{};
  const int n = Physics::OverlapCapsuleNonAlloc({0, 0, 3}, {0, 0, 8}, 0.2f, wide, Physics::kAllLayers, true);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(Physics::OverlapCapsule({0, 1, 3}, {0, 1, 8}, 0.45f).size(), 0u);
  EXPECT_EQ(Physics::OverlapCapsule({0, 1, 3}, {0, 1, 8}, 0.55f).size(), 2u);
}

// Queries see what happened since the last step without waiting for one.
TEST_F(PhysicsQueries, QueriesSeeEnablesResizesAndMovesMadeThisFrame) {
  RaycastHit hit;
  auto* blocker = Box("blocker", {0, 0, 1.5f});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(NameOf(hit.collider), "blocker");
  blocker->SetSize({1, 1, 2});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
  blocker->SetEnabled(false);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(NameOf(hit.collider), "wall");
  blocker->SetEnabled(true);
  Step();
  MoveTo(blocker, {0, 0, -5});
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(NameOf(hit.collider), "wall");
}

// Scale reaches the shape; a body's child colliders are hit as themselves.
TEST_F(PhysicsQueries, ScaledShapesAndBodyChildrenAreHitAsThemselves) {
  auto* big = Box("big", {10, 0, 0});
  big->GetTransform()->SetLocalScale({2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(NameOf(hit.collider), "big");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

  auto* racer = Object("racer", {20, 0, 0});
  auto* rb = racer->AddComponent<eng::Rigidbody>();
  rb->SetUseGravity(false);
  auto* capsule = racer->AddComponent<eng::CapsuleCollider>();
  auto* ball = Object("ball", {20, 0, 2});
  ball->GetTransform()->SetParent(racer->GetTransform());
  auto* ballCollider = ball->AddComponent<eng::SphereCollider>();
  ballCollider->SetRadius(0.3f);
  ASSERT_TRUE(Physics::Raycast({20, 0, 5}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, ballCollider);
  EXPECT_EQ(hit.GetRigidbody(), rb);
  EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({20, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  const auto near = Physics::OverlapSphere({20, 0, 2.5f}, 0.3f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], ballCollider);
}

TEST_F(PhysicsQueries, MeshColliderHitsTheMeshFilterMesh) {
  auto* plane = Object("plane", {0, -3, 0});
  auto* filter = plane->AddComponent<eng::MeshFilter>();
  eng::ShapeParameters shape;
  shape.shape = eng::PrimitiveShape::Plane;
  shape.size = {4, 0, 4};
  filter->SetShape(shape);
  plane->AddComponent<eng::MeshCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(NameOf(hit.collider), "plane");
  EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({3, 0, 3}, {0, -1, 0}, hit)) << "outside the 4 x 4 plane";
}


TEST_F(PhysicsFixture, SlantedRaysHitBoxFacesWhereTheFacesAre) {
  // A wide wall whose near face lies at z = 4.5, and a tilted one: the hit must be on the face itself, not
  // a few millimetres off as an approximate convex ray test would put it.
  Box("wall", {0, 0, 5}, {20, 2, 1});
  for (float degrees : {0.0f, 17.0f, 30.0f, 45.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    const float a = degrees * 3.14159265f / 180.0f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {std::sin(a), 0, std::cos(a)}, hit));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f / std::cos(a), 1e-4f);
  }
}

TEST_F(PhysicsFixture, RaysHitATurnedBoxOnItsFace) {
  // A 4-wide box turned 30 degrees about y; its near face is 0.5 in front of its centre along the turned -z.
  const eng::Quaternion turn = eng::Quaternion::Euler(0, 30, 0);
  Box("wall", {0, 0, 3.5f}, {4, 4, 1})->GetTransform()->SetRotation(turn);
  const Vector3 centre{0, 0, 3.5f}, normal = turn * Vector3{0, 0, -1};
  int hits = 0;
  for (int degrees = -20; degrees <= 30; ++degrees) {  // the face, clear of its rounded edges
    SCOPED_TRACE(degrees);
    const float a = static_cast<float>(degrees) * 3.14159265f / 180.0f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.3f, 0}, {std::sin(a), 0, std::cos(a)}, hit));
    EXPECT_NEAR(Vector3::Dot(hit.point - centre, normal), 0.5f, 1e-4f);
    ++hits;
  }
  EXPECT_EQ(hits, 51);
}

// Box edges are rounded by the collision margin (4 cm), so "just inside" means inside that rounding.
TEST_F(PhysicsFixture, RaysJustPastABoxsEdgeMissItAndJustInsideHitIt) {
  Box("post", {0, 0, 5}, {1, 1, 1});
  struct Case {
    float x;
    bool hits;
  };
  for (const Case c : {Case{0.45f, true}, Case{0.502f, false}, Case{-0.45f, true}, Case{-0.502f, false}}) {
    SCOPED_TRACE(c.x);
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast({c.x, 0, 0}, {0, 0, 1}, hit), c.hits);
    // Slanted away from the middle, crossing the face's plane just inside or just past its edge.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {c.x / 4.5f, 0, 1}, hit), c.hits);
  }
}

}  // namespace
