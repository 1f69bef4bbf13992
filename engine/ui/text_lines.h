#pragma once
// Line breaking shared by text measuring (layouts) and text drawing, so a drawn text fills exactly the
// size that was measured for it.
#include <span>
#include <vector>

#include "engine/ui/text_metrics.h"

namespace eng {

/// One character of a text with the style of its run ('\r' already dropped).
struct TextChar {
  char32_t codePoint = 0;
  float fontSize = 0;
  /// Index of the run it came from.
  int run = 0;
};

/// A character where it lands on its line.
struct PlacedChar {
  char32_t codePoint = 0;
  /// Pen position from the line's start, after any kerning with the previous character.
  float x = 0;
  float fontSize = 0;
  int run = 0;
};

struct TextLine {
  /// Filled only when placements were asked for.
  std::vector<PlacedChar> chars;
  /// Without the spaces at the line's end.
  float width = 0;
  /// The largest font size on the line; an empty line takes the size in force where it stands.
  float tallest = 0;
};

/// The characters of `runs` in reading order.
std::vector<TextChar> CollectTextChars(std::span<const TextRun> runs);

/// Breaks at each '\n' and, with `wrapWidth` > 0, greedily at spaces to fit; a word wider than the width
/// breaks between characters (at least one character per line). Widths are summed character by character in
/// reading order whether or not the text wraps, so a text wrapped at its own unwrapped width stays one line.
std::vector<TextLine> BreakTextLines(const TextMetrics& metrics, std::span<const TextChar> chars, float wrapWidth,
                                     bool withPlacements);

}  // namespace eng
