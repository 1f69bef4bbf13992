/*
 * Checks the easing curves that map a time from 0 to 1 to a progress value. Some tests go through
 * all eases by number for what they share: exact ends and names that parse back. Others check
 * known points, or sample a curve in small steps to see its shape: no step backwards, overshoot,
 * or changes of direction. SCOPED_TRACE names the ease in the loops over curves, since a failing
 * line alone would not tell which one it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/ease.h"

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Relies on the enumerators being numbered from 0 to kEaseCount - 1 without gaps.
Ease EaseAt(int i) { return static_cast<Ease>(i); }

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = EaseAt(i);
    SCOPED_TRACE(EaseName(e));
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    // The exact ends are guaranteed; a wrong formula still shows as a jump right next to them.
    EXPECT_NEAR(Evaluate(e, 1e-5f), 0.0f, 0.01f);
    // The tolerance leaves room for curves that are steep at an end. OutCirc at 1e-5 is already
    // about 0.0045, and InExpo starts near 2^-10, about 0.001.
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.01f);
  }
}

struct EasePoint {
  Ease ease;
  float t;
  double expected;
};

TEST(EaseTest, KnownValues) {
  // The four OutBounce times fall in its four arcs, which meet at 1/2.75, 2/2.75 and 2.5/2.75,
  // about 0.364, 0.727 and 0.909. InBounce is the mirror image, 1 - OutBounce(1 - t). InExpo at
  // 0.5 is 2^(10 * (0.5 - 1)) = 2^-5 = 1/32. OutElastic at 0.1 is 0.5 * sin(30 degrees) + 1 =
  // 1.25, already past the end value.
  const EasePoint points[] = {
      {Ease::Linear, 0.3f, 0.3},
      {Ease::InSine, 0.5f, 1.0 - std::cos(kPi / 4.0)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4.0)},
      {Ease::InQuad, 0.5f, 0.25},
      {Ease::OutQuad, 0.5f, 0.75},
      {Ease::InOutQuad, 0.25f, 0.125},
      {Ease::InCubic, 0.5f, 0.125},
      {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.75f, 0.9375},
      {Ease::InQuart, 0.5f, 0.0625},
      {Ease::OutQuart, 0.5f, 0.9375},
      {Ease::InQuint, 0.5f, 1.0 / 32.0},
      {Ease::OutQuint, 0.5f, 31.0 / 32.0},
      {Ease::InExpo, 0.5f, 1.0 / 32.0},
      {Ease::OutExpo, 0.5f, 31.0 / 32.0},
      {Ease::InCirc, 0.5f, 1.0 - std::sqrt(0.75)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
      {Ease::InBack, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
      {Ease::InOutBack, 0.25f, -0.09968184375},
      {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
      {Ease::OutBounce, 0.5f, 0.765625},
      {Ease::OutBounce, 0.8f, 0.94},
      {Ease::OutBounce, 0.95f, 0.98453125},
      {Ease::InBounce, 0.5f, 1.0 - 0.765625},
      {Ease::OutElastic, 0.1f, std::pow(2.0, -1.0) * std::sin((1.0 - 0.75) * 2.0 * kPi / 3.0) + 1.0},
      // Every symmetric in-out ease crosses the middle at the middle.
      {Ease::InOutSine, 0.5f, 0.5},
      {Ease::InOutQuart, 0.5f, 0.5},
      {Ease::InOutQuint, 0.5f, 0.5},
      {Ease::InOutExpo, 0.5f, 0.5},
      {Ease::InOutCirc, 0.5f, 0.5},
      {Ease::InOutElastic, 0.5f, 0.5},
      {Ease::InOutBack, 0.5f, 0.5},
      {Ease::InOutBounce, 0.5f, 0.5},
  };
  for (const EasePoint& p : points) {
    SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
    // Evaluate works in float and the expected values are doubles, so they agree only to within
    // rounding.
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5);
  }
}

// Covers the exponential and circular eases too. Back, elastic, bounce and flash are left out
// because they do turn back on their way.
TEST(EaseTest, PolynomialAndSineFamiliesNeverGoBackwards) {
  const Ease monotonic[] = {Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                            Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                            Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                            Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                            Ease::OutCirc,    Ease::InOutCirc};
  for (const Ease e : monotonic) {
    SCOPED_TRACE(EaseName(e));
    float previous = 0.0f;
    for (int i = 1; i <= 200; ++i) {
      const float v = Evaluate(e, static_cast<float>(i) / 200.0f);
      // The slack of 1e-6 lets float rounding pass on flat stretches, where neighbouring steps are
      // almost equal.
      ASSERT_GE(v, previous - 1e-6f) << "at step " << i;
      previous = v;
    }
  }
}

TEST(EaseTest, BackAndElasticLeaveTheUnitRangeBounceDoesNot) {
  // Resets both results on each call, so the same two variables serve all the curves. Starting
  // from 0 and 1 means they move only when a curve leaves that range.
  auto extremes = [](Ease e, float& lo, float& hi) {
    lo = 0.0f;
    hi = 1.0f;
    for (int i = 0; i <= 1000; ++i) {
      const float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  float lo = 0, hi = 0;
  extremes(Ease::OutBack, lo, hi);
  EXPECT_GT(hi, 1.05f);
  extremes(Ease::InBack, lo, hi);
  EXPECT_LT(lo, -0.05f);
  extremes(Ease::OutElastic, lo, hi);
  EXPECT_GT(hi, 1.1f);
  extremes(Ease::InElastic, lo, hi);
  EXPECT_LT(lo, -0.1f);
  extremes(Ease::OutBounce, lo, hi);
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f + 1e-6f);
}

TEST(EaseTest, FlashEasesAlternateDirection) {
  // A flash goes back down at least once on its way to 1.
  const Ease flashes[] = {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash};
  for (const Ease e : flashes) {
    SCOPED_TRACE(EaseName(e));
    int turns = 0;
    float previous = 0.0f;
    bool rising = true;
    for (int i = 1; i <= 500; ++i) {
      const float v = Evaluate(e, static_cast<float>(i) / 500.0f);
      // True when the direction changes: a fall while rising, or no fall while falling. An equal
      // value counts as rising. The values 0, 0.5, 0.3, 0.6 would give two turns, one at 0.3 and
      // one at 0.6.
      if ((v < previous) == rising) {
        rising = !rising;
        ++turns;
      }
      previous = v;
    }
    // Two turns are one way down and one way up again, the least a flash can have if it is to end
    // at 1.
    EXPECT_GE(turns, 2);
  }
}

TEST(EaseTest, NamesRoundTripExactly) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(EaseAt(i)), parsed)) << EaseName(EaseAt(i));
    EXPECT_EQ(parsed, EaseAt(i));
  }
  EXPECT_STREQ(EaseName(Ease::InSine), "InSine");
  EXPECT_STREQ(EaseName(Ease::OutBack), "OutBack");
  EXPECT_STREQ(EaseName(Ease::InOutBounce), "InOutBounce");

  // Starts from a value that none of the rejected names stands for, so a failed parse that wrote
  // to it would show. Names must match in case and in full: "outBack" and "OutBackX" are both
  // refused.
  Ease out = Ease::OutQuad;
  EXPECT_FALSE(EaseFromName("outBack", out));
  EXPECT_FALSE(EaseFromName("", out));
  EXPECT_FALSE(EaseFromName("OutBackX", out));
  EXPECT_EQ(out, Ease::OutQuad);
}

}  // namespace
}  // namespace eng
