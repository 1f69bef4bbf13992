#pragma once
// A level that stands on pooled tiles: its template saves one point per tile, and the level lends a tile of
// its shape from the pools at each point when it is created. Contents and the colour call come with the tile
// levels' own work.
#include <memory>
#include <vector>

#include "framework/utils/base_point.h"
#include "game/levels/i_level.h"
#include "game/levels/level_tile_islands_calculator.h"

namespace Zarvik::Game {

class ITile;

class ILevelWithTiles : public ILevel {
 public:
  /// The layout, in the order the tiles are spawned.
  std::vector<Kestrin::Utils::BasePoint> tilesPoints;

  /// The spawned tiles, in spawn order.
  const std::vector<ITile*>& GetAllTiles() const { return tiles; }
  /// The islands of the tiles spawned at creation; none before the level is created.
  const LevelTileIslandsCalculator* GetTileIslandsCalculator() const { return tileIslandsCalculator.get(); }

  static void DescribeFields(eng::Fields<ILevelWithTiles>& f);

 protected:
  /// Lends the layout's tiles, then groups them into islands.
  void OnCreated() override;
  virtual void SpawnTiles();

 private:
  std::vector<ITile*> tiles;  // lent for the level's life; the pools keep the tiles for the whole run
  std::unique_ptr<LevelTileIslandsCalculator> tileIslandsCalculator;
};

}  // namespace Zarvik::Game
