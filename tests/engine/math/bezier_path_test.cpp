#include "engine/math/bezier_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/testing/approx.h"

namespace eng {
namespace {

using eng::testing::Near;

// The usual cubic stand-in for a quarter circle of radius r around the origin, from +x to +y.
BezierPath QuarterCircle(float r) {
  const float k = 0.5522847498f * r;
  return BezierPath({{r, 0, 0}, {r, k, 0}, {k, r, 0}, {0, r, 0}});
}

// Two straight segments, 10 along +x and then 5 along +z; the controls of the first sit near its ends, so
// the parameter runs fast in the middle and slow at the ends.
BezierPath Elbow() {
  return BezierPath(
      {{0, 0, 0}, {0.1f, 0, 0}, {9.9f, 0, 0}, {10, 0, 0}, {10, 0, 5.0f / 3}, {10, 0, 10.0f / 3}, {10, 0, 5}});
}

TEST(BezierPath, StraightSegmentsMeasureTheirLengthAndPlacePointsByDistance) {
  const BezierPath path = Elbow();
  EXPECT_EQ(path.SegmentCount(), 2);
  EXPECT_NEAR(path.Length(), 15.0f, 1e-4f);
  // A point at distance d is d along the line, however unevenly the parameter runs.
  for (float d : {0.0f, 0.5f, 2.5f, 5.0f, 7.3f, 9.95f})
    EXPECT_TRUE(Near(path.PointAtDistance(d, EndOfPathInstruction::Stop), {d, 0, 0}, 1e-4f)) << d;
  EXPECT_TRUE(Near(path.PointAtDistance(12, EndOfPathInstruction::Stop), {10, 0, 2}, 2e-3f));
  EXPECT_TRUE(Near(path.PointAtDistance(15, EndOfPathInstruction::Stop), {10, 0, 5}));
  EXPECT_TRUE(Near(path.TangentAtDistance(5, EndOfPathInstruction::Stop), {1, 0, 0}));
  EXPECT_TRUE(Near(path.TangentAtDistance(12, EndOfPathInstruction::Stop), {0, 0, 1}));
}

TEST(BezierPath, QuarterCircleApproximation) {
  const BezierPath path = QuarterCircle(10);
  // The cubic runs a little outside the circle, so it is a little longer than 5 pi; a table of chords
  // instead of integrated samples comes out about 1.6e-3 short.
  EXPECT_NEAR(path.Length(), 15.710167f, 1e-3f);
  EXPECT_NEAR(path.Length(), 5 * Mathf::PI, 3e-3f);
  const float half = path.Length() / 2;
  EXPECT_TRUE(Near(path.PointAtDistance(half, EndOfPathInstruction::Stop), {7.0730f, 7.0730f, 0}, 2e-3f));
  EXPECT_TRUE(Near(path.TangentAtDistance(half, EndOfPathInstruction::Stop), {-0.7071068f, 0.7071068f, 0}, 1e-4f));
  for (int i = 0; i <= 8; ++i) {
    const float d = path.Length() * static_cast<float>(i) / 8;
    const Vector3 p = path.PointAtDistance(d, EndOfPathInstruction::Stop);
    EXPECT_NEAR(p.Magnitude(), 10.0f, 3e-3f) << d;
    // Equal steps of distance are equal steps of angle on a circle.
    EXPECT_NEAR(std::atan2(p.y, p.x), Mathf::PI / 2 * static_cast<float>(i) / 8, 3e-4f) << d;
    // The tangent of a circle is square to the radius (as near as the cubic comes to a circle).
    EXPECT_NEAR(Vector3::Dot(path.TangentAtDistance(d, EndOfPathInstruction::Stop), p.Normalized()), 0.0f, 2e-3f) << d;
  }
}

TEST(BezierPath, EndOfPathRules) {
  const BezierPath path = Elbow();  // 15 long
  struct Case {
    EndOfPathInstruction rule;
    float distance;
    float expected;
  };
  const Case cases[] = {
      {EndOfPathInstruction::Reverse, 4, 4},     {EndOfPathInstruction::Reverse, 15, 15},
      {EndOfPathInstruction::Reverse, 20, 10},   {EndOfPathInstruction::Reverse, 27, 3},
      {EndOfPathInstruction::Reverse, 30, 0},    {EndOfPathInstruction::Reverse, 34, 4},
      {EndOfPathInstruction::Reverse, -4, 4},    {EndOfPathInstruction::Loop, 20, 5},
      {EndOfPathInstruction::Loop, 30, 0},       {EndOfPathInstruction::Loop, -4, 11},
      {EndOfPathInstruction::Stop, 20, 15},      {EndOfPathInstruction::Stop, -4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rule " << static_cast<int>(c.rule) << " at " << c.distance);
    EXPECT_NEAR(path.DistanceUnder(c.distance, c.rule), c.expected, 1e-4f);
    EXPECT_TRUE(Near(path.PointAtDistance(c.distance, c.rule),
                     path.PointAtDistance(c.expected, EndOfPathInstruction::Stop), 1e-4f));
  }
  // On the way back the path's direction stays the path's own.
  EXPECT_TRUE(Near(path.TangentAtDistance(27, EndOfPathInstruction::Reverse), {1, 0, 0}));
}

TEST(BezierPath, AFollowerUnderReverseGoesToTheEndAndBackForever) {
  const BezierPath path = Elbow();
  float travelled = 0;
  float farthest = 0;
  int turns = 0;
  float previous = 0;
  bool outward = true;
  for (int frame = 0; frame < 1280; ++frame) {  // 20 s at 64 frames a second, 3 units a second: two round trips
    travelled += 3.0f / 64;
    const float at = path.DistanceUnder(travelled, EndOfPathInstruction::Reverse);
    farthest = std::max(farthest, at);
    if ((at < previous) == outward) {
      outward = !outward;
      ++turns;
    }
    previous = at;
  }
  EXPECT_NEAR(farthest, 15.0f, 0.05f);
  EXPECT_EQ(turns, 3);  // at the end, at the start and at the end again
}

TEST(BezierPath, DegenerateShapes) {
  EXPECT_THROW(BezierPath({{0, 0, 0}, {1, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(BezierPath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(BezierPath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0), std::invalid_argument);

  const BezierPath empty;
  EXPECT_EQ(empty.Length(), 0.0f);
  EXPECT_TRUE(Near(empty.PointAtDistance(3, EndOfPathInstruction::Loop), {0, 0, 0}));

  const BezierPath point({{1, 2, 3}});
  EXPECT_EQ(point.Length(), 0.0f);
  EXPECT_TRUE(Near(point.PointAtDistance(3, EndOfPathInstruction::Reverse), {1, 2, 3}));
  EXPECT_TRUE(Near(point.TangentAtDistance(3, EndOfPathInstruction::Reverse), {0, 0, 0}));

  // Controls on their anchors: the curve halts at both ends, yet it still has a direction there.
  const BezierPath halting({{0, 0, 0}, {0, 0, 0}, {0, 4, 0}, {0, 4, 0}});
  EXPECT_NEAR(halting.Length(), 4.0f, 1e-4f);
  EXPECT_TRUE(Near(halting.TangentAtDistance(0, EndOfPathInstruction::Stop), {0, 1, 0}));
  EXPECT_TRUE(Near(halting.TangentAtDistance(4, EndOfPathInstruction::Stop), {0, 1, 0}));
  EXPECT_TRUE(Near(halting.PointAtDistance(1, EndOfPathInstruction::Stop), {0, 1, 0}, 2e-3f));
}

}  // namespace
}  // namespace eng
