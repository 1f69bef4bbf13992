/*
 * Checks fuel-race data and reports each problem through the ContentCheck passed in, so one bad
 * entry does not stop the others from being checked. RegisterTrellonContentChecks ties the checks
 * to the type they read: levels, fuel spawners or the game settings. The settings check takes tile
 * points from a level's prototype and counts islands by merging near tiles into groups.
 */
#include "game/levels/trellon/trellon_content_checks.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/assets/content_validation.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "game/flow/game_settings.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/level_tile_islands_calculator.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/racers/character/course_triggers.h"

namespace Zarvik::Game {

namespace {
// Without a precision, to_chars gives the shortest text that reads back as the same float, so a
// refusal shows 0.1 where std::to_string would show 0.100000.
std::string Shortest(float v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

int CountTileIslands(const std::vector<eng::Vector3>& positions) {
  // Connected groups under "less than 4 apart"; the order the calculator gives them does not matter here.
  std::vector<std::size_t> parent(positions.size());
  // Each tile starts as its own root and counts as one island, so an empty list gives 0.
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  // Climbs to the root of a tile's group and points each visited tile at its grandparent on the
  // way, which shortens later climbs.
  auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  int islands = static_cast<int>(positions.size());
  for (std::size_t a = 0; a < positions.size(); ++a)
    for (std::size_t b = a + 1; b < positions.size(); ++b)
      if (eng::Vector3::Distance(positions[a], positions[b]) < LevelTileIslandsCalculator::MaxDistanceBetweenTiles) {
        const std::size_t ra = root(a), rb = root(b);
        // Only a link between two separate groups lowers the count. Tiles at x = 0, 3 and 6 go
        // from 3 to 2 to 1: the outer two are 6 apart but joined through the middle one.
        if (ra != rb) {
          parent[rb] = ra;
          --islands;
        }
      }
  return islands;
}

void CheckTrellonLevel(const ILevel& level, eng::ContentCheck& check) {
  if (level.GetGameMode() != GameModeType::GameTrellon) return;
  if (!level.GetComponent<JetpackFuelSpawnController>())
    check.Refuse("", "a GameTrellon level needs a JetpackFuelSpawnController on its root (its fuel zones)");
}

void CheckTrellonZones(const JetpackFuelSpawnController& spawner, eng::ContentCheck& check) {
  const std::size_t checkpoints = spawner.GetComponentsInChildren<CharacterCheckpointTrigger>(true).size();
  const std::size_t zones = spawner.GetZones().size();
  // With 3 checkpoints a racer passes through zones 0 to 3, so four are needed. Extra zones are
  // accepted.
  if (zones < checkpoints + 1)
    check.Refuse("zones", "lists " + std::to_string(zones) + " zones for " + std::to_string(checkpoints) +
                              " checkpoints: a racer is in zone k after k checkpoints, so it needs " +
                              std::to_string(checkpoints + 1));
}

void CheckTrellonSettings(GameSettings& settings, eng::ContentCheck& check) {
  const float d = settings.gameTrellonSettings.jetpackDurationPerFuel;
  // Written as !(d > 0) because NaN fails every comparison and would slip past d <= 0; isfinite
  // then catches infinity.
  if (!(d > 0) || !std::isfinite(d))
    check.Refuse("gameTrellonSettings.jetpackDurationPerFuel",
                 "is " + Shortest(d) + ": a fuel pick-up gives a positive number of seconds of flight");
  if (settings.levelSettingsGroups.empty()) return;
  const auto& levels = settings.levelSettingsGroups.front().levels;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    if (!levels[k]) continue;
    const auto* level = levels[k]->Prototype(check.Index()).GetComponent<ILevelWithTiles>();
    // Empty slots, levels without tiles and other modes are passed over until the first fuel race
    // turns up.
    if (!level || level->GetGameMode() != GameModeType::GameTrellon) continue;
    std::vector<eng::Vector3> positions;
    for (const auto& point : level->tilesPoints) positions.push_back(point.position);
    const int islands = CountTileIslands(positions);
    if (islands < 2)
      check.Refuse("levelSettingsGroups[0].levels[" + std::to_string(k) + "]",
                   "is the first fuel race and has " + std::to_string(islands) +
                       (islands == 1 ? " island" : " islands") +
                       ": its tutorial measures the gap from island 0 to island 1, so it needs at least two");
    // Only the first fuel race is held to two islands, so the search ends here whether or not it
    // was refused.
    return;
  }
}

void RegisterTrellonContentChecks() {
  eng::ContentValidation::AddComponentCheck<ILevel>(&CheckTrellonLevel);
  eng::ContentValidation::AddComponentCheck<JetpackFuelSpawnController>(&JetpackFuelSpawnController::CheckContent);
  eng::ContentValidation::AddComponentCheck<JetpackFuelSpawnController>(&CheckTrellonZones);
  eng::ContentValidation::AddAssetCheck<GameSettings>(&CheckTrellonSettings);
}

}  // namespace Zarvik::Game
