#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/json_io.h"
#include "engine/math/quaternion.h"
#include "nav_test_util.h"

namespace {

using eng::NavBakeResult;
using eng::NavPathStatus;
using eng::Vector3;
using nav_test::kPitch;
using nav_test::NavFixture;
using nav_test::PathLength;

using NavMeshTest = NavFixture;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// 20 x 20 tiles with a 4 x 4 hole in the middle: the path from one side to the other goes round it, over
// the gaps between the tiles, and never over the hole.
TEST_F(NavMeshTest, PathGoesAroundAHole) {
  auto inHole = [](int i, int j) { return i >= 8 && i <= 11 && j >= 8 && j <= 11; };
  Tiles(20, 0, 0, 0, inHole);
  ASSERT_EQ(Bake(), NavBakeResult::Baked);
  // The hole's open area: from the far edge of the tiles before it to the near edge of the tiles after it.
  const float holeMin = 7 * kPitch + nav_test::kTile * 0.5f, holeMax = 12 * kPitch - nav_test::kTile * 0.5f;

  const Vector3 start{19, 0, 4}, target{19, 0, 34};
  const eng::NavPath path = nav_.FindPath(start, target);
  ASSERT_TRUE(path.Found()) << static_cast<int>(path.status);
  ASSERT_GE(path.corners.size(), 3u);
  ExpectNear(path.corners.front(), start, 0.15f);
  ExpectNear(path.corners.back(), target, 0.15f);
  EXPECT_GT(PathLength(path.corners), 30.5f);
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const Vector3 a = path.corners[i - 1], b = path.corners[i];
    for (float t = 0; t <= 1; t += 0.01f) {
      const Vector3 p = Vector3::Lerp(a, b, t);
      const bool over = p.x > holeMin + 0.05f && p.x < holeMax - 0.05f && p.z > holeMin + 0.05f && p.z < holeMax - 0.05f;
      ASSERT_FALSE(over) << "segment " << i << " crosses the hole at " << p.x << ", " << p.z;
    }
  }
}

// Hexagonal tiles (prism meshes) with the same small gaps bake as one floor too.
TEST_F(NavMeshTest, HexTilesWithSmallGapsConnect) {
  constexpr float kRadius = 1.0f, kGap = 0.2f;
  auto hex = nav_test::HexPrism(kRadius);
  // Flat-topped hexagons: columns 1.5 R apart, rows sqrt(3) R apart, odd columns half a row up.
  const float lattice = kRadius + kGap / std::sqrt(3.0f);
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 8; ++r) {
      const float z = std::sqrt(3.0f) * lattice * (static_cast<float>(r) + (c % 2 ? 0.5f : 0.0f));
      auto* tile = Child("hex", {1.5f * lattice * static_cast<float>(c), 0, z});
      tile->AddComponent<eng::MeshFilter>()->SetSharedMesh(hex);
      tile->AddComponent<eng::MeshCollider>();
    }
  }
  ASSERT_EQ(Bake(), NavBakeResult::Baked);
  const eng::NavPath path = nav_.FindPath({0, 0, 0}, {1.5f * lattice * 7, 0, std::sqrt(3.0f) * lattice * 7.5f});
  ASSERT_TRUE(path.Found()) << static_cast<int>(path.status);
  // Straight across, not round by some far corner.
  EXPECT_LT(PathLength(path.corners), 1.1f * eng::Vector3::Distance(path.corners.front(), path.corners.back()));
}

