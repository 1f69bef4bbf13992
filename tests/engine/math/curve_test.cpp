/*
 * Checks keyframe curves, colour gradients and Bezier helpers against values worked out
 * independently: exact cubics, numeric slopes and hand-computed blends. Curves and gradients keep
 * their keys in time order whatever order they are given in, and hold the end values outside the
 * key range. The Bezier functions keep no state and depend only on the points and t passed in.
 */
#include <gtest/gtest.h>

#include "engine/testing/approx.h"

namespace eng {
namespace {

using eng::testing::Near;

// EXPECT_EQ is deliberate: at a key the stored value must come back without rounding error. A
// single key acts as a constant, and an empty curve gives 0.
TEST(CurveAnimation, HitsKeysExactlyAndHoldsOutside) {
  const AnimationCurve c{{0, 1, 0, 0}, {1, 5, 2, -2}, {3, -2, 0, 0}};
  EXPECT_EQ(c.Evaluate(0), 1.0f);
  EXPECT_EQ(c.Evaluate(1), 5.0f);
  EXPECT_EQ(c.Evaluate(3), -2.0f);
  EXPECT_EQ(c.Evaluate(-10), 1.0f);
  EXPECT_EQ(c.Evaluate(10), -2.0f);
  EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
  EXPECT_EQ((AnimationCurve{{2, 7, 1, 1}}).Evaluate(-1), 7.0f);
  EXPECT_EQ((AnimationCurve{{2, 7, 1, 1}}).Evaluate(9), 7.0f);
}

TEST(CurveAnimation, HermiteUsesTangentsScaledBySegmentLength) {
  // Keys of f(t) = t^3 at t = 0 and t = 2: values 0 and 8, slopes 0 and 12. A cubic Hermite
  // segment reproduces any cubic exactly, so every point between must match.
  const AnimationCurve c{{0, 0, 0, 0}, {2, 8, 12, 12}};
  // Slopes are per unit of time and must be multiplied by the segment length, here 2. At t = 1 the
  // blend is 0.5 * 8 - 0.125 * 12 * 2 = 1, which is 1 cubed; without the factor it would give 2.5.
  for (float t : {0.25f, 0.5f, 1.0f, 1.5f, 1.9f}) EXPECT_NEAR(c.Evaluate(t), t * t * t, 1e-5f) << t;
  // Same on a later segment, so the local time offset is right too.
  const AnimationCurve shifted{{-1, 5, 0, 0}, {10, 0, 0, 0}, {12, 8, 12, 12}};
  EXPECT_NEAR(shifted.Evaluate(11.5f), 1.5f * 1.5f * 1.5f, 1e-4f);
}

TEST(CurveAnimation, PresetShapes) {
  const AnimationCurve lin = AnimationCurve::Linear(1, 10, 3, 20);
  // The slope is (20 - 10) / (3 - 1) = 5 per unit of time.
  for (float t : {1.0f, 1.5f, 2.0f, 2.9f}) EXPECT_NEAR(lin.Evaluate(t), 10 + 5 * (t - 1), 1e-5f) << t;

  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.1f), Mathf::SmoothStep(0, 1, 0.1f), 1e-6f);  // flat start
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);

  const AnimationCurve flat = AnimationCurve::Constant(0, 4, 2.5f);
  for (float t : {-1.0f, 0.0f, 1.3f, 4.0f, 8.0f}) EXPECT_EQ(flat.Evaluate(t), 2.5f) << t;
}

TEST(CurveAnimation, KeysStaySortedAndUnique) {
  // Out of order on purpose, with time 1 given twice, so four keys go in and three remain.
  AnimationCurve c{{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}, {1, 11, 0, 0}};
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c[0].time, 0.0f);
  EXPECT_EQ(c[1].value, 11.0f);  // the later duplicate wins
  EXPECT_EQ(c[2].time, 2.0f);
  // AddKey returns the index where the key ends up. With times 0, 1, 1.5 and 2 that is 2, and
  // adding at 1.5 again replaces the value in place, so neither index nor length changes.
  EXPECT_EQ(c.AddKey(1.5f, 15), 2);
  EXPECT_EQ(c.AddKey(1.5f, 16), 2);
  EXPECT_EQ(c.Length(), 4);
  EXPECT_EQ(c.Evaluate(1.5f), 16.0f);
  EXPECT_EQ(c.AddKey(-1, -10), 0);
  // Takes out the key just added at -1, so the first key is again the one at time 0 and its value
  // 0 holds for earlier times. Index 99 does not exist and is ignored.
  c.RemoveKey(0);
  c.RemoveKey(99);
  EXPECT_EQ(c.Length(), 4);
  EXPECT_EQ(c.Evaluate(-1), 0.0f);
}

TEST(CurveAnimation, InfiniteTangentSteps) {
  const float inf = Mathf::Infinity;
  // An infinite tangent means the value is held until the next key. It has to be handled apart
  // from the Hermite formula, where infinity times a zero weight would give NaN.
  const AnimationCurve step{{0, 1, 0, inf}, {1, 3, inf, 0}};
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
}

