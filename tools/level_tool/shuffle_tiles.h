#pragma once
// The default level's editor operation ShuffleTilesPositions, as a command of the level tool:
//   level-tool shuffle [--seed N] TEMPLATE
// reorders the saved "tilesPoints" of the level component at random, every point drawn once from a shuffle
// bag, so the tile bag's colours fall on the course in another order. A predefined-colour level is refused:
// its points carry their colours by position.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "tools/level_tool/level_template.h"

namespace LevelTool {

/// Shuffles the level component's points with the engine's generator seeded `seed`; returns their count. A
/// LevelToolError for a level without points or one with a "tilesContentIndex".
int ShuffleTilesPositions(LevelTemplate& level, std::uint64_t seed);

/// The command itself (its arguments after "shuffle"); exit codes as RunLevelTool's.
int RunShuffleTiles(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace LevelTool
