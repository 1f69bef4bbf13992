/*
 * Turns the text of a level grid into floors of symbol rows, and those into cells placed in the
 * world. ParseGrid splits the text into numbered lines, takes the headers, then collects rows
 * under the latest floor, and throws a LevelToolError with the file and line at the first problem.
 * LayOut takes the resulting Grid and gives a point to each symbol that has a kind; PointsOf then
 * picks the points of one kind. Parser and LayOut look symbols up in the same table, so a new
 * symbol has to be added there.
 */
#include "tools/level_tool/grid.h"

#include <charconv>
#include <cmath>
#include <map>

#include "engine/assets/content_error.h"
#include "engine/assets/json_io.h"
#include "engine/math/quaternion.h"
#include "tools/level_tool/level_tool_error.h"

namespace LevelTool {

namespace {

// The text is a view into the caller's buffer and lives no longer than that; numbers count from 1.
struct Line {
  int number = 0;
  std::string_view text;
};

// Also drops trailing blanks and the '\r' of Windows line ends. Leading blanks stay, so an index
// into the result is still the column in the file.
std::string_view StripComment(std::string_view text) {
  if (const auto comment = text.find("//"); comment != std::string_view::npos) text = text.substr(0, comment);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A run of blanks counts as one separator, so an empty or blank text gives no words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string SymbolList() {
  std::string out;
  for (const auto& s : kCellSymbols) {
    // Symbols with a content index are left out here and covered by the closing words about '0' to
    // '9'.
    if (s.content >= 0) continue;
    if (!out.empty()) out += ", ";
    out += std::string("'") + s.symbol + "' " + s.meaning;
  }
  return out + ", '0' to '9' a tile of that content index";
}

const CellSymbol* FindSymbol(char c) {
  for (const auto& s : kCellSymbols)
    if (s.symbol == c) return &s;
  return nullptr;
}

// The constructor only splits the text; Parse does the checking and moves the grid out, so it can
// be called once per parser.
class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : file_(file) {
    grid_.file = file;
    int number = 1;
    std::size_t start = 0;
    // With `<=` an empty text still gives one line, and a final newline gives an empty last one,
    // which Parse skips.
    while (start <= text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::size_t stop = end == std::string_view::npos ? text.size() : end;
      lines_.push_back({number++, text.substr(start, stop - start)});
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }

  Grid Parse() {
    for (const Line& line : lines_) {
      const std::string_view text = StripComment(line.text);
      const auto words = Words(text);
      // Blank and comment lines do not end a floor, and they do not count as the last line for
      // error messages.
      if (words.empty()) continue;
      lastLine_ = line.number;
      const std::string_view key = words[0];
      if (key == "floor") {
        StartFloor(line.number, words);
      } else if (IsHeader(key)) {
        // Header names are tested before rows, so a late header is reported as such and not as a
        // row with unknown characters.
        if (!grid_.floors.empty())
          Fail(line.number, "header " + Quoted(key) + " must come before the first floor");
        Header(line.number, key, words);
      } else if (!grid_.floors.empty()) {
        Row(line.number, text);
      } else {
        Fail(line.number, "unknown header " + Quoted(key) +
                              " (expected origin, pitch, shape, yaw, or a floor before the first row)");
      }
    }
    // Checked only after the loop, so a problem on a line is reported before a missing header.
    RequireHeaders();
    return std::move(grid_);
  }

 private:
  static bool IsHeader(std::string_view key) {
    return key == "origin" || key == "pitch" || key == "shape" || key == "yaw";
  }

  [[noreturn]] void Fail(int line, const std::string& problem) const { throw LevelToolError(file_, line, problem); }

  double Number(int line, std::string_view key, std::string_view word) const {
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number: "1.5x" stops early and is refused. from_chars also reads
    // "inf" and "nan", hence the isfinite test.
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
      Fail(line, Quoted(key) + " takes numbers, got " + Quoted(word));
    return value;
  }

  // The first word is the key itself and is not counted. Call this before reading words[1] or
  // words[2], which exist only if the count is right.
  void Count(int line, std::string_view key, const std::vector<std::string_view>& words, std::size_t wanted,
             const char* what) const {
    if (words.size() - 1 != wanted)
      Fail(line, Quoted(key) + " takes " + what + ", got " + std::to_string(words.size() - 1) + " value(s)");
  }

  void Header(int line, std::string_view key, const std::vector<std::string_view>& words) {
    if (const auto seen = seen_.find(std::string(key)); seen != seen_.end())
      Fail(line, Quoted(key) + " given twice (first on line " + std::to_string(seen->second) + ")");
    // The line is kept for the message about a repeated header; RequireHeaders only asks whether
    // the key is there.
    seen_[std::string(key)] = line;
    if (key == "origin") {
      Count(line, key, words, 2, "2 numbers (world x and z)");
      grid_.originX = Number(line, key, words[1]);
      grid_.originZ = Number(line, key, words[2]);
    } else if (key == "pitch") {
      Count(line, key, words, 1, "1 number");
      grid_.pitch = Number(line, key, words[1]);
      if (!(grid_.pitch > 0)) Fail(line, "\"pitch\" must be above 0");
    } else if (key == "shape") {
      Count(line, key, words, 1, "rect or hex");
      if (words[1] == "rect") {
        grid_.shape = GridShape::Rect;
      } else if (words[1] == "hex") {
        grid_.shape = GridShape::Hex;
      } else {
        Fail(line, "\"shape\" takes rect or hex, got " + Quoted(words[1]));
      }
    } else {
      // Only "yaw" is left here, since IsHeader lets no other name through. RequireHeaders does
      // not ask for it, so it may be missing.
      Count(line, key, words, 1, "1 number (degrees)");
      grid_.yaw = Number(line, key, words[1]);
    }
  }

  void StartFloor(int line, const std::vector<std::string_view>& words) {
    Count(line, "floor", words, 1, "its height (1 number)");
    GridFloor floor;
    floor.height = static_cast<float>(Number(line, "floor", words[1]));
    floor.line = line;
    grid_.floors.push_back(std::move(floor));
  }

  // Needs a floor to have been started, as the row goes to the latest one. The text is copied, so
  // the grid does not depend on the parsed buffer.
  void Row(int line, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!FindSymbol(text[i])) {
        const std::string shown = text[i] == ' ' ? "a space" : text[i] == '\t' ? "a tab" : Quoted(text.substr(i, 1));
        Fail(line, "column " + std::to_string(i + 1) + ": unknown row character " + shown + " (rows hold " +
                       SymbolList() + ")");
      }
    }
    grid_.floors.back().rows.push_back({line, std::string(text)});
  }

