#pragma once
// Grid drawings of tile layouts: a few header lines, then one block of rows per floor. The text format is
// described in the README ("Drawing a level layout"); in short:
//   // a comment (anything after "//" on a line)
//   origin 0 10        world x and z of the bottom row's first cell
//   pitch 2            distance between the centres of neighbouring cells of a row
//   shape hex          rect, or hex (odd rows shifted by half a pitch, rows pitch * sqrt(3) / 2 apart)
//   yaw 30             optional: every tile turned this many degrees about +y (default 0)
//   floor 0            a floor at world height 0; the rows below it are drawn as seen from above,
//   #.##               +z up the page and +x to the right, so the last row is the start of the course
//   ####             ('b' is a breakable tile: a tip-toe decoy, or a tile of a falling floor)
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utils/base_point.h"

namespace LevelTool {

enum class GridShape { Rect, Hex };

/// What a drawn cell holds; a gap is no cell at all. A breakable tile is a tip-toe decoy or a tile of a
/// falling floor, saved apart from the level's own layout.
enum class CellKind { Tile, Breakable };

/// One symbol a row may hold: its kind, or none for a gap, and for a digit the content index it gives the
/// tile (a predefined-colour layout).
struct CellSymbol {
  char symbol;
  std::optional<CellKind> kind;
  const char* meaning;
  int content = -1;
};

/// Every symbol a row may hold; anything else is refused naming the file, line and column.
inline constexpr CellSymbol kCellSymbols[] = {
    {'.', std::nullopt, "a gap"},
    {'#', CellKind::Tile, "a tile"},
    {'b', CellKind::Breakable, "a breakable tile"},
    {'0', CellKind::Tile, "a tile of content 0", 0},
    {'1', CellKind::Tile, "a tile of content 1", 1},
    {'2', CellKind::Tile, "a tile of content 2", 2},
    {'3', CellKind::Tile, "a tile of content 3", 3},
    {'4', CellKind::Tile, "a tile of content 4", 4},
    {'5', CellKind::Tile, "a tile of content 5", 5},
    {'6', CellKind::Tile, "a tile of content 6", 6},
    {'7', CellKind::Tile, "a tile of content 7", 7},
    {'8', CellKind::Tile, "a tile of content 8", 8},
    {'9', CellKind::Tile, "a tile of content 9", 9},
};

struct GridRow {
  /// Line of the file (from 1) the row was written on.
  int line = 0;
  /// The symbols as written, trailing blanks and comment removed.
  std::string cells;
};

struct GridFloor {
  /// World y of the floor's tiles.
  float height = 0;
  int line = 0;
  /// Top line first, as written; the last row is the floor's row 0.
  std::vector<GridRow> rows;
};

struct Grid {
  /// The name errors give the drawing.
  std::string file;
  /// World x and z of cell 0 of row 0 (the bottom row) of every floor.
  double originX = 0;
  double originZ = 0;
  double pitch = 0;
  GridShape shape = GridShape::Rect;
  /// Degrees about +y given to every tile.
  double yaw = 0;
  std::vector<GridFloor> floors;
};

/// Reads a drawing; a LevelToolError naming `file` and the line for anything it cannot take: an unknown
/// symbol (with its column), a header value missing, given twice, out of range or not a number, a header
/// after the first floor, an unknown keyword before it.
Grid ParseGrid(std::string_view text, const std::string& file);
/// As ParseGrid, from a file; a file that cannot be read is a LevelToolError too.
Grid ReadGridFile(const std::filesystem::path& path, const std::string& displayName);

/// A drawn cell placed in the world.
struct GridCell {
  CellKind kind = CellKind::Tile;
  /// Floor index in file order, row from the floor's bottom line, column from the left.
  int floor = 0;
  int row = 0;
  int column = 0;
  /// The content a digit gave the tile; -1 for '#'.
  int contentIndex = -1;
  /// Line of the file the cell's row was written on.
  int line = 0;
  Kestrin::Utils::BasePoint point;
};

/// Every non-gap cell in course order: floors as written; in each floor rows from the bottom line (the
/// start) up, each row left to right. It is the order the editor's save would meet tiles laid out in the
/// hierarchy row by row from the start, so it fixes the spawn order and the island numbering. A cell whose
/// place does not fit in a float is a LevelToolError naming its line.
std::vector<GridCell> LayOut(const Grid& grid);

/// The points of the cells of one kind, in the cells' order.
std::vector<Kestrin::Utils::BasePoint> PointsOf(const std::vector<GridCell>& cells, CellKind kind);

}  // namespace LevelTool
