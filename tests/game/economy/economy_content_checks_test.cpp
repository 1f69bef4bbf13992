// What the loaders refuse of the currencies' content, each refusal naming its file and field: a currency
// without an icon, pick-ups the physics would not report as the game needs, and pooled types lent with no
// template to make them from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace {

using content_test::Refusal;

void ExpectRefusals(const std::string& fixture, const std::vector<Refusal>& expected) {
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/economy/" + fixture, expected);
}

TEST(EconomyContentChecks, EachFaultyFixtureIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  ExpectRefusals("bad", {
      // The first coins entry has no sprite (a later one does not count); bricks have no entry at all.
      {"Settings/GameSettings.json", "currencySettings.currencies[1].currencySprite", "coins would have no icon"},
      {"Settings/GameSettings.json", "currencySettings.currencies", "no entry for bricks"},
      {"Pickups/BareGem.tpl.json", "Gem", "needs a kinematic Rigidbody"},
      {"Pickups/BareGem.tpl.json", "Gem", "needs a trigger collider"},
      {"Pickups/RollingGem.tpl.json", "Gem", "not kinematic"},
      {"Pickups/SolidBrick.tpl.json", "Brick", "not a trigger"},
      {"UI/Counters.tpl.json", "Gems/GemsScreen", "InGameGemImage"},
      {"UI/Counters.tpl.json", "Bricks/BricksScreen", "InGameBrickImage"},
      // The race carries no tile colours: the tile levels' own check, not the currencies'.
      {"Levels/Race.tpl.json", "LevelDefault", "needs its content settings"},
  });
  // The same level with no pick-up templates at all: both spawners lend from pools that do not exist.
  ExpectRefusals("nopool", {
      {"Levels/Race.tpl.json", "Gems/GemsSpawner", "pooled type Gem"},
      {"Levels/Race.tpl.json", "Bricks/BricksSpawner", "pooled type Brick"},
      {"Levels/Race.tpl.json", "LevelDefault", "needs its content settings"},
  });
}

}  // namespace
