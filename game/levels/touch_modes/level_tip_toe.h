#pragma once
// The tip-toe level: a path of real tiles laid like every tile level, then decoys at a second saved layout
// that break under the first racer who touches them. The decoys follow the path in the spawned list, take
// their colours from a bag of their own and stay out of the content index and the islands, so nothing that
// picks tiles by colour or island ever sends a racer onto one.
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/utils/base_point.h"
#include "game/economy/in_game_currency_type.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/tile_content.h"

namespace Zarvik::Game {

class LevelTipToe : public ILevelWithTiles {
 public:
  ENG_COMPONENT(LevelTipToe)

  const TilesContentSettingsTipToe* tileContentSettings = nullptr;
  /// The decoys' layout, in spawn order.
  std::vector<Kestrin::Utils::BasePoint> breakableTilesPoints;

  GameModeType GetGameMode() const override { return GameModeType::GameTipToe; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::coins; }
  int GetMaxRewardAmount(float multiplier) const;
  const TilesContentSettings* GetTilesContentSettings() const override { return tileContentSettings; }
  const TilesContentSettingsTipToe* GetTilesContentSettingsTipToe() const { return tileContentSettings; }

  /// One decoy per breakable point, appended after the path.
  void SpawnBreakableTiles();

  // Editor operations, inert in play (the level tool saves the decoys' layout).
  void SaveBreakableTilesPositions() {}
  void DestroyBreakableTiles() {}
  void SpawnBreakableTilesByPositions() {}

  static void DescribeFields(eng::Fields<LevelTipToe>& f);
  /// Refuses decoy rotations of zero length, as for the path.
  static void CheckContent(const LevelTipToe& level, eng::ContentCheck& check);

 protected:
  void OnCreated() override;
};

}  // namespace Zarvik::Game
