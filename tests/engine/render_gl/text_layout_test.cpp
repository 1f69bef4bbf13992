/*
 * Checks that the text layout used for drawing agrees with the text measuring used for sizing. One
 * test runs the same runs, wrap width and line spacing through both Measure and LayOutText and
 * compares line count, widest line and height, with fixed metrics and with a real font. The other
 * places a short text in a small rectangle and checks glyph positions worked out by hand, with y
 * growing upwards.
 */
#include "engine/render/gl/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/text.h"

namespace {

using eng::Rect;
using eng::TextAnchor;
using eng::TextRun;

std::vector<TextRun> Plain(const std::string& s, float size = 10) {
  TextRun run;
  run.text = s;
  run.fontSize = size;
  return {run};
}

// The drawn lines must be the ones layouts measured, or texts overflow the boxes sized for them.
TEST(TextLayout, LinesMatchWhatTheMetricsMeasure) {
  const eng::FixedTextMetrics fixed;
  const auto font = eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates());
  const eng::TextMetrics* providers[] = {&fixed, font.get()};
  const char* texts[] = {"",
                         "Hello",
                         "Hello world, this wraps",
                         "  leading and trailing   ",
                         "a\n\nb",
                         "Supercalifragilistic",
                         "AV Ty Wa.\r\nTo the line",
                         "tab\tseparated words here"};
  const float wraps[] = {0, 15, 37, 60, 1000};
  for (const eng::TextMetrics* metrics : providers)
    for (const char* text : texts)
      for (float wrap : wraps)
        for (float spacing : {1.0f, 1.5f}) {
          SCOPED_TRACE(testing::Message() << (metrics == &fixed ? "fixed" : "font") << " '" << text << "' wrap "
                                          << wrap << " spacing " << spacing);
          std::vector<TextRun> runs = Plain(text);
          // Longer texts get a second run at size 17, so a line can mix two font sizes and a wrap
          // can fall in either run. "Hello" and "a\n\nb" stay as one run.
          if (std::string(text).size() > 6) {
            TextRun big = runs[0];
            big.text = " BIG";
            big.fontSize = 17;
            runs.push_back(big);
          }
          const eng::TextMeasure m = metrics->Measure(runs, wrap, spacing);
          const eng::TextLayout layout =
              eng::LayOutText(*metrics, runs, Rect{0, 0, 100, 100}, TextAnchor::UpperLeft, wrap, spacing, 0.8f, 0.2f);
          EXPECT_EQ(static_cast<int>(layout.lineWidths.size()), m.lineCount);
          // max_element on an empty range returns end, which must not be dereferenced, so a layout
          // without lines counts as width 0.
          const float widest =
              layout.lineWidths.empty() ? 0 : *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
          EXPECT_FLOAT_EQ(widest, m.width);
          EXPECT_FLOAT_EQ(layout.height, m.height);
        }
}

TEST(TextLayout, WrappedWordsStartTheNextLineAtTheAlignedEdge) {
  const eng::FixedTextMetrics fixed;  // 5 per character at size 10, lines 12 tall
  const Rect rect{100, 200, 20, 50};
  const auto runs = Plain("ab cd");
  // At wrap 12 "ab" takes 10, but "ab cd" would take 25, so the line breaks at the space.
  eng::TextLayout left = eng::LayOutText(fixed, runs, rect, TextAnchor::UpperLeft, 12, 1, 0.8f, 0.2f);
  ASSERT_EQ(left.lineWidths.size(), 2u);
  ASSERT_EQ(left.glyphs.size(), 4u) << "the space where the line broke is not drawn";
  EXPECT_EQ(left.glyphs[2].codePoint, U'c');
  EXPECT_FLOAT_EQ(left.glyphs[2].x, 100);
  EXPECT_FLOAT_EQ(left.glyphs[3].x, 105);
  // Line boxes of 12 from the top (250); the 10-unit font box is centred in each with its baseline 2 up.
  EXPECT_FLOAT_EQ(left.glyphs[0].baseline, 250 - 12 + 1 + 2);
  EXPECT_FLOAT_EQ(left.glyphs[2].baseline, 250 - 24 + 1 + 2);

  eng::TextLayout right = eng::LayOutText(fixed, runs, rect, TextAnchor::LowerRight, 12, 1, 0.8f, 0.2f);
  // "cd" is 10 wide, so its glyphs stand at 110 and 115 and the last one ends at 100 + 20.
  EXPECT_FLOAT_EQ(right.glyphs[3].x + 5, 120) << "right-aligned lines end at the right edge";
  EXPECT_FLOAT_EQ(right.glyphs[2].baseline, 200 + 1 + 2) << "the block sits on the bottom edge";
  // Wrap 0 turns wrapping off. The five characters take 25 in a box 20 wide, so the centred line
  // starts at 97.5 and sticks out on both sides.
  eng::TextLayout centre = eng::LayOutText(fixed, runs, rect, TextAnchor::MiddleCenter, 0, 1, 0.8f, 0.2f);
  ASSERT_EQ(centre.lineWidths.size(), 1u);
  EXPECT_FLOAT_EQ(centre.glyphs[0].x, 110 - 12.5f);
}

}  // namespace
