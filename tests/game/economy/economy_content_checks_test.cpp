// What the loaders refuse of the currencies' content, each refusal naming its file and field: a currency
// without an icon, pick-ups the physics would not report as the game needs, and pooled types lent with no
// template to make them from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/content_error.h"
#include "game/testing/game_host.h"

namespace {

struct Refusal {
  std::string file;  // below resources/
  std::string field;
  std::string says;  // a part of the problem
  bool operator<(const Refusal& o) const { return std::tie(file, field, says) < std::tie(o.file, o.field, o.says); }
};

std::vector<Refusal> Found(const std::string& fixture) {
  std::vector<Refusal> out;
  for (const auto& e : eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/economy/" + fixture).errors) {
    const auto at = e.File().find("resources/");
    if (at == std::string::npos) continue;  // layout notes of other files are not refusals of content
    out.push_back({e.File().substr(at + 10), e.Field(), e.Problem()});
  }
  std::sort(out.begin(), out.end());
  return out;
}

void ExpectRefusals(const std::string& fixture, std::vector<Refusal> expected) {
  std::sort(expected.begin(), expected.end());
  const std::vector<Refusal> found = Found(fixture);
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].file + " " + found[i].field + ": " + found[i].says);
    EXPECT_EQ(found[i].file, expected[i].file);
    EXPECT_EQ(found[i].field, expected[i].field);
    EXPECT_NE(found[i].says.find(expected[i].says), std::string::npos) << "expected: " << expected[i].says;
  }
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
