#pragma once
// Groups a level's tiles into islands: tiles linked through neighbours less than 4 units apart. Islands are
// numbered in course order, which follows from the order of the saved tile points.
#include <span>
#include <vector>

#include "engine/math/vector.h"

namespace Zarvik::Game {

class ILevelWithTiles;
class ITile;

class LevelTileIslandsCalculator {
 public:
  /// Two tiles whose positions are less than this apart stand on one island.
  static constexpr float MaxDistanceBetweenTiles = 4.0f;

  /// Groups the tiles the level has spawned so far; later tiles are not in it.
  explicit LevelTileIslandsCalculator(ILevelWithTiles& level);

  /// The first island holding a tile less than MaxDistanceBetweenTiles from `point`, or -1.
  int TryGetTilesIslandIndex(eng::Vector3 point) const;
  /// The tiles of the island TryGetTilesIslandIndex finds, or null.
  const std::vector<ITile*>* TryGetTilesIsland(eng::Vector3 point) const;
  /// Editor marks of the islands in the scene view; nothing in play.
  void DrawTilesIslandsGizmos() const {}
  /// The tiles of an island; std::out_of_range for an index that is not an island.
  const std::vector<ITile*>& GetTilesIsland(int islandIndex) const;
  /// The largest world z of the island's tiles; std::out_of_range as GetTilesIsland.
  float GetIslandMaxPointZ(int islandIndex) const;
  /// The smallest world z of the island's tiles; std::out_of_range as GetTilesIsland.
  float GetIslandMinPointZ(int islandIndex) const;
  /// Some tile of the first island lies less than MaxDistanceBetweenTiles from some tile of the second.
  bool IsOneIsland(const std::vector<ITile*>& first, const std::vector<ITile*>& second) const;
  int IslandsCount() const { return static_cast<int>(tileIslands.size()); }

  /// The islands of `positions` as lists of their indexes. A first pass puts each tile, in order, on the
  /// first island holding a tile in reach, or on a new one; then, from island 0 each time, the earliest
  /// island touching another absorbs the earliest one it touches, its tiles following. Islands therefore
  /// come in the order of their first tiles. A position that is not finite is in reach of nothing.
  static std::vector<std::vector<int>> GroupIntoIslands(std::span<const eng::Vector3> positions);

 private:
  void CalculateIslands();

  ILevelWithTiles* level;
  std::vector<std::vector<ITile*>> tileIslands;
  std::vector<std::vector<eng::Vector3>> positions;  // beside tileIslands: read once, not per comparison
};

}  // namespace Zarvik::Game
