#include "engine/ui/text_lines.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Greedy breaking of one paragraph (no '\n' inside). A trial extends the current line without committing,
// so a word that does not fit can start the next line instead.
class ParagraphBreaker {
 public:
  ParagraphBreaker(const TextMetrics& metrics, float wrapWidth, bool withPlacements, std::vector<TextLine>& lines)
      : metrics_(metrics),
        wrap_(wrapWidth > 0 && std::isfinite(wrapWidth)),
        wrapWidth_(wrapWidth),
        place_(withPlacements),
        lines_(lines) {}

  void Run(std::span<const TextChar> p) {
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
    float x = 0;
    char32_t previous = 0;
    float tallest = 0;
    std::size_t placed = 0;  // characters of the current line this trial keeps
  };

  // Extends `t` by `chars`, writing their placements into pending_ from t.placed on.
  Trial Extend(Trial t, std::span<const TextChar> chars) {
    if (place_) pending_.resize(t.placed);
    for (const TextChar& c : chars) {
      const float advance = metrics_.Advance(t.previous, c.codePoint, c.fontSize);
      if (place_) {
        // Advance includes the kerning with the previous character; the glyph itself starts after it.
        const float kerning = t.previous ? advance - metrics_.Advance(0, c.codePoint, c.fontSize) : 0.0f;
        pending_.push_back({c.codePoint, t.x + kerning, c.fontSize, c.run});
      }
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
    if (place_) committed_.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(t.placed));
    empty_ = false;
  }
  void EndLine() {
    TextLine line;
    line.chars = std::move(committed_);
    line.width = current_.x;
    line.tallest = current_.tallest;
    lines_.push_back(std::move(line));
    committed_.clear();
    pending_.clear();
    current_ = {};
    empty_ = true;
  }
  void Restore() {
    if (place_) pending_ = committed_;
  }

  void Place(std::span<const TextChar> withSpaces, std::span<const TextChar> word) {
    Restore();
    const Trial t = Extend(current_, withSpaces);
    if (Fits(t)) return Commit(t);
    if (!empty_) EndLine();
    // A new line starts with the word itself; the spaces before it are where the line broke.
    Restore();
    const Trial alone = Extend(current_, word);
    if (Fits(alone)) return Commit(alone);
    for (const TextChar& c : word) {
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
  bool place_;
  std::vector<TextLine>& lines_;
  Trial current_{};
  bool empty_ = true;
  std::vector<PlacedChar> committed_;
  std::vector<PlacedChar> pending_;
};

}  // namespace

std::vector<TextChar> CollectTextChars(std::span<const TextRun> runs) {
  std::vector<TextChar> chars;
  for (std::size_t r = 0; r < runs.size(); ++r)
    for (char32_t c : DecodeUtf8(runs[r].text))
      if (c != U'\r') chars.push_back({c, runs[r].fontSize, static_cast<int>(r)});
  return chars;
}

std::vector<TextLine> BreakTextLines(const TextMetrics& metrics, std::span<const TextChar> chars, float wrapWidth,
                                     bool withPlacements) {
  std::vector<TextLine> lines;
  if (chars.empty()) return lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= chars.size(); ++i) {
    if (i < chars.size() && chars[i].codePoint != U'\n') continue;
    const std::size_t first = lines.size();
    ParagraphBreaker(metrics, wrapWidth, withPlacements, lines).Run(chars.subspan(start, i - start));
    // A line without characters (an empty paragraph) is as tall as the size in force where it stands.
    const float sizeHere = i < chars.size() ? chars[i].fontSize : chars.back().fontSize;
    for (std::size_t k = first; k < lines.size(); ++k)
      if (lines[k].tallest <= 0) lines[k].tallest = sizeHere;
    start = i + 1;
  }
  return lines;
}

}  // namespace eng
