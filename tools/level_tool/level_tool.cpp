#include "tools/level_tool/level_tool.h"

#include <vector>

#include "engine/core/log.h"
#include "tools/level_tool/grid.h"
#include "tools/level_tool/islands.h"
#include "tools/level_tool/level_template.h"
#include "tools/level_tool/level_tool_error.h"
#include "tools/level_tool/spawn_points.h"
#include "tools/level_tool/tile_saves.h"

namespace LevelTool {

namespace {

constexpr const char* kUsage =
    "usage: level-tool [--component TYPE] GRID TEMPLATE\n"
    "  Lays out the grid drawing GRID, saves its tiles in course order as the \"tilesPoints\" of the level\n"
    "  component of TEMPLATE (the root component holding \"tilesPoints\", or the one of type TYPE) and lists\n"
    "  the islands of the saved layout.\n"
    "usage: level-tool spawn-points [--seed N] TEMPLATE\n"
    "  Places the gem and brick spawners' points on randomly drawn saved tiles of TEMPLATE.\n";

struct Options {
  std::string grid;
  std::string levelTemplate;
  std::string component;
};

bool ParseOptions(std::span<const std::string> args, Options& options) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--component") {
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
  LogToStreams(std::ostream& out, std::ostream& err)
      : previous_(eng::Log::SetSink([&out, &err](const eng::LogEntry& entry) {
          (entry.type == eng::LogType::Log ? out : err) << entry.message << "\n";
        })) {}
  ~LogToStreams() { eng::Log::SetSink(std::move(previous_)); }
  LogToStreams(const LogToStreams&) = delete;
  LogToStreams& operator=(const LogToStreams&) = delete;

 private:
  eng::Log::Sink previous_;
};

std::string PositionText(eng::Vector3 p) {
  return "(" + FloatText(p.x) + ", " + FloatText(p.y) + ", " + FloatText(p.z) + ")";
}

}  // namespace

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
  if (!args.empty() && args[0] == "spawn-points") return RunSpawnPoints(args.subspan(1), out, err);
  Options options;
  if (!ParseOptions(args, options)) {
    err << kUsage;
    return kExitUsage;
  }
  LogToStreams log(out, err);
  try {
    const Grid grid = ReadGridFile(options.grid, options.grid);
    const std::vector<GridCell> cells = LayOut(grid);
    LevelTemplate level = ReadLevelTemplate(options.levelTemplate, options.levelTemplate);
    eng::Json& component = LevelComponent(level, options.component);
    const auto points = PointsOf(cells, CellKind::Tile);
    if (!SaveTilesPositions(points, component)) return kExitFailed;
    WriteLevelTemplate(options.levelTemplate, level);
    out << IslandsText(points);
    return kExitSaved;
  } catch (const LevelToolError& e) {
    err << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace LevelTool
