#include "game/levels/level_tile_islands_calculator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/transform.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"

namespace Zarvik::Game {
namespace {

bool Near(eng::Vector3 a, eng::Vector3 b) {
  const eng::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z <
         LevelTileIslandsCalculator::MaxDistanceBetweenTiles * LevelTileIslandsCalculator::MaxDistanceBetweenTiles;
}

bool AnyNear(const std::vector<eng::Vector3>& island, eng::Vector3 point) {
  return std::any_of(island.begin(), island.end(), [&](eng::Vector3 p) { return Near(p, point); });
}

}  // namespace

LevelTileIslandsCalculator::LevelTileIslandsCalculator(ILevelWithTiles& owner) : level(&owner) {
  CalculateIslands();
  MergeIslands();
}

void LevelTileIslandsCalculator::CalculateIslands() {
  for (ITile* tile : level->GetAllTiles()) {
    const eng::Vector3 at = tile->GetTransform()->GetPosition();
    const int found = TryGetTilesIslandIndex(at);
    if (found >= 0) {
      tileIslands[static_cast<std::size_t>(found)].push_back(tile);
      positions[static_cast<std::size_t>(found)].push_back(at);
    } else {
      tileIslands.push_back({tile});
      positions.push_back({at});
    }
  }
}

// The earliest island that touches another absorbs the earliest island it touches, then the search starts
// again: islands keep the order of their first tiles, and absorbed tiles follow the absorbing island's.
void LevelTileIslandsCalculator::MergeIslands() {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < positions.size() && !merged; ++a) {
      for (std::size_t b = 0; b < positions.size() && !merged; ++b) {
        if (a == b) continue;
        const bool touch = std::any_of(positions[a].begin(), positions[a].end(),
                                       [&](eng::Vector3 p) { return AnyNear(positions[b], p); });
        if (!touch) continue;
        tileIslands[a].insert(tileIslands[a].end(), tileIslands[b].begin(), tileIslands[b].end());
        positions[a].insert(positions[a].end(), positions[b].begin(), positions[b].end());
        tileIslands.erase(tileIslands.begin() + static_cast<std::ptrdiff_t>(b));
        positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(b));
        merged = true;
      }
    }
  }
}

int LevelTileIslandsCalculator::TryGetTilesIslandIndex(eng::Vector3 point) const {
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (AnyNear(positions[i], point)) return static_cast<int>(i);
  return -1;
}

const std::vector<ITile*>* LevelTileIslandsCalculator::TryGetTilesIsland(eng::Vector3 point) const {
  const int found = TryGetTilesIslandIndex(point);
  return found < 0 ? nullptr : &tileIslands[static_cast<std::size_t>(found)];
}

const std::vector<ITile*>& LevelTileIslandsCalculator::GetTilesIsland(int islandIndex) const {
  if (islandIndex < 0 || islandIndex >= IslandsCount())
    throw std::out_of_range("there is no tile island " + std::to_string(islandIndex) + " (the level has " +
                            std::to_string(IslandsCount()) + ")");
  return tileIslands[static_cast<std::size_t>(islandIndex)];
}

float LevelTileIslandsCalculator::GetIslandMaxPointZ(int islandIndex) const {
  GetTilesIsland(islandIndex);
  const auto& island = positions[static_cast<std::size_t>(islandIndex)];
  return std::max_element(island.begin(), island.end(), [](eng::Vector3 a, eng::Vector3 b) { return a.z < b.z; })->z;
}

float LevelTileIslandsCalculator::GetIslandMinPointZ(int islandIndex) const {
  GetTilesIsland(islandIndex);
  const auto& island = positions[static_cast<std::size_t>(islandIndex)];
  return std::min_element(island.begin(), island.end(), [](eng::Vector3 a, eng::Vector3 b) { return a.z < b.z; })->z;
}

bool LevelTileIslandsCalculator::IsOneIsland(const std::vector<ITile*>& first, const std::vector<ITile*>& second) const {
  for (ITile* a : first)
    for (ITile* b : second)
      if (Near(a->GetTransform()->GetPosition(), b->GetTransform()->GetPosition())) return true;
  return false;
}

}  // namespace Zarvik::Game
