/*
 * Decodes UTF-8 and adds up broken lines into a width, a height and a line count. Both Measure
 * overloads flatten their input to characters without '\r' and meet in MeasureChars, which leaves
 * the breaking to BreakTextLines and asks the metrics object for line heights. The engine-wide
 * provider lives in one shared pointer, and Current falls back to fixed metrics while that pointer
 * is null.
 */
#include "engine/ui/text_metrics.h"

#include <algorithm>
#include <vector>

#include "engine/core/static_reset.h"
#include "engine/ui/text_lines.h"

namespace eng {

namespace {

// Length of the well-formed sequence starting at s[i], or 0 (the ranges of the Unicode standard's table of
// well-formed byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  // Past the end this yields 0, which lies outside every continuation range below, so a sequence
  // cut off by the end of the text counts as malformed.
  const auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  const unsigned b0 = byte(0);
  if (b0 < 0x80) return 1;
  if (in(b0, 0xC2, 0xDF)) return in(byte(1), 0x80, 0xBF) ? 2 : 0;
  if (in(b0, 0xE0, 0xEF)) {
    const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
    return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(b0, 0xF0, 0xF4)) {
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

TextMeasure MeasureChars(const TextMetrics& metrics, std::span<const TextChar> chars, float wrapWidth,
                         float lineSpacing) {
  TextMeasure out;
  const std::vector<TextLine> lines = BreakTextLines(metrics, chars, wrapWidth, false);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    out.width = std::max(out.width, lines[k].width);
    const float h = metrics.LineHeight(lines[k].tallest);
    // Spacing scales each line after the first. With fixed metrics, two lines of size 10 at
    // spacing 1.5 give 12 + 12 * 1.5 = 30.
    out.height += k == 0 ? h : h * lineSpacing;
  }
  out.lineCount = static_cast<int>(lines.size());
  return out;
}

// The pointer is a function-local static, so it is constructed on first use even if another file's
// static initialiser gets here first.
std::shared_ptr<const TextMetrics>& CurrentMetrics() {
  static std::shared_ptr<const TextMetrics> current;
  return current;
}
const bool kReset = StaticResets::Add([] { CurrentMetrics().reset(); });

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  // Each step consumes at least one byte and adds one code point, so the byte count is an upper
  // bound.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t n = SequenceLength(utf8, i);
    if (n == 0) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i + k])); };
    char32_t c = 0;
    switch (n) {
      case 1: c = b(0); break;
      case 2: c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F); break;
      // For example, E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
      case 3: c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F); break;
      default: c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F); break;
    }
    out.push_back(c);
    i += n;
  }
  return out;
}

std::size_t CountCodePoints(std::string_view utf8) {
  std::size_t count = 0;
  // A malformed byte has length 0; raising it to 1 matches the single U+FFFD that DecodeUtf8 emits
  // and keeps the loop advancing.
  for (std::size_t i = 0; i < utf8.size(); ++count) i += std::max<std::size_t>(1, SequenceLength(utf8, i));
  return count;
}

TextMeasure TextMetrics::Measure(std::string_view utf8, float fontSize, float wrapWidth, float lineSpacing) const {
  std::vector<TextChar> chars;
  for (char32_t c : DecodeUtf8(utf8))
    if (c != U'\r') chars.push_back({c, fontSize, 0});
  return MeasureChars(*this, chars, wrapWidth, lineSpacing);
}

TextMeasure TextMetrics::Measure(std::span<const TextRun> runs, float wrapWidth, float lineSpacing) const {
  return MeasureChars(*this, CollectTextChars(runs), wrapWidth, lineSpacing);
}

const TextMetrics& TextMetrics::Current() {
  (void)kReset;
  static const FixedTextMetrics fixed;
  const auto& current = CurrentMetrics();
  // The reference does not share ownership: after SetCurrent or a static reset, a provider held
  // only here is gone, so fetch it anew rather than storing it.
  return current ? *current : fixed;
}

void TextMetrics::SetCurrent(std::shared_ptr<const TextMetrics> metrics) { CurrentMetrics() = std::move(metrics); }

float FixedTextMetrics::Advance(char32_t, char32_t, float fontSize) const { return 0.5f * fontSize; }

float FixedTextMetrics::LineHeight(float fontSize) const { return 1.2f * fontSize; }

}  // namespace eng
