/*
 * Runs path and shake tweens on a local Vector3 through getter and setter lambdas and checks the
 * value after a known number of frames. The fixture supplies the manager tm and Frames, where 64
 * frames make one second, so positions can be worked out by hand. ShakeTrack instead builds its
 * own manager around a seeded Random, which lets two runs be compared value by value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "tests/engine/tween/tween_fixture.h"

namespace eng::tween_test {
namespace {

using TweenPathTest = TweenFixture;
using TweenShakeTest = TweenFixture;

TEST_F(TweenPathTest, LinearPathMovesAtConstantSpeedThroughEveryWaypoint) {
  Vector3 p{0, 0, 0};
  // Legs of length 1, 1 and 2: a quarter, a half and the whole of the way.
  tm.ToPath([&] { return p; }, [&](Vector3 v) { p = v; }, {{1, 0, 0}, {1, 1, 0}, {1, 1, 2}}, 1.0f)
      .SetEase(Ease::Linear);
  // Eight frames are 1/8 of the duration, and 1/8 of the total length 4 is 0.5, halfway along the
  // first leg.
  Frames(8);
  EXPECT_TRUE(Approx(p, {0.5f, 0, 0}));
  Frames(8);
  EXPECT_TRUE(Approx(p, {1, 0, 0}));
  Frames(16);
  EXPECT_TRUE(Approx(p, {1, 1, 0}));
  Frames(16);
  // After 48 frames the distance is 0.75 x 4 = 3: both short legs and 1 of the last leg's 2.
  EXPECT_TRUE(Approx(p, {1, 1, 1}));
  Frames(16);
  EXPECT_EQ(p, (Vector3{1, 1, 2}));
}

TEST_F(TweenPathTest, PathStartsFromTheValueAtStartAndCanBeRelative) {
  Vector3 p{0, 0, 0};
  tm.ToPath([&] { return p; }, [&](Vector3 v) { p = v; }, {{0, 2, 0}}, 1.0f)
      .SetEase(Ease::Linear)
      .SetRelative()
      .SetDelay(0.5f);
  // The delay is still running, so the path starts from this value and the relative waypoint
  // resolves to {4, 2, 0}.
  p = {4, 0, 0};
  // One second is the 0.5 s delay plus half of the path, hence y = 1.
  Frames(64);
  EXPECT_TRUE(Approx(p, {4, 1, 0}));
  Frames(32);
  EXPECT_EQ(p, (Vector3{4, 2, 0}));
}

TEST_F(TweenPathTest, CatmullRomPassesThroughTheWaypointsAtNearlyConstantSpeed) {
  Vector3 p{0, 0, 0};
  const std::vector<Vector3> waypoints = {{2, 1, 0}, {4, 0, 0}, {6, 2, 1}};
  tm.ToPath([&] { return p; }, [&](Vector3 v) { p = v; }, waypoints, 1.0f, PathType::CatmullRom, 20)
      .SetEase(Ease::Linear);
  std::vector<float> closest(waypoints.size(), 1e9f);
  std::vector<float> steps;
  Vector3 previous = p;
  for (int i = 0; i < 256; ++i) {
    tm.Update(UpdateType::Normal, 1.0f / 256.0f, 1.0f / 256.0f);
    for (std::size_t w = 0; w < waypoints.size(); ++w) {
      closest[w] = std::min(closest[w], Vector3::Distance(p, waypoints[w]));
    }
    steps.push_back(Vector3::Distance(previous, p));
    previous = p;
  }
  EXPECT_EQ(p, waypoints.back());
  // Frames need not land on a waypoint, so the nearest approach gets a small tolerance.
  for (const float c : closest) EXPECT_LT(c, 0.05f);
  const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
  // Bounds the speed variation: the longest step stays under 1.2 times the shortest.
  EXPECT_LT(*hi / *lo, 1.2f);
}

TEST_F(TweenShakeTest, ShakeMovesAroundTheStartAndEndsExactlyOnIt) {
  Vector3 p{3, 4, 5};
  float farthestEarly = 0, farthestLate = 0;
  tm.ShakePosition([&] { return p; }, [&](Vector3 v) { p = v; }, 1.0f, {1, 2, 0}, 20);
  for (int i = 1; i <= 64; ++i) {
    Frames(1);
    const Vector3 off = p - Vector3{3, 4, 5};
    EXPECT_LE(std::abs(off.x), 1.0f + 1e-5f);
    EXPECT_LE(std::abs(off.y), 2.0f + 1e-5f);
    EXPECT_EQ(off.z, 0.0f);
    // Compares the first quarter of the shake with the last, frames 49 to 64.
    if (i <= 16) farthestEarly = std::max(farthestEarly, off.Magnitude());
    if (i > 48) farthestLate = std::max(farthestLate, off.Magnitude());
  }
  EXPECT_EQ(p, (Vector3{3, 4, 5}));
  EXPECT_GT(farthestEarly, 0.3f);
  EXPECT_LT(farthestLate, farthestEarly);  // fades out
  EXPECT_EQ(tm.TotalActive(), 0);
}

// Returns the value after each of 32 frames, which exactly cover the 0.5 s shake, so the last
// entry is back on the start.
std::vector<Vector3> ShakeTrack(std::uint64_t seed) {
  Random rng(seed);
  TweenManager tm(rng);
  Vector3 p{};
  std::vector<Vector3> track;
  tm.ShakePosition([&] { return p; }, [&](Vector3 v) { p = v; }, 0.5f, {1, 1, 1}, 12, 60.0f);
  for (int i = 0; i < 32; ++i) {
    tm.Update(UpdateType::Normal, kFrame, kFrame);
    track.push_back(p);
  }
  return track;
}

TEST_F(TweenShakeTest, SameSeedSameShake) {
  const std::vector<Vector3> a = ShakeTrack(7);
  EXPECT_EQ(a, ShakeTrack(7));
  EXPECT_NE(a, ShakeTrack(8));
  EXPECT_EQ(a.back(), Vector3{});
}

TEST_F(TweenShakeTest, SnappingKeepsWholeOffsets) {
  // The start is deliberately not whole: only the offset from it is snapped, not the position.
  Vector3 p{0.5f, 0, 0};
  tm.ShakePosition([&] { return p; }, [&](Vector3 v) { p = v; }, 1.0f, {4, 4, 4}, 8, 90.0f, true, false);
  // Keyframes sit at multiples of 1/8 s: there the offset is a whole number on every axis.
  for (int k = 1; k < 8; ++k) {
    Frames(8);
    const Vector3 off = p - Vector3{0.5f, 0, 0};
    EXPECT_EQ(off.x, std::round(off.x));
    EXPECT_EQ(off.y, std::round(off.y));
    EXPECT_EQ(off.z, std::round(off.z));
  }
}

}  // namespace
}  // namespace eng::tween_test