  void RequireHeaders() const {
    // Points at the first floor, before which the header should have stood, or without floors at
    // the last line that held something.
    const int line = grid_.floors.empty() ? lastLine_ : grid_.floors.front().line;
    for (const char* key : {"origin", "pitch", "shape"})
      if (!seen_.count(key)) Fail(line, "missing header " + Quoted(key) + " (it must come before the first floor)");
  }

  const std::string& file_;
  std::vector<Line> lines_;
  std::map<std::string, int> seen_;
  int lastLine_ = 1;
  Grid grid_;
};

}  // namespace

Grid ParseGrid(std::string_view text, const std::string& file) { return Parser(text, file).Parse(); }

Grid ReadGridFile(const std::filesystem::path& path, const std::string& displayName) {
  std::string text;
  try {
    text = eng::ReadTextFile(path, displayName);
  } catch (const eng::ContentError& e) {
    throw LevelToolError(displayName, 0, e.Problem());
  }
  return ParseGrid(text, displayName);
}

std::vector<GridCell> LayOut(const Grid& grid) {
  // Positions are worked out in double and rounded once, so a long course does not gather rounding.
  const double rowPitch = grid.shape == GridShape::Hex ? grid.pitch * std::sqrt(3.0) / 2.0 : grid.pitch;
  // The yaw turns each tile in place; the positions below do not use it.
  const eng::Quaternion rotation =
      grid.yaw == 0 ? eng::Quaternion::Identity() : eng::Quaternion::Euler(0, static_cast<float>(grid.yaw), 0);
  std::vector<GridCell> cells;
  for (std::size_t f = 0; f < grid.floors.size(); ++f) {
    const GridFloor& floor = grid.floors[f];
    const std::size_t rows = floor.rows.size();
    for (std::size_t row = 0; row < rows; ++row) {
      // Rows are stored from the top of the text down but laid out from the bottom up: with three
      // rows, row 0 reads rows[2], so z grows towards the top of the text.
      const std::string& symbols = floor.rows[rows - 1 - row].cells;
      // Odd rows of a hex grid, counted from the bottom, move half a pitch along x to sit between
      // their neighbours.
      const double shift = grid.shape == GridShape::Hex && row % 2 == 1 ? 0.5 : 0.0;
      for (std::size_t column = 0; column < symbols.size(); ++column) {
        const CellSymbol* symbol = FindSymbol(symbols[column]);
        // A symbol without a kind makes no cell but still takes up its column, so the cells after
        // it keep their place.
        if (!symbol || !symbol->kind) continue;
        GridCell cell;
        cell.kind = *symbol->kind;
        cell.floor = static_cast<int>(f);
        cell.row = static_cast<int>(row);
        cell.column = static_cast<int>(column);
        cell.contentIndex = symbol->content;
        cell.line = floor.rows[rows - 1 - row].line;
        // With origin x 10 and pitch 2, column 3 of a shifted row lies at 10 + 3.5 * 2 = 17.
        const double x = grid.originX + (static_cast<double>(column) + shift) * grid.pitch;
        const double z = grid.originZ + static_cast<double>(row) * rowPitch;
        const eng::Vector3 position{static_cast<float>(x), floor.height, static_cast<float>(z)};
        // Numbers that are finite as doubles can still be too large for a float, and this shows
        // only after the conversion.
        if (!std::isfinite(position.x) || !std::isfinite(position.z))
          throw LevelToolError(grid.file, floor.rows[rows - 1 - row].line,
                               "column " + std::to_string(column + 1) + ": the cell lies beyond the range of a float");
        cell.point = Kestrin::Utils::BasePoint(position, rotation);
        cells.push_back(cell);
      }
    }
  }
  return cells;
}

// Keeps the order of LayOut: floor by floor, bottom row first, then by column.
std::vector<Kestrin::Utils::BasePoint> PointsOf(const std::vector<GridCell>& cells, CellKind kind) {
  std::vector<Kestrin::Utils::BasePoint> points;
  for (const auto& cell : cells)
    if (cell.kind == kind) points.push_back(cell.point);
  return points;
}

}  // namespace LevelTool
