// The fuel race's content: what the content check refuses, and the shipped fuel-race levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/game_settings.h"
#include "game/levels/level_trellon_infos.h"
#include "game/levels/mode_levels.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/levels/trellon/trellon_content_checks.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/finish_pedestal.h"
#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace {

using Zarvik::Game::JetpackFuelSpawnController;

// Tests the fuel race's data without playing a race. One test hands a folder of faulty content to
// a shared helper along with the refusals it must produce, one feeds bare positions to the island
// count, and the last loads the shipped settings and levels and compares their tiles, checkpoints
// and fuel zones with each other. The last test uses that same island count on the levels' saved
// tile points.
TEST(TrellonContent, EachFaultyFuelRaceIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/trellon/bad", {
      {"Levels/FewZones.tpl.json", "JetpackFuelSpawnController.zones", "lists 2 zones for 2 checkpoints"},
      {"Levels/OneIsland.tpl.json", "LevelTrellon", "needs a JetpackFuelSpawnController"},
      {"Levels/OneIsland.tpl.json", "LevelTrellon", "needs a LevelTrellonInfos"},
      {"Levels/TwoIslands.tpl.json", "JetpackFuelSpawnController.zones[0].fuelRespawnTime", "positive number"},
      {"Levels/TwoIslands.tpl.json", "JetpackFuelSpawnController.zones[1].spawnPoints", "at least one spawn point"},
      {"Settings/GameSettings.json", "gameTrellonSettings.jetpackDurationPerFuel", "positive number"},
      // Only the first fuel race of the list is held to two islands: OneIsland, the second, is not.
      {"Settings/GameSettings.json", "levelSettingsGroups[0].levels[0]", "has 1 island"},
  });
}

TEST(TrellonContent, IslandsAreTheGroupsOfTilesLessThanFourApart) {
  struct Case {
    const char* name;
    std::vector<eng::Vector3> tiles;
    int islands;
  };
  // Being linked carries over from tile to tile: the ends of the row are 6 apart, yet the middle
  // tile, 3 from both, makes them one island. The limit itself is excluded, so tiles exactly 4
  // apart stay separate.
  const std::vector<Case> cases{
      {"none", {}, 0},
      {"a row 3 apart", {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}}, 1},
      {"exactly 4 apart", {{0, 0, 0}, {0, 0, 4}}, 2},
      // The third tile links the first two, though it comes last.
      {"linked by a later tile", {{0, 0, 0}, {0, 0, 6}, {0, 0, 3}}, 1},
      {"5 apart each way", {{0, 0, 0}, {0, 0, 10}, {0, 0, 5}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Zarvik::Game::CountTileIslands(c.tiles), c.islands);
  }
}

// Checks the shipped levels as saved data, since a zone that does not match its stretch of the
// course would still load.
TEST(TrellonContent, TheShippedFuelRacesHaveThreeIslandsTwoCheckpointsAndAZoneOfFuelForEachStretch) {
  Zarvik::Testing::GameHost host;
  std::vector<eng::ContentError> errors;
  eng::Resources resources(std::string(GAME_SOURCE_DIR) + "/content", {.errors = &errors});
  const auto* settings = resources.Load<Zarvik::Game::GameSettings>("Settings/GameSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_GT(settings->gameTrellonSettings.jetpackDurationPerFuel, 0);
  EXPECT_NE(settings->gameTrellonSettings.jetpackFuelTemplate, nullptr);
  std::vector<const Zarvik::Game::LevelTrellonInfos*> infos;
  for (const char* name : {"Levels/Trellon01", "Levels/Trellon02"}) {
    SCOPED_TRACE(name);
    const auto* tpl = resources.Load<eng::Template>(name);
    ASSERT_NE(tpl, nullptr);
    // The prototype is read in place; no level is instantiated, so the islands are counted from
    // the saved points rather than from spawned tiles.
    const eng::GameObject& level = tpl->Prototype();
    const auto* tiles = level.GetComponent<Zarvik::Game::ILevelWithTiles>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->GetGameMode(), Zarvik::Game::GameModeType::GameTrellon);
    std::vector<eng::Vector3> positions;
    for (const auto& p : tiles->tilesPoints) positions.push_back(p.position);
    EXPECT_EQ(Zarvik::Game::CountTileIslands(positions), 3);
    EXPECT_EQ(level.GetComponentsInChildren<Zarvik::Game::CharacterCheckpointTrigger>(true).size(), 2u);
    EXPECT_NE(level.GetComponentInChildren<Zarvik::Game::FinishPedestal>(true), nullptr);
    const auto* spawner = level.GetComponent<JetpackFuelSpawnController>();
    ASSERT_NE(spawner, nullptr);
    // One zone more than there are checkpoints: before the first, between the two, and after the
    // second. Fatal, because the loop below takes its length from this list.
    ASSERT_EQ(spawner->GetZones().size(), 3u);
    // Zone k is where a racer is after k checkpoints: its points lie on tiles between checkpoint k - 1
    // and checkpoint k.
    std::vector<float> bounds{-1e9f};
    // The checkpoints' z positions go in after the low bound already there.
    for (const auto* cp : level.GetComponentsInChildren<Zarvik::Game::CharacterCheckpointTrigger>(true))
      bounds.push_back(cp->GetTransform()->GetPosition().z);
    // Sorting starts after the first entry because the checkpoints may come in any order along the
    // course, while the low bound has to stay in front.
    std::sort(bounds.begin() + 1, bounds.end());
    // With two checkpoints this makes four bounds for three zones, so zone k lies between
    // bounds[k] and bounds[k + 1], and the first and last zones are open-ended in practice.
    bounds.push_back(1e9f);
    for (std::size_t k = 0; k < spawner->GetZones().size(); ++k) {
      const auto& zone = spawner->GetZones()[k];
      EXPECT_FALSE(zone.GetAllSpawnPoints().empty()) << "zone " << k;
      for (const auto& point : zone.GetAllSpawnPoints()) {
        // Both comparisons with the bounds are strict: a point at exactly a checkpoint's z belongs
        // to neither zone and fails.
        const eng::Vector3 at = point->GetPosition();
        EXPECT_GT(at.z, bounds[k]) << "zone " << k;
        EXPECT_LT(at.z, bounds[k + 1]) << "zone " << k;
        // Compares x and z only, within 0.01 to absorb rounding, because a fuel point may sit at a
        // different height from its tile.
        EXPECT_TRUE(std::any_of(positions.begin(), positions.end(),
                                [&](eng::Vector3 t) { return std::abs(t.x - at.x) < 0.01f && std::abs(t.z - at.z) < 0.01f; }))
            << "zone " << k << " point at x " << at.x << ", z " << at.z << " lies on no tile";
      }
    }
    // Kept for the comparison after the loop. The pointers lead into templates loaded through
    // resources, which is declared outside the loop and so outlives it.
    infos.push_back(level.GetComponent<Zarvik::Game::LevelTrellonInfos>());
    ASSERT_NE(infos.back(), nullptr);
  }
  // The second race is another race: other bots, other ticks.
  EXPECT_NE(infos[0]->botsCount, infos[1]->botsCount);
  // Each value is compared by itself, so two races that differ in the number of bots but share a
  // tick count still fail.
  EXPECT_NE(infos[0]->tikCount, infos[1]->tikCount);
}

}  // namespace
