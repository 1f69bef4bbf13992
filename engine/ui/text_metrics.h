#pragma once
// How wide and tall a text is. The engine-wide provider measures every UI text; tests use the fixed one,
// whose numbers are easy to work out by hand, and the game installs the FreeType one at start-up.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace eng {

/// A stretch of text with one style, as rich text splits it. Plain text is one run.
struct TextRun {
  std::string text;
  float fontSize = 14;
  /// The colour the characters are drawn in, before any canvas-group alpha.
  Color color = Color::White();
  bool bold = false;
  bool italic = false;
};

struct TextMeasure {
  /// The widest line; spaces at the end of a line do not count.
  float width = 0;
  /// The first line's height plus, for every further line, its height times the line spacing.
  float height = 0;
  /// 0 for an empty text; each '\n' starts a line, and so does every wrap.
  int lineCount = 0;
};

/// Decodes UTF-8. Each byte that does not start a well-formed sequence becomes U+FFFD, so a broken text
/// still measures one character per bad byte instead of vanishing.
std::u32string DecodeUtf8(std::string_view utf8);
/// Code points as DecodeUtf8 counts them.
std::size_t CountCodePoints(std::string_view utf8);

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  /// Horizontal advance of `codePoint` at `fontSize` pixels when it follows `previous` on the same line
  /// (0 at the start of a line), kerning included.
  virtual float Advance(char32_t previous, char32_t codePoint, float fontSize) const = 0;
  /// Height of one line at `fontSize` pixels (baseline to baseline).
  virtual float LineHeight(float fontSize) const = 0;

  /// Measures text at one size. With `wrapWidth` > 0, lines break at spaces to fit it; a word wider than
  /// the width breaks between characters (at least one character per line). '\r' is ignored.
  TextMeasure Measure(std::string_view utf8, float fontSize, float wrapWidth = 0, float lineSpacing = 1) const;
  /// The same over runs of different sizes: each line is as tall as its largest character.
  TextMeasure Measure(std::span<const TextRun> runs, float wrapWidth = 0, float lineSpacing = 1) const;

  /// The engine-wide provider; a FixedTextMetrics until one is set.
  static const TextMetrics& Current();
  /// Null puts the fixed provider back. Static resets (every test host) do the same.
  static void SetCurrent(std::shared_ptr<const TextMetrics> metrics);
};

/// Every code point advances half the font size and a line is 1.2 font sizes tall; no kerning.
class FixedTextMetrics : public TextMetrics {
 public:
  float Advance(char32_t previous, char32_t codePoint, float fontSize) const override;
  float LineHeight(float fontSize) const override;
};

}  // namespace eng
