#pragma once
// Where each character of a UI text goes. Lines break through the same function TextMetrics::Measure uses,
// so the drawn text fills the size that layouts measured for it.
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/text_metrics.h"

namespace eng {

enum class TextAnchor;

struct LaidOutGlyph {
  char32_t codePoint = 0;
  /// Pen position on the baseline, in the text's own units (the rectangle's space).
  float x = 0;
  float baseline = 0;
  float fontSize = 0;
  /// Index into the runs the layout was made from.
  int run = 0;
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;
  /// Per line, its width without trailing spaces, as Measure counts it.
  std::vector<float> lineWidths;
  /// The block's height, as Measure counts it.
  float height = 0;
};

/// Lays `runs` out inside `rect` (y up) with the given alignment. `wrapWidth` above 0 breaks lines to fit
/// it. `ascent` and `descent` are the font's, per unit of font size; each line's baseline sits so that the
/// font's ascent-to-descent box is centred in the line's height.
TextLayout LayOutText(const TextMetrics& metrics, std::span<const TextRun> runs, Rect rect, TextAnchor alignment,
                      float wrapWidth, float lineSpacing, float ascent, float descent);

}  // namespace eng
