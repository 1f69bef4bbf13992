/*
 * Builds the stacked floors of falling tiles once the base class has been created, groups loose
 * points into floors for saving, and checks the content at load. Each floor is paired with content
 * settings by its index, and its points go one by one through SpawnTile into the tile list.
 * Missing settings or a missing pool end the spawn with a logged error before the first floor tile
 * is made.
 */
#include "game/levels/touch_modes/level_fallio.h"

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

void LevelFallio::TilesFloor::DescribeFields(eng::Fields<TilesFloor>& f) { f("tilesPoints", &TilesFloor::tilesPoints); }

void LevelFallio::DescribeFields(eng::Fields<LevelFallio>& f) {
  f.Inherit<ILevelWithTiles>()("tileContentSettings", &LevelFallio::tileContentSettings)(
      "breakableTilesPoints", &LevelFallio::breakableTilesPoints);
}

int LevelFallio::GetMaxRewardAmount(float multiplier) const { return FirstPlaceRewardTimes(multiplier); }

void LevelFallio::OnCreated() {
  ILevelWithTiles::OnCreated();
  SpawnBreakableTiles();
}

void LevelFallio::SpawnBreakableTiles() {
  if (breakableTilesPoints.empty()) return;
  if (tileContentSettings.empty()) {
    // Refused at load; a floor index taken modulo no entries would read outside the list.
    eng::Log::Error("The level " + GetGameObject()->GetName() + " has no content settings: its floors are not spawned.",
                    this);
    return;
  }
  // One type serves all the floors, so a single pool lookup before the loop answers for every
  // tile.
  const std::type_index type = PoolableTileType(TileKind::Falling, tileShape);
  if (!Kestrin::PoolsManager::FindPool(type)) {
    eng::Log::Error("The level " + GetGameObject()->GetName() + " spawns no floors: no pooled falling tile of its "
                        "shape is loaded.",
                    this);
    return;
  }
  for (std::size_t i = 0; i < breakableTilesPoints.size(); ++i) {
    // With 2 settings, floors 0, 1, 2 and 3 take entries 0, 1, 0 and 1.
    const TilesContentSettings* settings = tileContentSettings[i % tileContentSettings.size()];
    // A null entry or an empty colour list still gives a floor: the bag stays unset and its tiles
    // are spawned with null content.
    const auto contents = settings ? settings->GetTilesContent() : std::vector<const TileContent*>{};
    // A fresh bag per floor: every floor's first tiles cover all of its colours.
    std::optional<Kestrin::Utils::ExclusiveRandom<const TileContent*>> bag;
    if (!contents.empty()) bag.emplace(contents);
    for (const auto& point : breakableTilesPoints[i].tilesPoints)
      AddTileToTilesList(SpawnTile(point, bag ? bag->GetNext() : nullptr, type));
  }
}

// Heights are compared with a floor's first point, not its latest, so a floor cannot creep
// upwards: points at 0, 0.06 and 0.12 make two floors, since the third lies 0.12 from the first.
std::vector<LevelFallio::TilesFloor> LevelFallio::GroupIntoFloors(const std::vector<Kestrin::Utils::BasePoint>& points) {
  std::vector<TilesFloor> floors;
  for (const auto& point : points) {
    TilesFloor* home = nullptr;
    for (auto& floor : floors)
      if (std::fabs(floor.tilesPoints.front().position.y - point.position.y) < kFloorHeightTolerance) {
        home = &floor;
        break;
      }
    // A new floor gets its point on the next line, so front() above never meets an empty floor.
    // `home` is used up before another emplace_back can move the floors.
    if (!home) home = &floors.emplace_back();
    home->tilesPoints.push_back(point);
  }
  return floors;
}

// Empty settings are refused even for a level that lists no floors.
void LevelFallio::CheckContent(const LevelFallio& level, eng::ContentCheck& check) {
  if (level.tileContentSettings.empty())
    check.Refuse("tileContentSettings", "a falling-floors level needs at least one content settings: its floors' colours");
  for (std::size_t i = 0; i < level.tileContentSettings.size(); ++i)
    if (!level.tileContentSettings[i])
      check.Refuse("tileContentSettings[" + std::to_string(i) + "]", "a floor's content settings are missing");
  for (std::size_t i = 0; i < level.breakableTilesPoints.size(); ++i)
    CheckTouchPoints(level.breakableTilesPoints[i].tilesPoints,
                     "breakableTilesPoints[" + std::to_string(i) + "].tilesPoints", check);
}

}  // namespace Zarvik::Game
