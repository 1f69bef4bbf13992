/*
 * Checks the scalar helpers mostly through tables of inputs and expected results, with weight on
 * the places where a simple formula goes wrong: negative wraps, ties, equal bounds, zero time
 * steps and values just outside a function's domain. Exact comparison is used where a result must
 * be the target or bound itself, and a tolerance where rounding is expected. The SmoothDamp tests
 * also feed a velocity from one call into the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/approx.h"

namespace eng {
namespace {

// The meaning of a and b depends on the table: start and target for angles, value and length for
// wrapping.
struct BinaryCase {
  float a, b, expected;
};

TEST(MathfAngles, DeltaAngleWrapsToShortestTurn) {
  // From 350 to 10 the plain difference is -340, and adding a full turn gives the shorter 20. A
  // half turn is equally long both ways and is expected as +180.
  const BinaryCase cases[] = {
      {0, 190, -170}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},   {720, 0, 0},
      {-170, 170, -20}, {90, -270, 0}, {0, -181, 179}, {1080, 45, 45}, {45, 45, 0},
  };
  for (const BinaryCase& c : cases) {
    const float d = Mathf::DeltaAngle(c.a, c.b);
    EXPECT_NEAR(d, c.expected, 1e-4f) << c.a << " -> " << c.b;
    EXPECT_GE(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
}

TEST(MathfAngles, LerpAndMoveTowardsAngleGoTheShortWay) {
  // Halfway from 350 to 10 may be written as 0 or 360, so the result is compared as an angle and
  // not as a number.
  EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(350, 10, 0.5f), 0), 0.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
  // With t clamped to 1 the result is 10 - 20 = -10, not 350: LerpAngle adds the short turn to the
  // start and does not wrap the sum.
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);  // t clamped
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  // The remaining turn of 20 is within the step of 30, so the target itself is returned, exactly
  // and in its own form.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

TEST(MathfWrap, RepeatAndPingPongHandleNegatives) {
  // The result takes the sign of the length, unlike std::fmod: Repeat(-4, 3) is -4 + 6 = 2, where
  // fmod gives -1.
  const BinaryCase repeat[] = {{5, 3, 2},     {-1, 3, 2},     {-3, 3, 0}, {-4, 3, 2},
                               {7.5f, 2.5f, 0}, {0.25f, 1, 0.25f}, {-0.25f, 1, 0.75f}};
  for (const BinaryCase& c : repeat) {
    const float r = Mathf::Repeat(c.a, c.b);
    EXPECT_NEAR(r, c.expected, 1e-5f) << "Repeat(" << c.a << ", " << c.b << ")";
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, c.b);
  }
  // The pattern repeats every 2 * length. With length 2, a value of 3 is one past the turn and
  // comes back to 1, and -1 lands on the same spot as 3.
  const BinaryCase pingPong[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {-1, 2, 1}, {5.5f, 2, 1.5f}};
  for (const BinaryCase& c : pingPong) {
    EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << "PingPong(" << c.a << ", " << c.b << ")";
  }
}

TEST(MathfRounding, RoundToIntGoesHalfToEven) {
  struct Case {
    float in;
    int expected;
  };
  // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. The entry 0.49999997 rules out
  // floor(x + 0.5): in float that sum rounds up to 1.
  const Case cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},  {-0.5f, 0}, {-1.5f, -2},
                        {-2.5f, -2}, {2.4f, 2},  {2.6f, 3},   {-2.6f, -3}, {0.0f, 0}, {1e6f + 0.5f, 1000000},
                        {0.49999997f, 0}, {-3.0f, -3}};
  for (const Case& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << c.in;
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
}

TEST(MathfInterpolation, ClampsWhereDocumented) {
  EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20.0f);
  EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25.0f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  // The bounds may be reversed: (12 - 20) / (10 - 20) = 0.8. Equal bounds, on the next line, would
  // divide by zero and give 0 instead.
  EXPECT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  // With t = 0.25, t * t * (3 - 2 * t) = 0.15625, times the range of 10.
  EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-6f);
  EXPECT_EQ(Mathf::SmoothStep(2, 4, 7), 4.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-2.0f, -1.0f, 1.0f), -1.0f);
}

TEST(MathfMisc, SignApproximatelyAndSafeAcos) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  // Near zero a purely relative tolerance would shrink to nothing, so an absolute one has to apply
  // as well.
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative at large magnitudes
  EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 4.0f));
  // Rounding in a dot product can give a value just above 1, where std::acos returns NaN, so the
  // input has to be clamped to -1 to 1 first.
  EXPECT_FALSE(std::isnan(Mathf::Acos(1.0000001f)));
  EXPECT_NEAR(Mathf::Acos(-1.5f), Mathf::PI, 1e-6f);
  EXPECT_NEAR(Mathf::Deg2Rad * 180.0f, Mathf::PI, 1e-7f);
  EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.0f, 1e-4f);
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershoot) {
  for (float target : {10.0f, -3.0f}) {
    float value = 0, velocity = 0;
    const float dt = 1.0f / 60;
    // 240 steps of 1/60 are 4 seconds, over thirteen times the smoothing time of 0.3.
    for (int i = 0; i < 240; ++i) {
      const float before = value;
      // velocity is both read and updated by the call, so the same variable must be kept from
      // frame to frame.
      value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, dt);
      ASSERT_FALSE(std::isnan(value));
      // Moves toward the target every step and never crosses it.
      if (target > 0) {
        ASSERT_GE(value, before);
        ASSERT_LE(value, target);
      } else {
        ASSERT_LE(value, before);
        ASSERT_GE(value, target);
      }
    }
    EXPECT_NEAR(value, target, 0.01f);
  }
}

TEST(MathfSmoothDamp, RespectsMaxSpeedAndOddTimeSteps) {
  float value = 0, velocity = 0;
  for (int i = 0; i < 10; ++i) {
    const float before = value;
    value = Mathf::SmoothDamp(value, 1000, velocity, 0.1f, 5.0f, 0.1f);
    // At speed 5 a step of 0.1 seconds may cover at most 0.5, although the target is 1000 away.
    EXPECT_LE(value - before, 5.0f * 0.1f + 1e-4f);
  }
  // A huge step gets there without jumping past.
  velocity = 0;
  value = Mathf::SmoothDamp(0, 2, velocity, 0.1f, Mathf::Infinity, 10.0f);
  EXPECT_NEAR(value, 2.0f, 1e-3f);
  EXPECT_LE(value, 2.0f);
  // Momentum that would carry past the target is stopped at it.
  velocity = 100;
  value = Mathf::SmoothDamp(0, 2, velocity, 0.1f, Mathf::Infinity, 0.1f);
  // Exact on purpose: an overshoot is replaced by the target itself, and velocity is cleared so
  // that the old momentum cannot carry the next step past it.
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(velocity, 0.0f);
  // No time passed: nothing moves and nothing turns into NaN.
  velocity = 3;
  EXPECT_EQ(Mathf::SmoothDamp(1, 1, velocity, 0.2f, Mathf::Infinity, 0.0f), 1.0f);
  // With a time step of 0 the incoming velocity must be kept; working it out as distance over time
  // would be 0 / 0.
  EXPECT_EQ(velocity, 3.0f);
  velocity = 0;
  // A smoothing time of 0 must not reach a division unguarded, so this asks for a finite result
  // while already at the target.
  EXPECT_EQ(Mathf::SmoothDamp(4, 4, velocity, 0.0f, Mathf::Infinity, 0.016f), 4.0f);
  EXPECT_FALSE(std::isnan(velocity));
}

}  // namespace
}  // namespace eng
