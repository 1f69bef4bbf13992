/*
 * Checks a colour held as hue, saturation and brightness on a 0 to 1 scale, from its conversion
 * out of RGBA and back to its chained changes. Setters store what they are given, while increases
 * and decreases clamp the component they change. Every change returns the object itself, so calls
 * can be strung together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "framework/colors/hsv_color.h"

namespace {

using Kestrin::Utils::HSVColor;

constexpr float kEps = 1e-5f;

void ExpectHsv(const HSVColor& c, float h, float s, float v) {
  EXPECT_NEAR(c.GetHue01(), h, kEps);
  EXPECT_NEAR(c.GetSaturation01(), s, kEps);
  EXPECT_NEAR(c.GetBrightness01(), v, kEps);
}

void ExpectColor(eng::Color actual, eng::Color expected) {
  EXPECT_NEAR(actual.r, expected.r, kEps);
  EXPECT_NEAR(actual.g, expected.g, kEps);
  EXPECT_NEAR(actual.b, expected.b, kEps);
  EXPECT_NEAR(actual.a, expected.a, kEps);
}

TEST(HSVColorTest, ConstructionAndConversion) {
  ExpectHsv(HSVColor(), 0, 0, 0);
  ExpectHsv(HSVColor(eng::Color::Red()), 0, 1, 1);
  ExpectHsv(HSVColor(eng::Color::Green()), 1.0f / 3, 1, 1);
  // Brightness is the largest channel, 0.5. Saturation is the spread over that, (0.5 - 0.25) / 0.5
  // = 0.5, and red leading two equal channels gives hue 0.
  ExpectHsv(HSVColor(eng::Color{0.5f, 0.25f, 0.25f, 0.2f}), 0, 0.5f, 0.5f);

  HSVColor c;
  EXPECT_EQ(&c.SetColor(eng::Color::Blue()), &c);
  ExpectHsv(c, 2.0f / 3, 1, 1);

  // Alpha is not kept: the colour always comes back opaque.
  ExpectColor(HSVColor(eng::Color{1, 0, 0, 0.25f}).ToColor(), eng::Color::Red());
  ExpectColor(HSVColor(eng::Color{0.2f, 0.4f, 0.8f, 0}).ToColor(), eng::Color{0.2f, 0.4f, 0.8f, 1});
  // Brightness above 1 is not clamped on the way back.
  ExpectColor(HSVColor().SetBrightness01(2).ToColor(), eng::Color{2, 2, 2, 1});
}

TEST(HSVColorTest, SettersStoreTheValueUnclamped) {
  HSVColor c;
  EXPECT_EQ(&c.SetHue01(1.5f).SetSaturation01(-0.5f).SetBrightness01(3), &c);
  ExpectHsv(c, 1.5f, -0.5f, 3);
}

TEST(HSVColorTest, IncreasesAndDecreasesClampEachComponent) {
  using Op = std::function<HSVColor&(HSVColor&, float)>;
  // Each op first sets its own starting value and then applies the amount; read picks the one
  // component to compare.
  struct Case {
    std::string name;
    Op op;
    float amount;
    float expected;
    std::function<float(const HSVColor&)> read;
  };
  const auto hue = [](const HSVColor& c) { return c.GetHue01(); };
  const auto sat = [](const HSVColor& c) { return c.GetSaturation01(); };
  const auto bri = [](const HSVColor& c) { return c.GetBrightness01(); };
  // The lambdas spell out a reference return type. Without it they would return a copy, and the
  // identity check in the loop could not hold.
  const std::vector<Case> cases = {
      // The hue is clamped like the others, never wrapped round the circle.
      {"hue up", [](HSVColor& c, float v) -> HSVColor& { return c.SetHue01(0.9f).IncreaseHue01(v); }, 0.2f, 1, hue},
      {"hue up in range", [](HSVColor& c, float v) -> HSVColor& { return c.SetHue01(0.25f).IncreaseHue01(v); }, 0.5f, 0.75f, hue},
      {"hue down", [](HSVColor& c, float v) -> HSVColor& { return c.SetHue01(0.1f).DecreaseHue01(v); }, 0.3f, 0, hue},
      {"hue negative increase", [](HSVColor& c, float v) -> HSVColor& { return c.SetHue01(0.1f).IncreaseHue01(v); }, -0.5f, 0, hue},
      {"saturation up", [](HSVColor& c, float v) -> HSVColor& { return c.SetSaturation01(0.5f).IncreaseSaturation01(v); }, 0.75f, 1, sat},
      {"saturation down", [](HSVColor& c, float v) -> HSVColor& { return c.SetSaturation01(1).DecreaseSaturation01(v); }, 1.5f, 0, sat},
      {"saturation down in range", [](HSVColor& c, float v) -> HSVColor& { return c.SetSaturation01(0.75f).DecreaseSaturation01(v); }, 0.5f, 0.25f, sat},
      {"brightness up", [](HSVColor& c, float v) -> HSVColor& { return c.SetBrightness01(0.5f).IncreaseBrightness01(v); }, 2, 1, bri},
      {"brightness down", [](HSVColor& c, float v) -> HSVColor& { return c.SetBrightness01(0.5f).DecreaseBrightness01(v); }, 0.75f, 0, bri},
      {"brightness negative decrease", [](HSVColor& c, float v) -> HSVColor& { return c.SetBrightness01(0.5f).DecreaseBrightness01(v); }, -0.25f, 0.75f, bri},
      // A value already out of range is pulled back in by any increase or decrease, even of 0.
      {"out of range pulled in", [](HSVColor& c, float v) -> HSVColor& { return c.SetBrightness01(3).IncreaseBrightness01(v); }, 0, 1, bri},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    HSVColor c;
    HSVColor& returned = tc.op(c, tc.amount);
    EXPECT_EQ(&returned, &c);
    EXPECT_NEAR(tc.read(c), tc.expected, kEps);
  }
}

TEST(HSVColorTest, ChangesTouchOnlyTheirComponent) {
  HSVColor c(eng::Color::Red());
  // Red has saturation 1, so taking away 1.5 stops at 0 while hue and brightness stay as they
  // were.
  c.DecreaseSaturation01(1.5f);
  ExpectHsv(c, 0, 0, 1);
  c.IncreaseHue01(0.5f).DecreaseBrightness01(0.25f);
  // The hue is stored even though a colour without saturation does not show it.
  ExpectHsv(c, 0.5f, 0, 0.75f);
  // With saturation 0 all three channels equal the brightness, 1 - 0.25 = 0.75, whatever the hue.
  ExpectColor(c.ToColor(), eng::Color{0.75f, 0.75f, 0.75f, 1});
}

}  // namespace
