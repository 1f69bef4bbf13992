#include "engine/render/gl/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text.h"

namespace eng {
namespace {

struct Char {
  char32_t codePoint;
  float fontSize;
  int run;
};

struct Line {
  std::vector<LaidOutGlyph> glyphs;  // x filled, baseline later
  float width = 0;
  float tallest = 0;
};

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// The same greedy breaking as TextMetrics::Measure, keeping where each character lands. Any change to the
// rules there must be made here too; the layout tests compare the two.
class ParagraphBreaker {
 public:
  ParagraphBreaker(const TextMetrics& metrics, float wrapWidth, std::vector<Line>& lines)
      : metrics_(metrics), wrap_(wrapWidth > 0 && std::isfinite(wrapWidth)), wrapWidth_(wrapWidth), lines_(lines) {}

  void Run(std::span<const Char> p) {
    std::size_t i = 0;
    while (i < p.size()) {
      const std::size_t spaces = i;
      while (i < p.size() && IsBreakSpace(p[i].codePoint)) ++i;
      const std::size_t word = i;
      while (i < p.size() && !IsBreakSpace(p[i].codePoint)) ++i;
      if (word == i) break;
      Place(p.subspan(spaces, i - spaces), p.subspan(word, i - word));
    }
    EndLine();
  }

 private:
  struct Trial {
    float x = 0;
    char32_t previous = 0;
    float tallest = 0;
    std::size_t placed = 0;  // glyphs of the current line this trial keeps
  };

  // Extends `t` by `chars`, writing their positions into pending_ from t.placed on.
  Trial Extend(Trial t, std::span<const Char> chars) {
    pending_.resize(t.placed);
    for (const Char& c : chars) {
      const float advance = metrics_.Advance(t.previous, c.codePoint, c.fontSize);
      // Advance includes the kerning with the previous character; the glyph itself starts after it.
      const float kerning = t.previous ? advance - metrics_.Advance(0, c.codePoint, c.fontSize) : 0.0f;
      pending_.push_back({c.codePoint, t.x + kerning, 0, c.fontSize, c.run});
      t.x += advance;
      t.previous = c.codePoint;
      t.tallest = std::max(t.tallest, c.fontSize);
    }
    t.placed = pending_.size();
    return t;
  }
  bool Fits(const Trial& t) const { return !wrap_ || t.x <= wrapWidth_; }
  void Commit(const Trial& t) {
    current_ = t;
    committed_.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(t.placed));
    empty_ = false;
  }
  void EndLine() {
    Line line;
    line.glyphs = std::move(committed_);
    line.width = current_.x;
    line.tallest = current_.tallest;
    lines_.push_back(std::move(line));
    committed_.clear();
    pending_.clear();
    current_ = {};
    empty_ = true;
  }
  void Restore() { pending_ = committed_; }

  void Place(std::span<const Char> withSpaces, std::span<const Char> word) {
    Restore();
    const Trial t = Extend(current_, withSpaces);
    if (Fits(t)) return Commit(t);
    if (!empty_) EndLine();
    Restore();
    const Trial alone = Extend(current_, word);
    if (Fits(alone)) return Commit(alone);
    for (const Char& c : word) {
      Restore();
      const Trial next = Extend(current_, {&c, 1});
      if (!empty_ && !Fits(next)) {
        EndLine();
        Commit(Extend(current_, {&c, 1}));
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
  std::vector<LaidOutGlyph> committed_;
  std::vector<LaidOutGlyph> pending_;
};

}  // namespace

TextLayout LayOutText(const TextMetrics& metrics, std::span<const TextRun> runs, Rect rect, TextAnchor alignment,
                      float wrapWidth, float lineSpacing, float ascent, float descent) {
  TextLayout out;
  std::vector<Char> chars;
  for (std::size_t r = 0; r < runs.size(); ++r)
    for (char32_t c : DecodeUtf8(runs[r].text))
      if (c != U'\r') chars.push_back({c, runs[r].fontSize, static_cast<int>(r)});
  if (chars.empty()) return out;

  std::vector<Line> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= chars.size(); ++i) {
    if (i < chars.size() && chars[i].codePoint != U'\n') continue;
    const std::size_t first = lines.size();
    ParagraphBreaker(metrics, wrapWidth, lines).Run(std::span(chars).subspan(start, i - start));
    const float sizeHere = i < chars.size() ? chars[i].fontSize : chars.back().fontSize;
    for (std::size_t k = first; k < lines.size(); ++k)
      if (lines[k].tallest <= 0) lines[k].tallest = sizeHere;
    start = i + 1;
  }

  std::vector<float> heights(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    heights[k] = metrics.LineHeight(lines[k].tallest);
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
    Line& line = lines[k];
    bottom -= k == 0 ? heights[k] : heights[k] * lineSpacing;
    const float size = line.tallest;
    const float baseline = bottom + (heights[k] - (ascent + descent) * size) * 0.5f + descent * size;
    float left = rect.xMin();
    if (column == 1) left = rect.center().x - line.width * 0.5f;
    if (column == 2) left = rect.xMax() - line.width;
    for (LaidOutGlyph& g : line.glyphs) {
      g.x += left;
      g.baseline = baseline;
      out.glyphs.push_back(g);
    }
    out.lineWidths.push_back(line.width);
  }
  return out;
}

}  // namespace eng
