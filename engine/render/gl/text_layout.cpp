/*
 * Turns styled text runs into glyph positions and line widths. Runs are flattened to characters
 * and broken into lines, the line heights are summed to place the block in the rectangle, and a
 * second pass walks down the lines emitting glyphs.
 */
#include "engine/render/gl/text_layout.h"

#include "engine/ui/text.h"
#include "engine/ui/text_lines.h"

namespace eng {

TextLayout LayOutText(const TextMetrics& metrics, std::span<const TextRun> runs, Rect rect, TextAnchor alignment,
                      float wrapWidth, float lineSpacing, float ascent, float descent) {
  TextLayout out;
  const std::vector<TextChar> chars = CollectTextChars(runs);
  const std::vector<TextLine> lines = BreakTextLines(metrics, chars, wrapWidth, true);
  if (lines.empty()) return out;

  std::vector<float> heights(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    heights[k] = metrics.LineHeight(lines[k].tallest);
    // Spacing scales each line but the first: two 20-high lines at 1.5 give 20 + 30 = 50. The
    // placement loop must step down by the same amounts.
    out.height += k == 0 ? heights[k] : heights[k] * lineSpacing;
  }

  const int anchor = static_cast<int>(alignment);
  const int column = anchor % 3;  // 0 left, 1 centre, 2 right
  const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
  float top = rect.yMax();
  if (row == 1) top = rect.center().y + out.height * 0.5f;
  if (row == 2) top = rect.yMin() + out.height;

  float bottom = top;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const TextLine& line = lines[k];
    bottom -= k == 0 ? heights[k] : heights[k] * lineSpacing;
    const float size = line.tallest;
    // With height 20, size 10, ascent 0.8 and descent 0.2, the baseline is bottom + 5 + 2.
    const float baseline = bottom + (heights[k] - (ascent + descent) * size) * 0.5f + descent * size;
    float left = rect.xMin();
    if (column == 1) left = rect.center().x - line.width * 0.5f;
    if (column == 2) left = rect.xMax() - line.width;
    for (const PlacedChar& c : line.chars) out.glyphs.push_back({c.codePoint, left + c.x, baseline, c.fontSize, c.run});
    out.lineWidths.push_back(line.width);
  }
  return out;
}

}  // namespace eng