// A ground floor with a second floor 3 up over part of it, joined by a ramp: the path to the second floor
// climbs the ramp. A ramp steeper than the walker's slope leaves the second floor out of reach.
TEST_F(NavMeshTest, PathClimbsARampToTheSecondFloor) {
  struct Case {
    float degrees;
    bool reachable;
  };
  for (const Case c : {Case{25, true}, Case{40, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    FreshLevel();
    Slab(0, 0, 5, {10, 0.5f, 30});   // ground, z from -10 to 20
    Slab(0, 3, 15, {10, 0.5f, 10});  // second floor, z from 10 to 20, 2.5 clear over the ground
    const float run = 3 / std::tan(eng::Mathf::Deg2Rad * c.degrees);
    const Vector3 low{0, 0, 10 - run}, high{0, 3, 10};
    const Vector3 along = (high - low).Normalized();
    auto* ramp = Slab(0, 0, 0, {4, 0.2f, Vector3::Distance(low, high) + 0.3f});
    const eng::Quaternion tilt = eng::Quaternion::LookRotation(along);
    ramp->GetTransform()->SetRotation(tilt);
    ramp->GetTransform()->SetPosition((low + high) * 0.5f - tilt * Vector3::Up() * 0.1f);
    ASSERT_EQ(Bake(), NavBakeResult::Baked);

    const eng::NavPath path = nav_.FindPath({0, 0, -8}, {0, 3, 16});
    if (!c.reachable) {
      EXPECT_EQ(path.status, NavPathStatus::Unreachable);
      continue;
    }
    ASSERT_TRUE(path.Found()) << static_cast<int>(path.status);
    EXPECT_NEAR(path.corners.back().y, 3, 0.2f);
    // It goes up over the ramp's run, never through the second floor from beneath.
    for (const Vector3& p : path.corners)
      if (p.z > 10.2f) {
        EXPECT_NEAR(p.y, 3, 0.2f) << p.z;
      }
    // The ground below the second floor is still a place to go to.
    const eng::NavPath below = nav_.FindPath({0, 0, -8}, {0, 0, 16});
    ASSERT_TRUE(below.Found());
    EXPECT_NEAR(below.corners.back().y, 0, 0.2f);
  }
}

// Two platforms with a gap between them, as in the fuel race: a small gap joins them, one of 4 or more
// does not, and a path to the far one is none rather than a walk to the edge.
TEST_F(NavMeshTest, PathAcrossAGapOnlyWhenTheGapIsSmall) {
  struct Case {
    float gap;
    NavPathStatus expected;
  };
  for (const Case c : {Case{0.2f, NavPathStatus::Found}, Case{4.0f, NavPathStatus::Unreachable},
                       Case{6.0f, NavPathStatus::Unreachable}}) {
    SCOPED_TRACE(c.gap);
    FreshLevel();
    Slab(0, 0, 5, {6, 0.5f, 10});                    // z from 0 to 10
    Slab(0, 0, 10 + c.gap + 5, {6, 0.5f, 10});        // from 10 + gap
    ASSERT_EQ(Bake(), NavBakeResult::Baked);
    const eng::NavPath path = nav_.FindPath({0, 0, 2}, {0, 0, 10 + c.gap + 8});
    EXPECT_EQ(path.status, c.expected);
    EXPECT_EQ(path.corners.empty(), c.expected != NavPathStatus::Found);
  }
}

// The nearest mesh point counts by straight-line distance: a point a box of half size r around the centre
// would still catch, but more than r away, is not found.
TEST_F(NavMeshTest, NearestPointWithinTheRadiusByTrueDistance) {
  Slab(0, 0, 0, {10, 0.5f, 10});  // the grid starts at -5, so the mesh's rim is one cell in, at -4.7
  ASSERT_EQ(Bake(), NavBakeResult::Baked);
  struct Case {
    Vector3 center;
    float radius;
    bool found;
    Vector3 expected;
  };
  const Case cases[] = {
      {{1, 1.5f, 2}, 2.0f, true, {1, 0, 2}},      // straight above
      {{1, 1.5f, 2}, 1.0f, false, {}},            // too high
      {{-5.5f, 0, 0}, 1.0f, true, {-4.7f, 0, 0}},   // beside the edge, on the level
      {{-5.6f, 0.9f, 0}, 1.0f, false, {}},          // within the box (0.9, 0.9) but 1.27 away
      {{-5.6f, 0.9f, 0}, 1.3f, true, {-4.7f, 0, 0}},
      {{-8, 0, 0}, 2.0f, false, {}},                // off the mesh by more than the radius
      {{1, 1, 2}, -1.0f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.center.x << ", " << c.center.y << ", " << c.center.z << " r " << c.radius);
    const auto point = nav_.FindNearest(c.center, c.radius);
    ASSERT_EQ(point.has_value(), c.found);
    if (point) {
      ExpectNear(*point, c.expected, 0.12f);
      EXPECT_LE(Vector3::Distance(*point, c.center), c.radius);
    }
  }
}

// Same level, same settings: the same mesh byte for byte and the same corners to the last bit.
TEST_F(NavMeshTest, TwoBakesGiveTheSameCorners) {
  Tiles(12, 0, 0, 0, [](int i, int j) { return (i == 5 && j > 1) || (j == 7 && i > 6 && i < 11); });
  eng::NavMesh other;
  ASSERT_EQ(Bake(), NavBakeResult::Baked);
  ASSERT_EQ(other.Bake(*Root(), nav_test::kGroundMask), NavBakeResult::Baked);
  EXPECT_NE(nav_.Fingerprint(), 0u);
  EXPECT_EQ(nav_.Fingerprint(), other.Fingerprint());
  const Vector3 points[] = {{0, 0, 0}, {22, 0, 22}, {2, 0, 20}, {20, 0, 2}, {14, 0, 16}, {8.3f, 0.4f, 1.1f}};
  for (const Vector3& a : points) {
    for (const Vector3& b : points) {
      const eng::NavPath p = nav_.FindPath(a, b), q = other.FindPath(a, b);
      ASSERT_EQ(p.status, q.status);
      ASSERT_EQ(p.corners.size(), q.corners.size());
      for (std::size_t i = 0; i < p.corners.size(); ++i) {
        EXPECT_EQ(p.corners[i].x, q.corners[i].x);
        EXPECT_EQ(p.corners[i].y, q.corners[i].y);
        EXPECT_EQ(p.corners[i].z, q.corners[i].z);
      }
    }
  }
  // A path through the wall's opening: the level really has turns to agree on.
  EXPECT_GE(nav_.FindPath({2, 0, 20}, {20, 0, 2}).corners.size(), 3u);
  // The fingerprint follows the mesh: another walker gives another one.
  eng::NavMeshSettings wide;
  wide.agentRadius = 0.6f;
  ASSERT_EQ(other.Bake(*Root(), nav_test::kGroundMask, wide), NavBakeResult::Baked);
  EXPECT_NE(nav_.Fingerprint(), other.Fingerprint());
}

// Nothing to bake, nothing walkable, or settings that make no sense: a clear answer, no mesh, and queries
// that say so instead of crashing.
TEST_F(NavMeshTest, NoMeshAnswersClearly) {
  auto expectNoMesh = [](const eng::NavMesh& nav) {
    EXPECT_FALSE(nav.HasMesh());
    EXPECT_EQ(nav.PolygonCount(), 0);
    EXPECT_EQ(nav.Fingerprint(), 0u);
    EXPECT_EQ(nav.FindPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::NoMesh);
    EXPECT_FALSE(nav.FindNearest({0, 0, 0}, 100));
  };
  expectNoMesh(nav_);
  EXPECT_EQ(Bake(), NavBakeResult::NoGeometry);  // an empty level
  expectNoMesh(nav_);

  eng::NavGeometry wall;  // upright triangles only
  wall.AddTriangle({0, 0, 0}, {0, 3, 0}, {4, 0, 0});
  wall.AddTriangle({4, 0, 0}, {0, 3, 0}, {4, 3, 0});
  EXPECT_EQ(nav_.Bake(wall), NavBakeResult::NoWalkableSurface);
  eng::NavGeometry broken;  // indices past the vertices, and a corner at infinity
  broken.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {INFINITY, 0, 0}};
  broken.triangles = {0, 1, 7, 0, 1, 3};
  EXPECT_EQ(nav_.Bake(broken), NavBakeResult::NoGeometry);

  Slab(0, 0, 0, {4, 0.5f, 4});
  ASSERT_EQ(Bake(), NavBakeResult::Baked);
  EXPECT_TRUE(nav_.HasMesh());
  EXPECT_EQ(nav_.FindPath({0, 0, 0}, {30, 0, 0}).status, NavPathStatus::TargetOffMesh);
  EXPECT_EQ(nav_.FindPath({0, 0, 30}, {0, 0, 0}).status, NavPathStatus::StartOffMesh);
  EXPECT_EQ(nav_.FindPath({NAN, 0, 0}, {0, 0, 0}).status, NavPathStatus::StartOffMesh);
  EXPECT_FALSE(nav_.FindNearest({0, 0, 0}, INFINITY));

  // A failed bake leaves no mesh behind, not the previous one.
  for (auto broke : {&eng::NavMeshSettings::cellSize, &eng::NavMeshSettings::agentHeight}) {
    eng::NavMeshSettings bad;
    bad.*broke = 0;
    EXPECT_EQ(Bake(bad), NavBakeResult::InvalidSettings);
    expectNoMesh(nav_);
  }
  eng::NavMeshSettings steep;
  steep.agentMaxSlope = 90;
  EXPECT_EQ(Bake(steep), NavBakeResult::InvalidSettings);
  eng::NavMeshSettings tiny;
  tiny.cellSize = 0.001f;
  Slab(0, 0, 0, {1000, 0.5f, 1000});
  EXPECT_EQ(Bake(tiny), NavBakeResult::TooLarge);
  expectNoMesh(nav_);
}

// The walker's settings reach the bake, and content can set them by name.
TEST_F(NavMeshTest, WalkerSettingsShapeTheMesh) {
  eng::NavMeshSettings read;
  eng::FromJsonText(R"({"agentRadius":0.5,"agentClimb":0.2})", read);
  EXPECT_FLOAT_EQ(read.agentRadius, 0.5f);
  EXPECT_FLOAT_EQ(read.agentClimb, 0.2f);
  EXPECT_FLOAT_EQ(read.agentHeight, eng::NavMeshSettings{}.agentHeight);

  // Two floors joined by a plank 0.8 wide, with a step of 0.3 up onto the far floor.
  Slab(0, 0, 0, {6, 0.5f, 6});
  Slab(0, 0, 5, {0.8f, 0.5f, 4.2f});
  Slab(0, 0.3f, 10, {6, 0.5f, 6});
  struct Case {
    float radius, climb;
    bool reachable;
  };
  for (const Case c : {Case{0.3f, 0.4f, true}, Case{0.5f, 0.4f, false}, Case{0.3f, 0.2f, false}}) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " climb " << c.climb);
    eng::NavMeshSettings s;
    s.agentRadius = c.radius;
    s.agentClimb = c.climb;
    ASSERT_EQ(Bake(s), NavBakeResult::Baked);
    EXPECT_EQ(nav_.FindPath({0, 0, -2}, {0, 0.3f, 11}).Found(), c.reachable);
  }
}

}  // namespace
