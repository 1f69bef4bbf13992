/*
 * Checks text measuring from the bottom up. UTF-8 bytes are first decoded to code points, and the
 * fixed metrics then turn those into widths, wrapped lines and heights that can be worked out by
 * hand. Later tests swap the engine-wide provider and measure with a real font, where only
 * relations between results are checked because the exact widths depend on the font. The last test
 * covers the error raised when no font file can be opened.
 */
#include "engine/ui/text_metrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ui/freetype_text_metrics.h"
#include "tests/engine/ui/ui_test_helpers.h"

namespace {

using eng::FixedTextMetrics;
using eng::TextMeasure;
using ui_test::Near;

// Malformed input never shortens the result silently: in these cases each rejected byte becomes
// one U+FFFD, so the three bytes of an encoded surrogate give three marks.
TEST(TextMetricsTest, Utf8IsCountedByCodePoint) {
  struct Case {
    const char* what;
    std::string text;
    // Serves both checks, since its size is also the count expected from CountCodePoints.
    std::u32string decoded;
  };
  // The stray byte literal is split in two because a hex escape takes in every hex digit after it,
  // so an unsplit "\xFFb" would be read as a single escape.
  const Case cases[] = {
      {"ascii", "Go!", U"Go!"},
      {"two-byte", "h\xC3\xA9llo", U"h\u00E9llo"},
      {"three-byte", "\xE6\x97\xA5\xE6\x9C\xAC", U"\u65E5\u672C"},
      {"four-byte", "\xF0\x9F\x8F\x81go", U"\U0001F3C1go"},
      {"a stray byte", "a\xFF" "b", U"a\uFFFDb"},
      {"a cut-off sequence is one mark per byte", "\xE2\x82", U"\uFFFD\uFFFD"},
      {"overlong forms are not characters", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogates are not characters", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(eng::DecodeUtf8(c.text), c.decoded);
    EXPECT_EQ(eng::CountCodePoints(c.text), c.decoded.size());
  }
}

TEST(TextMetricsTest, FixedMetricsMeasureWrapAndSpaceLines) {
  struct Case {
    const char* text;
    // A wrap of 0 means no width limit: "abcd" at size 20 stays on one line, 40 wide.
    float fontSize, wrap, spacing;
    // Filled in the order width, height, line count. Empty text has no line at all, while "ab\n"
    // has two.
    TextMeasure expected;
  };
  // Each code point is half the font size wide; a line is 1.2 font sizes tall.
  const Case cases[] = {
      {"", 10, 0, 1, {0, 0, 0}},
      {"abcd", 20, 0, 1, {40, 24, 1}},
      {"h\xC3\xA9llo", 10, 0, 1, {25, 12, 1}},           // 6 bytes, 5 characters
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 10, 0, 1, {15, 12, 1}},  // 9 bytes, 3 characters
      {"ab\ncde", 10, 0, 1, {15, 24, 2}},
      {"ab\n", 10, 0, 1, {10, 24, 2}},                   // a closing newline opens an empty line
      {"ab\r\ncd", 10, 0, 1, {10, 24, 2}},
      {"ab   ", 10, 0, 1, {10, 12, 1}},                  // trailing spaces take no room
      {"  ab", 10, 0, 1, {20, 12, 1}},                   // leading ones do
      {"aa bb cc", 10, 25, 1, {25, 24, 2}},              // "aa bb" is exactly 25
      {"aa bb cc", 10, 24, 1, {10, 36, 3}},
      {"abcdefgh", 10, 20, 1, {20, 24, 2}},              // a long word breaks between characters
      {"a bcdefgh", 10, 20, 1, {20, 36, 3}},
      {"x\ny\nz", 10, 0, 1.5f, {5, 12 + 18 + 18, 3}},    // spacing stretches the distance between lines
  };
  const FixedTextMetrics metrics;
  for (const auto& c : cases) {
    // The wrap is part of the trace because "aa bb cc" appears twice: at 25 it takes two lines, at
    // 24 "aa bb" no longer fits and it takes three.
    SCOPED_TRACE(std::string(c.text) + " wrap " + std::to_string(c.wrap));
    const TextMeasure m = metrics.Measure(c.text, c.fontSize, c.wrap, c.spacing);
    EXPECT_TRUE(Near(m.width, c.expected.width, 1e-4f));
    EXPECT_TRUE(Near(m.height, c.expected.height, 1e-4f));
    EXPECT_EQ(m.lineCount, c.expected.lineCount);
  }
}

TEST(TextMetricsTest, RunsOfDifferentSizesMakeTallerLines) {
  const FixedTextMetrics metrics;
  // The line break sits inside the third run, so "ab" and "C" share the first line: two characters
  // of 5 and one of 10 make it 20 wide, and 20 * 1.2 makes it 24 tall.
  const eng::TextRun runs[] = {{"ab", 10}, {"C", 20}, {"\nd", 10}};
  const TextMeasure m = metrics.Measure(runs);
  EXPECT_TRUE(Near(m.width, 5 + 5 + 10));
  EXPECT_TRUE(Near(m.height, 24 + 12));  // the first line is as tall as its 20-pixel character
  EXPECT_EQ(m.lineCount, 2);
}

TEST(TextMetricsTest, TheEngineWideProviderIsFixedUntilSet) {
  eng::TestHost host;  // a fresh run: whatever an earlier test installed is gone
  // Overriding Advance alone is enough to change Measure: a character is now a full font size
  // wide, so "ab" at 10 goes from 2 * 5 to 2 * 10.
  struct Wide : FixedTextMetrics {
    float Advance(char32_t, char32_t, float fontSize) const override { return fontSize; }
  };
  EXPECT_TRUE(Near(eng::TextMetrics::Current().Measure("ab", 10).width, 10));
  eng::TextMetrics::SetCurrent(std::make_shared<Wide>());
  EXPECT_TRUE(Near(eng::TextMetrics::Current().Measure("ab", 10).width, 20));
  // Null puts the fixed metrics back, so "ab" measures 10 again.
  eng::TextMetrics::SetCurrent(nullptr);
  EXPECT_TRUE(Near(eng::TextMetrics::Current().Measure("ab", 10).width, 10));
}

TEST(TextMetricsTest, FreeTypeMeasuresWithTheFontsOwnAdvances) {
  // Declared outside the try block so that the opened font is still there for the checks after it.
  std::unique_ptr<eng::FreeTypeTextMetrics> font;
  try {
    // Throws std::runtime_error when none of the candidates opens, which skips the test on such a
    // machine instead of failing it.
    font = eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates());
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "DejaVu Sans is not installed here: " << e.what();
  }
  const float hello = font->Measure("Hello", 32).width;
  EXPECT_GT(hello, 0);
  EXPECT_GT(font->Measure("Hello world", 32).width, hello);
  EXPECT_GT(font->Measure("WWWW", 32).width, font->Measure("iiii", 32).width);  // proportional, not fixed
  EXPECT_TRUE(Near(font->Measure("Hello", 64).width, 2 * hello, 1e-3f));         // unhinted: linear in size
  EXPECT_GT(font->LineHeight(32), 32);
  // The limit of one and a half times "Hello" holds either word alone but not both, so the break
  // falls at the space.
  EXPECT_EQ(font->Measure("Hello world", 32, hello * 1.5f).lineCount, 2);
}

TEST(TextMetricsTest, AMissingFontNamesEveryPathTried) {
  try {
    eng::FreeTypeTextMetrics::OpenFirst({"/nowhere/a.ttf", "/nowhere/b.ttf"});
    ADD_FAILURE() << "opened a font that does not exist";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("/nowhere/a.ttf"), std::string::npos) << message;
    EXPECT_NE(message.find("/nowhere/b.ttf"), std::string::npos) << message;
  }
}

}  // namespace
