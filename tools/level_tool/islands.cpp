#include "tools/level_tool/islands.h"

#include "game/levels/level_tile_islands_calculator.h"

namespace LevelTool {

static_assert(kMaxDistanceBetweenTiles == Zarvik::Game::LevelTileIslandsCalculator::MaxDistanceBetweenTiles);

// The level's own grouping, so the tool and the game never disagree on a tile at the edge of reach.
std::vector<std::vector<int>> CalculateTileIslands(std::span<const eng::Vector3> positions) {
  return Zarvik::Game::LevelTileIslandsCalculator::GroupIntoIslands(positions);
}

}  // namespace LevelTool
