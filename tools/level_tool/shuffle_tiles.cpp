/*
 * Reorders a template's saved points by drawing their indexes from a random bag, then writes the
 * template back. RunShuffleTiles parses the command line, reads the file, calls
 * ShuffleTilesPositions and writes only if that did not throw. The engine built from the seed has
 * to exist before the bag is drawn from.
 */
#include "tools/level_tool/shuffle_tiles.h"

#include <charconv>
#include <vector>

#include "engine/core/engine.h"
#include "framework/utils/exclusive_random.h"
#include "tools/level_tool/level_tool.h"
#include "tools/level_tool/level_tool_error.h"

namespace LevelTool {

namespace {

constexpr const char* kUsage =
    "usage: level-tool shuffle [--seed N] TEMPLATE\n"
    "  Reorders the saved \"tilesPoints\" of TEMPLATE's level at random, each point once (seed 1 unless given).\n";

}  // namespace

int ShuffleTilesPositions(LevelTemplate& level, std::uint64_t seed) {
  eng::Json& component = LevelComponent(level);
  if (component.contains("tilesContentIndex"))
    throw LevelToolError(level.file, 0, "a predefined-colour level keeps its colours by point: shuffling would mix them up");
  eng::Json& points = component.at("tilesPoints");
  if (!points.is_array() || points.empty()) throw LevelToolError(level.file, 0, "the level has no saved tiles to shuffle");
  // The bag draws through the engine's generator, as the game's editor operation does.
  eng::EngineConfig config;
  config.seed = seed;
  eng::Engine engine(config);
  // The bag holds indexes, so each point is copied whole with whatever fields it has. For points
  // A, B, C, draws of 2, 0, 1 give C, A, B.
  std::vector<int> indexes;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) indexes.push_back(i);
  Kestrin::Utils::ExclusiveRandom<int> bag(indexes);
  eng::Json shuffled = eng::Json::array();
  for (std::size_t i = 0; i < points.size(); ++i) shuffled.push_back(points[static_cast<std::size_t>(bag.GetNext())]);
  // The list is replaced only once the loop is done, because every draw reads from the old order.
  points = std::move(shuffled);
  return static_cast<int>(points.size());
}

int RunShuffleTiles(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::uint64_t seed = 1;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--seed") {
      // `text` is null when "--seed" is the last argument. The number must use up the whole
      // argument: "12x" stops at the x and "-5" does not parse as unsigned, so both print the
      // usage.
      const std::string* text = i + 1 < args.size() ? &args[++i] : nullptr;
      const auto end = text ? text->data() + text->size() : nullptr;
      if (!text || text->empty() || std::from_chars(text->data(), end, seed).ptr != end) {
        err << kUsage;
        return kExitUsage;
      }
    } else if (args[i].starts_with("-")) {
      err << kUsage;
      return kExitUsage;
    } else {
      files.push_back(args[i]);
    }
  }
  // Both no file and more than one are refused, since the command edits a single template in
  // place.
  if (files.size() != 1) {
    err << kUsage;
    return kExitUsage;
  }
  try {
    LevelTemplate level = ReadLevelTemplate(files[0], files[0]);
    const int count = ShuffleTilesPositions(level, seed);
    WriteLevelTemplate(files[0], level);
    out << "Shuffled " << count << " tiles positions.\n";
    return kExitSaved;
  } catch (const LevelToolError& e) {
    err << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace LevelTool
