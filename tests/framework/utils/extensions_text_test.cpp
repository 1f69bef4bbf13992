/*
 * Pins down the text and colour helpers of Extensions: writing vectors, shortening text, replacing
 * the last match, and reading or changing hue, saturation and brightness. The text cases come
 * mostly from tables, while changed colours are checked by reading a component back or comparing
 * channels. None of it needs an engine or a fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/color.h"
#include "framework/utils/extensions.h"

namespace {

TEST(ExtensionsText, VectorTexts) {
  // Float vectors are separated by semicolons and integer vectors by commas, and whole floats are
  // written without decimals.
  EXPECT_EQ(Extensions::ToKestrinString(eng::Vector2{1.5f, -2}), "(1.5; -2)");
  EXPECT_EQ(Extensions::ToKestrinString(eng::Vector3{1, 2.25f, -0.1f}), "(1; 2.25; -0.1)");
  EXPECT_EQ(Extensions::ToKestrinString(eng::Vector2Int{1, -2}), "(1, -2)");
}

struct CutCase {
  const char* source;
  int length;
  const char* expected;
};

TEST(ExtensionsText, AbbreviationCutsToLengthMinusThreePlusDots) {
  // A text stays whole only if it has at most length - 3 characters: "abcdef" has 6, more than 8 -
  // 3 = 5, so it is cut. With length 3 nothing but the dots remains.
  const CutCase cases[] = {
      {"abcdef", 8, "abcde..."},  // cut although the whole text would have fitted
      {"abcde", 8, "abcde"},
      {"abcdefghij", 8, "abcde..."},
      {"abc", 3, "..."},
      {"", 3, ""},
      {"ab", 4, "a..."},
      {"a", 4, "a"},
      // Counted in code points: a cut never splits one.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9..."},
      {"\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Extensions::GetAbbreviation(c.source, c.length), c.expected) << c.source;
  // Below 3 the dots themselves would not fit. The length is checked even for an empty text, which
  // would need no cut.
  EXPECT_THROW(Extensions::GetAbbreviation("abc", 2), std::invalid_argument);
  EXPECT_THROW(Extensions::GetAbbreviation("", -1), std::invalid_argument);
}

TEST(ExtensionsText, ReplaceLastOccurrence) {
  // Matches may overlap: the last "aa" in "aaa" starts at index 1, which gives "ab". An empty
  // search text leaves the source as it is.
  const struct {
    const char* source;
    const char* find;
    const char* replace;
    const char* expected;
  } cases[] = {
      {"a-b-c", "-", "+", "a-b+c"}, {"abc", "x", "y", "abc"},       {"abab", "ab", "", "ab"},
      {"aaa", "aa", "b", "ab"},     {"abc", "", "zz", "abc"},       {"", "a", "b", ""},
      {"level_1_1", "_1", "_two", "level_1_two"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Extensions::ReplaceLastOccurrence(c.source, c.find, c.replace), c.expected) << c.source;
}

TEST(ExtensionsHsv, ReadsComponents) {
  const eng::Color green{0, 0.5f, 0, 1};
  EXPECT_NEAR(Extensions::GetHue01(green), 1.0f / 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Extensions::GetSaturation1(green), 1.0f);
  EXPECT_FLOAT_EQ(Extensions::GetBrightness01(green), 0.5f);
}

TEST(ExtensionsHsv, IncreasesClampInsteadOfWrappingAndDropAlpha) {
  const eng::Color c = eng::HSVToRGB(0.9f, 1.0f, 1.0f);
  const eng::Color faded{c.r, c.g, c.b, 0.3f};
  const eng::Color result = Extensions::IncreaseHue01(faded, 0.2f);
  EXPECT_TRUE(eng::Approx(eng::Vector4{result.r, result.g, result.b, result.a},
                          eng::Vector4{1, 0, 0, 1}, 1e-5f));  // hue 1.0 is red again, not hue 0.1
  // This is what hue 0.9 + 0.2 would give if it wrapped: an orange with green at 0.6, where the
  // clamped result has 0.
  const eng::Color wrapped = eng::HSVToRGB(0.1f, 1.0f, 1.0f);
  EXPECT_GT(std::abs(result.g - wrapped.g), 0.1f);

  const eng::Color grey{0.5f, 0.5f, 0.5f, 0.2f};
  // Grey already has saturation 0, so the decrease must stop there and not go negative. Below,
  // brightness 0.5 + 0.9 stops at 1.
  EXPECT_FLOAT_EQ(Extensions::GetSaturation1(Extensions::IncreaseSaturation01(grey, -0.5f)), 0.0f);
  EXPECT_FLOAT_EQ(Extensions::GetBrightness01(Extensions::IncreaseBrightness01(grey, 0.9f)), 1.0f);
  EXPECT_EQ(Extensions::IncreaseBrightness01(grey, 0.1f).a, 1.0f);
}

TEST(ExtensionsHsv, UpdatesReplaceOneComponentAndMayGoAboveOne) {
  const eng::Color red{1, 0, 0, 0.5f};
  EXPECT_NEAR(Extensions::GetHue01(Extensions::UpdateHue01(red, 0.5f)), 0.5f, 1e-5f);
  EXPECT_NEAR(Extensions::GetSaturation1(Extensions::UpdateSaturation01(red, 0.25f)), 0.25f, 1e-5f);
  // Unlike the increasing helpers, this one does not clamp, so a channel can exceed 1. Alpha is
  // still set to 1, whatever it was.
  const eng::Color bright = Extensions::UpdateBrightness01(red, 2.0f);
  EXPECT_FLOAT_EQ(bright.r, 2.0f);
  EXPECT_EQ(bright.a, 1.0f);
}

}  // namespace
