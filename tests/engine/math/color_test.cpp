/*
 * Covers colour conversion to and from HSV, hex text and 8-bit channels, then arithmetic and
 * printing. Float channels may lie outside 0 to 1 and keep such values through arithmetic, while
 * conversion to Color32 rounds and clamps them. Alpha takes part in arithmetic but has no place in
 * HSV, where the way back yields 1.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/testing/approx.h"

namespace eng {
namespace {

using eng::testing::Near;

// Hue is a fraction of a full turn, not degrees: green is 2/6 where a colour wheel says 120.
struct HsvCase {
  Color rgb;
  float h, s, v;
};

TEST(ColorHsv, KnownColoursConvertBothWays) {
  // For {0.2, 0.4, 0.3} the largest channel is green at 0.4 and the spread is 0.2, so h = (2 +
  // (0.3 - 0.2) / 0.2) / 6 = 5/12 and s = 0.2 / 0.4 = 0.5. Greys have no spread, so hue and
  // saturation are expected to be 0.
  const HsvCase cases[] = {
      {Color::Red(), 0.0f, 1, 1},
      {Color::Yellow(), 1.0f / 6, 1, 1},
      {Color::Green(), 2.0f / 6, 1, 1},
      {Color::Cyan(), 3.0f / 6, 1, 1},
      {Color::Blue(), 4.0f / 6, 1, 1},
      {Color::Magenta(), 5.0f / 6, 1, 1},
      {{1, 0.5f, 0}, 1.0f / 12, 1, 1},       // orange
      {{1, 0, 0.5f}, 11.0f / 12, 1, 1},      // red side of magenta: hue wraps below 1
      {{0.2f, 0.4f, 0.3f}, 5.0f / 12, 0.5f, 0.4f},
      {Color::White(), 0, 0, 1},
      {Color::Black(), 0, 0, 0},
      {Color::Gray(), 0, 0, 0.5f},
      {{2, 1, 0}, 1.0f / 12, 1, 2},          // HDR: value above 1 is kept
      {{0.1f, 0.1f, 0.1f}, 0, 0, 0.1f},
  };
  for (const HsvCase& c : cases) {
    SCOPED_TRACE(eng::testing::Precise(c.rgb));
    // Starts at -1, which no expected result uses, so an output that is left unwritten fails.
    float h = -1, s = -1, v = -1;
    RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, 1.0f);
    EXPECT_TRUE(Near(HSVToRGB(h, s, v), Color{c.rgb.r, c.rgb.g, c.rgb.b, 1}, 1e-5f));
  }
}

TEST(ColorHsv, RoundTripsAcrossTheWheel) {
  // Steps of 1/37 meet the boundaries between the six hue sectors only at 0, so the other samples
  // fall inside sectors. Saturation starts at 0.1 because at 0 the hue is lost and could not be
  // recovered.
  for (float h = 0; h < 1; h += 1.0f / 37) {
    for (float s : {0.1f, 0.5f, 1.0f}) {
      for (float v : {0.25f, 1.0f}) {
        const Color c = HSVToRGB(h, s, v);
        float h2, s2, v2;
        RGBToHSV(c, h2, s2, v2);
        // Compares colours, not hues: a hue just below 1 and one at 0 look almost the same but
        // differ by nearly 1 as numbers.
        ASSERT_TRUE(Near(HSVToRGB(h2, s2, v2), c, 1e-5f)) << h << " " << s << " " << v;
        ASSERT_NEAR(s2, s, 1e-5f);
        ASSERT_NEAR(v2, v, 1e-6f);
      }
    }
  }
}

TEST(ColorHsv, HueWrapsAndHdrFlagClamps) {
  EXPECT_TRUE(Near(HSVToRGB(1.0f, 1, 1), Color::Red()));
  // Hue is taken modulo 1: -1/3 becomes 2/3, which is blue, and 1.5 below becomes 0.5, which is
  // cyan.
  EXPECT_TRUE(Near(HSVToRGB(-1.0f / 3, 1, 1), Color::Blue()));
  EXPECT_TRUE(Near(HSVToRGB(1.5f, 1, 1), Color::Cyan()));
  EXPECT_TRUE(Near(HSVToRGB(0, 1, 2, true), Color{2, 0, 0, 1}));
  EXPECT_TRUE(Near(HSVToRGB(0, 1, 2, false), Color{1, 0, 0, 1}));
  EXPECT_TRUE(Near(HSVToRGB(0.3f, 0, 0.6f), Color{0.6f, 0.6f, 0.6f, 1}));
}

TEST(ColorHex, FormatsAndParses) {
  EXPECT_EQ(ToHex(Color::Red()), "FF0000FF");
  // 0.5 * 255 = 127.5 rounds up to 128, hex 80.
  EXPECT_EQ(ToHex(Color{0, 0.5f, 1, 0}), "0080FF00");
  EXPECT_EQ(ToHex(Color{0.2f, 0.4f, 0.6f, 1}, false), "336699");

  struct Case {
    const char* text;
    Color32 expected;
  };
  const Case cases[] = {
      {"FF8000", {255, 128, 0, 255}},
      {"#ff8000", {255, 128, 0, 255}},
      {"12345678", {0x12, 0x34, 0x56, 0x78}},
      {"#aBcDeF00", {0xAB, 0xCD, 0xEF, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with alpha 0, so the six-digit cases prove that parsing sets alpha to 255 when the
    // text has none.
    Color out = Color::Clear();
    ASSERT_TRUE(FromHex(c.text, out));
    EXPECT_EQ(ToColor32(out), c.expected);
  }
  for (Color c : {Color{0.1f, 0.2f, 0.3f, 0.4f}, Color::Magenta(), Color::Clear()}) {
    Color back;
    ASSERT_TRUE(FromHex(ToHex(c), back));
    // Rounding to a byte moves a channel by at most half a step. 0.1 comes close to that: 25.5
    // becomes 26, which reads back as about 0.10196.
    EXPECT_TRUE(Near(back, c, 0.5f / 255));
  }
}

TEST(ColorHex, RejectsMalformedTextAndLeavesOutputAlone) {
  const char* bad[] = {"",        "#",        "12345",     "1234567",   "123456789", "GG0000", "#12 456",
                       " 123456", "123456 ", "##123456", "0x123456", "12345-",    "#ffff",    "123456789A"};
  for (const char* text : bad) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    // Four distinct values, so a parser that stores some channels before it meets a bad character,
    // as in "12345-", is caught.
    Color out{0.25f, 0.5f, 0.75f, 0.125f};
    EXPECT_FALSE(FromHex(text, out));
    EXPECT_EQ(out, (Color{0.25f, 0.5f, 0.75f, 0.125f}));
  }
}

TEST(ColorConversion, Color32RoundsAndClamps) {
  EXPECT_EQ(ToColor32(Color{0.5f, 1.2f, -0.1f, 1}), (Color32{128, 255, 0, 255}));
  EXPECT_EQ(ToColor32(Color{0.499f / 255, 1.501f / 255, 254.6f / 255, 0}), (Color32{0, 2, 255, 0}));
  // NaN needs its own handling before the cast, since converting NaN to an integer is undefined in
  // C++.
  EXPECT_EQ(ToColor32(Color{std::nanf(""), 0, 0, 1}).r, 0);
  // Every byte must survive the trip through float and back, otherwise repeated loading and saving
  // would drift.
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    ASSERT_EQ(ToColor32(ToColor(Color32{b, b, b, b})), (Color32{b, b, b, b}));
  }
  EXPECT_TRUE(Near(ToColor(Color32{255, 0, 51, 255}), Color{1, 0, 0.2f, 1}, 1e-6f));
}

TEST(ColorArithmetic, ComponentWiseIncludingAlpha) {
  const Color a{0.2f, 0.4f, 0.6f, 0.8f};
  const Color b{0.5f, 0.5f, 2.0f, 0.5f};
  EXPECT_TRUE(Near(a * b, Color{0.1f, 0.2f, 1.2f, 0.4f}, 1e-6f));
  EXPECT_TRUE(Near(a + b, Color{0.7f, 0.9f, 2.6f, 1.3f}, 1e-6f));
  // A tolerance of 0 demands identical results from both operand orders.
  EXPECT_TRUE(Near(2.0f * a, a * 2.0f, 0.0f));
  EXPECT_TRUE(Near(a / 2.0f, Color{0.1f, 0.2f, 0.3f, 0.4f}, 1e-6f));
  // Black has alpha 1 and Clear has alpha 0, so only alpha changes here.
  EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::Clear(), 0.5f), Color{0, 0, 0, 0.5f}));
  EXPECT_TRUE(Near(Color::Lerp(a, b, 3.0f), b, 1e-6f));
  EXPECT_TRUE(Near(Color::LerpUnclamped(Color::Black(), Color::Gray(), 2.0f), Color::White()));
  EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
  EXPECT_NEAR(Color::Green().Grayscale(), 0.587f, 1e-6f);
  // Alpha is left out of the maximum: 9 is larger but 3 is returned.
  EXPECT_EQ((Color{0.1f, 3.0f, 0.2f, 9.0f}).MaxColorComponent(), 3.0f);
  EXPECT_EQ((Color{0.1f, 0.2f, 0.3f}).a, 1.0f);
}

TEST(ColorText, PrintsFixedDecimals) {
  std::ostringstream os;
  os << Color{1, 0.5f, 0, 1} << ' ' << Color32{255, 128, 0, 7};
  EXPECT_EQ(os.str(), "RGBA(1.000, 0.500, 0.000, 1.000) RGBA(255, 128, 0, 7)");
}

}  // namespace
}  // namespace eng
