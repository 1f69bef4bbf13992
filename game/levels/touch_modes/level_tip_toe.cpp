/*
 * Lays the breakable decoys of the level after the base class has been created, and checks their
 * saved rotations at load. The tile type comes from the content settings when there are some, else
 * from the level's shape, and its pool is looked up before a tile is spawned. One bag serves the
 * whole layout.
 */
#include "game/levels/touch_modes/level_tip_toe.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/pools/pools_manager.h"
#include "framework/utils/exclusive_random.h"
#include "game/levels/colour_call/default_levels.h"
#include "game/levels/i_tile.h"
#include "game/levels/touch_modes/touch_points.h"

namespace Zarvik::Game {

void LevelTipToe::DescribeFields(eng::Fields<LevelTipToe>& f) {
  f.Inherit<ILevelWithTiles>()("tileContentSettings", &LevelTipToe::tileContentSettings)(
      "breakableTilesPoints", &LevelTipToe::breakableTilesPoints);
}

int LevelTipToe::GetMaxRewardAmount(float multiplier) const { return FirstPlaceRewardTimes(multiplier); }

void LevelTipToe::OnCreated() {
  ILevelWithTiles::OnCreated();
  SpawnBreakableTiles();
}

void LevelTipToe::SpawnBreakableTiles() {
  if (breakableTilesPoints.empty()) return;
  // Null settings do not stop the spawn; they only change how the type is picked.
  const TilesContentSettings* settings = GetTilesContentSettings();
  const std::type_index type = settings ? settings->GetPoolableBreakableTileType(tileShape)
                                        : PoolableTileType(TileKind::Breakable, tileShape);
  if (!Kestrin::PoolsManager::FindPool(type)) {
    eng::Log::Error("The level " + GetGameObject()->GetName() + " spawns no breakable tiles: no pooled template of "
                        "its shape is loaded.",
                    this);
    return;
  }
  const auto contents = GetTilesContent();
  // A bag of its own: the decoys cover every colour as the path does, whatever the path drew last.
  std::optional<Kestrin::Utils::ExclusiveRandom<const TileContent*>> bag;
  // The bag is made only from a non-empty list; without contents each decoy is spawned with null
  // content.
  if (!contents.empty()) bag.emplace(contents);
  for (const auto& point : breakableTilesPoints)
    AddTileToTilesList(SpawnTile(point, bag ? bag->GetNext() : nullptr, type));
}

// Only rotations are checked here: SpawnBreakableTiles copes with absent content settings.
void LevelTipToe::CheckContent(const LevelTipToe& level, eng::ContentCheck& check) {
  CheckTouchPoints(level.breakableTilesPoints, "breakableTilesPoints", check);
}

}  // namespace Zarvik::Game