TEST(CurveGradient, BlendsColourAndAlphaSeparately) {
  // Colour keys and alpha keys are separate lists with their own times, and both are given here
  // latest first.
  const Gradient g({{Color::Blue(), 1}, {Color::Red(), 0}}, {{1, 0}, {0, 0.5f}});
  EXPECT_TRUE(Near(g.Evaluate(0), Color{1, 0, 0, 1}));
  // Colour is a quarter of the way from red to blue, while alpha runs only from 0 to 0.5 and is
  // already halfway, so it is 0.5.
  EXPECT_TRUE(Near(g.Evaluate(0.25f), Color{0.75f, 0, 0.25f, 0.5f}));
  EXPECT_TRUE(Near(g.Evaluate(0.5f), Color{0.5f, 0, 0.5f, 0}));
  EXPECT_TRUE(Near(g.Evaluate(1), Color{0, 0, 1, 0}));
  EXPECT_TRUE(Near(g.Evaluate(-3), Color{1, 0, 0, 1}));
  EXPECT_TRUE(Near(g.Evaluate(3), Color{0, 0, 1, 0}));
  // Colour keys' own alpha does not leak in.
  const Gradient g2({{Color::Clear(), 0}, {Color{1, 1, 1, 0}, 1}}, {});
  // Without alpha keys the result is opaque, even though the second colour key carries alpha 0.
  EXPECT_TRUE(Near(g2.Evaluate(0.5f), Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(Near(Gradient{}.Evaluate(0.3f), Color::White()));
}

TEST(CurveBezier, CubicPointAndTangent) {
  const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 1};
  EXPECT_TRUE(Near(Bezier::CubicPoint(p0, p1, p2, p3, 0), p0, 0.0f));
  EXPECT_TRUE(Near(Bezier::CubicPoint(p0, p1, p2, p3, 1), p3, 1e-6f));
  // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8.
  EXPECT_TRUE(Near(Bezier::CubicPoint(p0, p1, p2, p3, 0.5f), (p0 + p1 * 3.0f + p2 * 3.0f + p3) / 8.0f, 1e-6f));
  // Evenly spaced collinear control points give a straight, constant-speed line.
  const Vector3 q3{3, 6, 9};
  for (float t : {0.2f, 0.6f}) {
    EXPECT_TRUE(Near(Bezier::CubicPoint({}, q3 / 3.0f, q3 * (2.0f / 3.0f), q3, t), q3 * t, 1e-5f));
  }
  // The derivative at an end is three times the step to the neighbouring control point, so it is
  // not a unit vector.
  EXPECT_TRUE(Near(Bezier::CubicTangent(p0, p1, p2, p3, 0), (p1 - p0) * 3.0f, 1e-6f));
  EXPECT_TRUE(Near(Bezier::CubicTangent(p0, p1, p2, p3, 1), (p3 - p2) * 3.0f, 1e-6f));
  const float h = 1e-3f, t = 0.4f;
  // A central difference as an independent check of the formula. Subtracting two nearly equal
  // floats and dividing by 0.002 magnifies rounding, hence the wide tolerance.
  const Vector3 numeric =
      (Bezier::CubicPoint(p0, p1, p2, p3, t + h) - Bezier::CubicPoint(p0, p1, p2, p3, t - h)) / (2 * h);
  EXPECT_TRUE(Near(Bezier::CubicTangent(p0, p1, p2, p3, t), numeric, 1e-2f));
}

TEST(CurveBezier, CatmullRomPassesThroughInnerPoints) {
  const Vector3 p0{-1, 0, 0}, p1{0, 0, 0}, p2{1, 1, 0}, p3{2, 0, 3};
  // The curve runs from p1 to p2 as t goes from 0 to 1. The outer points p0 and p3 only shape the
  // slopes.
  EXPECT_TRUE(Near(Bezier::CatmullRom(p0, p1, p2, p3, 0), p1, 1e-6f));
  EXPECT_TRUE(Near(Bezier::CatmullRom(p0, p1, p2, p3, 1), p2, 1e-6f));
  // Tangent at p1 is half the chord p0 -> p2, so neighbouring segments join smoothly.
  const float h = 1e-3f;
  const Vector3 slope = (Bezier::CatmullRom(p0, p1, p2, p3, h) - Bezier::CatmullRom(p0, p1, p2, p3, 0)) / h;
  EXPECT_TRUE(Near(slope, (p2 - p0) * 0.5f, 1e-2f));
  // The next segment uses the points shifted by one and starts where the last one ended, at p2.
  // The slopes just after and just before p2 must agree, or motion along the chain would jerk at
  // each point.
  const Vector3 next = (Bezier::CatmullRom(p1, p2, p3, {4, 4, 4}, h) - p2) / h;
  const Vector3 prev = (p2 - Bezier::CatmullRom(p0, p1, p2, p3, 1 - h)) / h;
  EXPECT_TRUE(Near(next, prev, 2e-2f));
  // Evenly spaced collinear points: a straight line at even speed.
  EXPECT_TRUE(Near(Bezier::CatmullRom({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, 0.3f), Vector3{1.3f, 1.3f, 1.3f}, 1e-6f));
}

}  // namespace
}  // namespace eng
