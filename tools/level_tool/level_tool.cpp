/*
 * Runs the tool's command line: a first argument of "spawn-points" or "shuffle" hands over to that
 * command, and anything else is read as a drawing to save into a template. The drawing is laid out
 * into cells, the cells are split into plain and breakable points, and both are checked against
 * the level component before that component is changed. All edits happen on the template in
 * memory, which is written once, near the end. The island list is printed only after that write
 * succeeds.
 */
#include "tools/level_tool/level_tool.h"

#include <vector>

#include "engine/core/log.h"
#include "tools/level_tool/grid.h"
#include "tools/level_tool/islands.h"
#include "tools/level_tool/level_template.h"
#include "tools/level_tool/level_tool_error.h"
#include "tools/level_tool/shuffle_tiles.h"
#include "tools/level_tool/spawn_points.h"
#include "tools/level_tool/tile_saves.h"

namespace LevelTool {

namespace {

constexpr const char* kUsage =
    "usage: level-tool [--component TYPE] GRID TEMPLATE\n"
    "  Lays out the grid drawing GRID, saves its tiles in course order as the \"tilesPoints\" of the level\n"
    "  component of TEMPLATE (the root component holding \"tilesPoints\", or the one of type TYPE) and lists\n"
    "  the islands of the saved layout. A drawing whose tiles are digits 0 to 9 also saves each tile's content\n"
    "  index as \"tilesContentIndex\" (a predefined-colour level). The 'b' tiles of a tip-toe or\n"
    "  falling-floors level are saved as its \"breakableTilesPoints\" (decoys, or floors grouped by height).\n"
    "usage: level-tool spawn-points [--seed N] TEMPLATE\n"
    "  Places the gem and brick spawners' points on randomly drawn saved tiles of TEMPLATE.\n"
    "usage: level-tool shuffle [--seed N] TEMPLATE\n"
    "  Reorders the saved tiles of TEMPLATE's level at random (not for a predefined-colour level).\n";

// An empty `component` means the option was not given, and LevelComponent then looks for the one
// component that holds "tilesPoints".
struct Options {
  std::string grid;
  std::string levelTemplate;
  std::string component;
};

// Options may stand before, between or after the two files: `a.txt --component X b.json` gives
// grid a.txt, component X and template b.json. The first file is always the drawing.
bool ParseOptions(std::span<const std::string> args, Options& options) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--component") {
      // A component that is already set means the option came twice. An empty value is refused
      // below, since it would read as no option at all.
      if (i + 1 >= args.size() || !options.component.empty()) return false;
      options.component = args[++i];
      if (options.component.empty()) return false;
    } else if (args[i].starts_with("-")) {
      return false;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return false;
  options.grid = files[0];
  options.levelTemplate = files[1];
  return true;
}

// Sends the save's log to the tool's streams while it runs.
class LogToStreams {
 public:
  // SetSink hands back the sink it replaces, which the destructor puts back. The sink holds
  // references to both streams, so they must outlive this object.
  LogToStreams(std::ostream& out, std::ostream& err)
      : previous_(eng::Log::SetSink([&out, &err](const eng::LogEntry& entry) {
          (entry.type == eng::LogType::Log ? out : err) << entry.message << "\n";
        })) {}
  ~LogToStreams() { eng::Log::SetSink(std::move(previous_)); }
  // A copy would put the previous sink back a second time, so copying is ruled out.
  LogToStreams(const LogToStreams&) = delete;
  LogToStreams& operator=(const LogToStreams&) = delete;

 private:
  eng::Log::Sink previous_;
};

// The digits of a predefined-colour drawing in course order; none for a drawing of '#' only. A drawing that
// mixes the two would leave tiles without a colour.
std::vector<int> ContentIndexesOf(const std::vector<GridCell>& cells, const std::string& file) {
  std::vector<int> indexes;
  // Only the first tile without a digit is kept, since the error names a single place. Breakable
  // tiles are skipped and may stand beside digits.
  const GridCell* plain = nullptr;
  for (const GridCell& cell : cells) {
    if (cell.kind != CellKind::Tile) continue;
    if (cell.contentIndex >= 0) {
      indexes.push_back(cell.contentIndex);
    } else if (!plain) {
      plain = &cell;
    }
  }
  if (!indexes.empty() && plain)
    throw LevelToolError(file, plain->line,
                         "column " + std::to_string(plain->column + 1) +
                             ": a '#' tile in a drawing of content digits; give every tile its content (0 to 9)");
  return indexes;
}

// The editor clamps a tile's colour to the level's weights; a drawing names it outright, so a digit past
// them is a slip of the pen, refused where it stands.
void RefuseDigitsPastTheWeights(const std::vector<GridCell>& cells, const eng::Json& component, const std::string& file) {
  const auto weights = component.find("nextCountdownContentRatio");
  // Without a usable list of weights there is no limit to check against, so every digit passes.
  if (weights == component.end() || !weights->is_array() || weights->empty()) return;
  const int count = static_cast<int>(weights->size());
  // With three weights `count` is 3: a '2' passes, a '3' is refused with "0 to 2", and a '#'
  // passes because its index is -1.
  for (const GridCell& cell : cells)
    if (cell.contentIndex >= count)
      throw LevelToolError(file, cell.line,
                           "column " + std::to_string(cell.column + 1) + ": content " + std::to_string(cell.contentIndex) +
                               ", but the level has " + std::to_string(count) + " contents (0 to " +
                               std::to_string(count - 1) + ")");
}

// The saves of a breakable layout, by the level component's type.
enum class BreakableSave { None, Decoys, Floors };

// The match on the type name is exact, and a component with a missing or non-string "$type" counts
// as a level without breakable tiles.
BreakableSave BreakableSaveOf(const eng::Json& component) {
  const auto type = component.find("$type");
  if (type == component.end() || !type->is_string()) return BreakableSave::None;
  if (*type == "LevelTipToe") return BreakableSave::Decoys;
  if (*type == "LevelFallio") return BreakableSave::Floors;
  return BreakableSave::None;
}

// A level without a breakable layout would drop the 'b' tiles unseen: refused where the first stands.
void RefuseBreakablesOfOtherLevels(const std::vector<GridCell>& cells, const eng::Json& component, const std::string& file) {
  if (BreakableSaveOf(component) != BreakableSave::None) return;
  for (const GridCell& cell : cells)
    if (cell.kind == CellKind::Breakable) {
      const auto type = component.find("$type");
      const std::string name = type != component.end() && type->is_string() ? type->get<std::string>() : "this level";
      throw LevelToolError(file, cell.line,
                           "column " + std::to_string(cell.column + 1) + ": a breakable tile ('b'), but " + name +
                               " has none; only LevelTipToe and LevelFallio levels save breakable tiles");
    }
}

std::string PositionText(eng::Vector3 p) {
  return "(" + FloatText(p.x) + ", " + FloatText(p.y) + ", " + FloatText(p.z) + ")";
}

}  // namespace

