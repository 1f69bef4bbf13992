#pragma once
// The spawners' random placement, as a command of the level tool:
//   level-tool spawn-points [--seed N] TEMPLATE
// Every GemsSpawner and BricksSpawner of TEMPLATE gets, as its "spawnPoints", randomGemsCount (or
// randomBricksCount) of the level's saved tiles drawn from a no-repeat shuffle bag: each point the tile's
// position and its rotation as Euler angles.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "tools/level_tool/level_template.h"

namespace LevelTool {

/// Draws the points of every spawner of `level` from its tiles with the engine's generator seeded `seed`;
/// logs "Gems positions saved!" or "Bricks positions saved!" for each spawner given at least one point.
/// The number of spawners filled; a LevelToolError when the level has spawners but no saved tiles.
int PlaceSpawnPoints(LevelTemplate& level, std::uint64_t seed);

/// The command itself (its arguments after "spawn-points"); exit codes as RunLevelTool's.
int RunSpawnPoints(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace LevelTool
