#include "engine/ui/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/static_reset.h"

namespace eng {

namespace {

// Length of the well-formed sequence starting at s[i], or 0 (the ranges of the Unicode standard's table of
// well-formed byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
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

struct Glyph {
  char32_t codePoint;
  float fontSize;
};

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

struct Line {
  float width = 0;
  float tallest = 0;
};

// Greedy line breaking of one paragraph (no '\n' inside). Widths are summed character by character in
// reading order whether or not the text wraps, so a text wrapped at its own unwrapped width stays one line.
class ParagraphLayout {
 public:
  ParagraphLayout(const TextMetrics& metrics, float wrapWidth, std::vector<Line>& lines)
      : metrics_(metrics), wrap_(wrapWidth > 0 && std::isfinite(wrapWidth)), wrapWidth_(wrapWidth), lines_(lines) {}

  void Run(std::span<const Glyph> p) {
    std::size_t i = 0;
    while (i < p.size()) {
      const std::size_t spaces = i;
      while (i < p.size() && IsBreakSpace(p[i].codePoint)) ++i;
      const std::size_t word = i;
      while (i < p.size() && !IsBreakSpace(p[i].codePoint)) ++i;
      if (word == i) break;  // spaces at the end of a paragraph take no room
      Place(p.subspan(spaces, i - spaces), p.subspan(word, i - word));
    }
    EndLine();
  }

 private:
  struct Trial {
    float x;
    char32_t previous;
    float tallest;
  };

  Trial Extend(Trial t, std::span<const Glyph> glyphs) const {
    for (const Glyph& g : glyphs) {
      t.x += metrics_.Advance(t.previous, g.codePoint, g.fontSize);
      t.previous = g.codePoint;
      t.tallest = std::max(t.tallest, g.fontSize);
    }
    return t;
  }
  bool Fits(const Trial& t) const { return !wrap_ || t.x <= wrapWidth_; }
  void Commit(const Trial& t) {
    current_ = t;
    empty_ = false;
  }
  void EndLine() {
    lines_.push_back({current_.x, current_.tallest});
    current_ = {};
    empty_ = true;
  }

  void Place(std::span<const Glyph> withSpaces, std::span<const Glyph> word) {
    const Trial t = Extend(current_, withSpaces);
    if (Fits(t)) return Commit(t);
    if (!empty_) EndLine();
    // A new line starts with the word itself; the spaces before it are where the line broke.
    const Trial alone = Extend(current_, word);
    if (Fits(alone)) return Commit(alone);
    for (const Glyph& g : word) {
      const Trial next = Extend(current_, {&g, 1});
      if (!empty_ && !Fits(next)) {
        EndLine();
        Commit(Extend(current_, {&g, 1}));
      } else {
        Commit(next);
      }
    }
  }

  const TextMetrics& metrics_;
  bool wrap_;
  float wrapWidth_;
  std::vector<Line>& lines_;
  Trial current_{};
  bool empty_ = true;
};

TextMeasure MeasureGlyphs(const TextMetrics& metrics, const std::vector<Glyph>& glyphs, float wrapWidth,
                          float lineSpacing) {
  TextMeasure out;
  if (glyphs.empty()) return out;
  std::vector<Line> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= glyphs.size(); ++i) {
    if (i < glyphs.size() && glyphs[i].codePoint != U'\n') continue;
    const std::size_t first = lines.size();
    ParagraphLayout(metrics, wrapWidth, lines).Run(std::span(glyphs).subspan(start, i - start));
    // A line without characters (an empty paragraph) is as tall as the size in force where it stands.
    const float sizeHere = i < glyphs.size() ? glyphs[i].fontSize : glyphs.back().fontSize;
    for (std::size_t k = first; k < lines.size(); ++k)
      if (lines[k].tallest <= 0) lines[k].tallest = sizeHere;
    start = i + 1;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    out.width = std::max(out.width, lines[k].width);
    const float h = metrics.LineHeight(lines[k].tallest);
    out.height += k == 0 ? h : h * lineSpacing;
  }
  out.lineCount = static_cast<int>(lines.size());
  return out;
}

void AppendGlyphs(std::string_view utf8, float fontSize, std::vector<Glyph>& out) {
  for (char32_t c : DecodeUtf8(utf8))
    if (c != U'\r') out.push_back({c, fontSize});
}

std::shared_ptr<const TextMetrics>& CurrentMetrics() {
  static std::shared_ptr<const TextMetrics> current;
  return current;
}
const bool kReset = StaticResets::Add([] { CurrentMetrics().reset(); });

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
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
  for (std::size_t i = 0; i < utf8.size(); ++count) i += std::max<std::size_t>(1, SequenceLength(utf8, i));
  return count;
}

TextMeasure TextMetrics::Measure(std::string_view utf8, float fontSize, float wrapWidth, float lineSpacing) const {
  std::vector<Glyph> glyphs;
  AppendGlyphs(utf8, fontSize, glyphs);
  return MeasureGlyphs(*this, glyphs, wrapWidth, lineSpacing);
}

TextMeasure TextMetrics::Measure(std::span<const TextRun> runs, float wrapWidth, float lineSpacing) const {
  std::vector<Glyph> glyphs;
  for (const TextRun& run : runs) AppendGlyphs(run.text, run.fontSize, glyphs);
  return MeasureGlyphs(*this, glyphs, wrapWidth, lineSpacing);
}

const TextMetrics& TextMetrics::Current() {
  (void)kReset;
  static const FixedTextMetrics fixed;
  const auto& current = CurrentMetrics();
  return current ? *current : fixed;
}

void TextMetrics::SetCurrent(std::shared_ptr<const TextMetrics> metrics) { CurrentMetrics() = std::move(metrics); }

float FixedTextMetrics::Advance(char32_t, char32_t, float fontSize) const { return 0.5f * fontSize; }

float FixedTextMetrics::LineHeight(float fontSize) const { return 1.2f * fontSize; }

}  // namespace eng