// Three tiles within reach of each other and a fourth far away give "2 islands", then "island 0: 3
// tiles, first tile 0 at (x, y, z)" and "island 1: 1 tile, first tile 3 at (x, y, z)". The tile
// numbers are indexes into `points`.
std::string IslandsText(std::span<const Kestrin::Utils::BasePoint> points) {
  std::vector<eng::Vector3> positions;
  positions.reserve(points.size());
  for (const auto& point : points) positions.push_back(point.position);
  const auto islands = CalculateTileIslands(positions);
  std::string text = std::to_string(islands.size()) + (islands.size() == 1 ? " island\n" : " islands\n");
  for (std::size_t i = 0; i < islands.size(); ++i) {
    const int first = islands[i].front();
    text += "island " + std::to_string(i) + ": " + std::to_string(islands[i].size()) +
            (islands[i].size() == 1 ? " tile" : " tiles") + ", first tile " + std::to_string(first) + " at " +
            PositionText(positions[static_cast<std::size_t>(first)]) + "\n";
  }
  return text;
}

int RunLevelTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // The command names are tested before the options are parsed, so a drawing whose path is exactly
  // "shuffle" or "spawn-points" can't be given as the first argument.
  if (!args.empty() && args[0] == "spawn-points") return RunSpawnPoints(args.subspan(1), out, err);
  if (!args.empty() && args[0] == "shuffle") return RunShuffleTiles(args.subspan(1), out, err);
  Options options;
  if (!ParseOptions(args, options)) {
    err << kUsage;
    return kExitUsage;
  }
  // Declared outside the try block so the sink stays in place for the whole save and is put back
  // on every return below.
  LogToStreams log(out, err);
  try {
    const Grid grid = ReadGridFile(options.grid, options.grid);
    const std::vector<GridCell> cells = LayOut(grid);
    LevelTemplate level = ReadLevelTemplate(options.levelTemplate, options.levelTemplate);
    // `component` refers into `level`, so the saves below change the very json that
    // WriteLevelTemplate writes.
    eng::Json& component = LevelComponent(level, options.component);
    const auto points = PointsOf(cells, CellKind::Tile);
    const auto breakable = PointsOf(cells, CellKind::Breakable);
    // Colours and points both come from the Tile cells in the order of `cells`, so colour i
    // belongs to point i. A change to the filter or order of one must be made to the other as
    // well.
    const std::vector<int> colours = ContentIndexesOf(cells, grid.file);
    RefuseDigitsPastTheWeights(cells, component, grid.file);
    RefuseBreakablesOfOtherLevels(cells, component, grid.file);
    const BreakableSave breakableSave = BreakableSaveOf(component);
    // A drawing with neither kind of tile does not take this branch: it goes to
    // SaveTilesPositions, and a false result there ends the run with the template file untouched.
    if (points.empty() && !breakable.empty()) {
      // Floors of breakable tiles only: the level's own layout is drawn empty.
      component["tilesPoints"] = eng::Json::array();
    } else if (!SaveTilesPositions(points, component)) {
      return kExitFailed;
    }
    // Only logs when a content is unused: the layout is saved anyway, as the editor did.
    if (!colours.empty()) SavePredefinedColors(colours, component);
    // The drawing is the whole layout: without 'b' tiles the level is saved without decoys or floors.
    if (breakableSave == BreakableSave::Decoys) SaveBreakableTilesPositions(breakable, component);
    if (breakableSave == BreakableSave::Floors) SaveFloorsPositions(breakable, component);
    WriteLevelTemplate(options.levelTemplate, level);
    // Only the plain tiles are grouped here, so breakable tiles neither appear in the list nor
    // bridge a gap between islands.
    out << IslandsText(points);
    return kExitSaved;
  } catch (const LevelToolError& e) {
    err << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace LevelTool
