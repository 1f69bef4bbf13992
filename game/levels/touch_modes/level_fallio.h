#pragma once
// The falling-floors level: stacked floors of tiles that drop away once touched. Floor i takes its colours
// from content settings i modulo their count, each floor from a fresh bag; the falling tiles follow the
// level's shape. The floors' tiles follow the layout's in the spawned list and stay out of the content index.
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/utils/base_point.h"
#include "game/economy/in_game_currency_type.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/tile_content.h"

namespace Zarvik::Game {

class LevelFallio : public ILevelWithTiles {
 public:
  ENG_COMPONENT(LevelFallio)

  struct TilesFloor {
    std::vector<Kestrin::Utils::BasePoint> tilesPoints;
    static void DescribeFields(eng::Fields<TilesFloor>& f);
  };

  /// Content settings by floor; the layout's own tiles take the first.
  std::vector<const TilesContentSettings*> tileContentSettings;
  /// The floors, in the order the editor first met them.
  std::vector<TilesFloor> breakableTilesPoints;

  /// Two points share a floor when their heights differ by less than this.
  static constexpr float kFloorHeightTolerance = 0.1f;

  GameModeType GetGameMode() const override { return GameModeType::GameFallio; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::coins; }
  int GetMaxRewardAmount(float multiplier) const;
  const TilesContentSettings* GetTilesContentSettings() const override {
    return tileContentSettings.empty() ? nullptr : tileContentSettings.front();
  }

  /// Every floor's falling tiles, floor by floor. Without content settings (refused at load) it logs and
  /// spawns no floor.
  void SpawnBreakableTiles();

  /// The editor's save of the floors: each point joins the first floor whose first point lies less than
  /// kFloorHeightTolerance above or below it, else opens a new floor.
  static std::vector<TilesFloor> GroupIntoFloors(const std::vector<Kestrin::Utils::BasePoint>& points);

  // Editor operations, inert in play (the level tool saves the floors).
  void SaveBreakableTilesPositions() {}
  void DestroyBreakableTiles() {}
  void SpawnBreakableTilesByPositions() {}

  static void DescribeFields(eng::Fields<LevelFallio>& f);
  /// Refuses a level without content settings, a missing entry and a floor point of zero-length rotation.
  static void CheckContent(const LevelFallio& level, eng::ContentCheck& check);

 protected:
  void OnCreated() override;
};

}  // namespace Zarvik::Game
