#pragma once
// A level that stands on pooled tiles: its template saves one point per tile, and the level lends a tile of
// its shape from the pools at each point when it is created, gives it a content from the level's content
// settings and indexes it by content.
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "framework/utils/base_point.h"
#include "framework/utils/exclusive_random.h"
#include "game/levels/i_level.h"
#include "game/levels/level_tile_islands_calculator.h"

namespace Zarvik::Game {

class ITile;
class TileContent;
class TilesContentSettings;

class ILevelWithTiles : public ILevel {
 public:
  /// The layout, in the order the tiles are spawned.
  std::vector<Kestrin::Utils::BasePoint> tilesPoints;

  /// The level's contents; none when its settings are missing (refused at load).
  virtual const TilesContentSettings* GetTilesContentSettings() const = 0;
  /// The contents of the settings, in settings order.
  std::vector<const TileContent*> GetTilesContent() const;

  /// The spawned tiles, in spawn order.
  const std::vector<ITile*>& GetAllTiles() const { return tiles; }
  /// The tiles spawned with the content of `hash`; std::out_of_range for a hash no tile was spawned with.
  const std::vector<ITile*>& GetTilesByContentHash(int hash) const { return tilesByContentDictionary.at(hash); }
  /// The same, empty for a hash no tile was spawned with, for callers that may ask of any content.
  const std::vector<ITile*>& TryGetTilesByContentHash(int hash) const;
  /// The hashes the dictionary holds.
  std::vector<int> GetSpawnedContentHashes() const;
  /// The islands of the tiles spawned at creation; none before the level is created.
  const LevelTileIslandsCalculator* GetTileIslandsCalculator() const { return tileIslandsCalculator.get(); }

  /// Lends a tile of `tileType` placed at `point` before it wakes, gives it the content and its material and
  /// switches its collider on.
  ITile* SpawnTile(const Kestrin::Utils::BasePoint& point, const TileContent* content, std::type_index tileType);
  void AddTileToDataStructures(ITile* tile);
  void ClearTilesDataStructures();
  /// Every content of this level back to its own colour and picture.
  void ResetTilesContentOverlayColorLerp();

  /// The shuffle bag's next content: each run of k tiles holds each of the k contents once.
  virtual const TileContent* GetNextContentForSpawnedTile();
  /// One colour-call weight per content; equal by default.
  virtual std::vector<int> GetContentsProbabilityPercentageList();

  // Editor operations, inert in play.
  void DestroyTiles() {}
  void SpawnTilesByPositions() {}
  virtual void OnTileForEditorSpawned(ITile* /*tile*/, int /*tileIndex*/) {}
  virtual void OnTilePositionSaved(ITile* /*tile*/, int /*tileIndex*/) {}
  virtual void OnTilesPositionsSaveFinished() {}

  static void DescribeFields(eng::Fields<ILevelWithTiles>& f);
  /// Refuses a tile level that could not colour its tiles: no settings, no contents, a bad rotation.
  static void CheckContent(const ILevelWithTiles& level, eng::ContentCheck& check);

 protected:
  /// Contents reset, then the layout's tiles, then the islands.
  void OnCreated() override;
  virtual void SpawnTiles();
  /// Appends a tile to the spawned list only: outside the content index and the islands.
  void AddTileToTilesList(ITile* tile) { tiles.push_back(tile); }
  /// The content bag starts afresh from the current settings at the next tile.
  void ResetContentBag() { randomContent.reset(); }
  /// The islands again, over the tiles spawned so far (after a layout is spawned anew).
  void RebuildTileIslands();

 private:
  std::vector<ITile*> tiles;  // lent for the level's life; the pools keep the tiles for the whole run
  std::map<int, std::vector<ITile*>> tilesByContentDictionary;
  std::unique_ptr<LevelTileIslandsCalculator> tileIslandsCalculator;
  std::optional<Kestrin::Utils::ExclusiveRandom<const TileContent*>> randomContent;
};

}  // namespace Zarvik::Game
