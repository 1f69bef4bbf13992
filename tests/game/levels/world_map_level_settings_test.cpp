// The per-mode level lists the bonus choice takes its levels from: the first list of a mode answers, indexes
// wrap round it, and a list with nothing in it gives nothing rather than a division by zero.
#include "game/levels/world_map_level_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Game::GameModeType;
using Zarvik::WorldMap::WorldMapLevelSettings;

// Templates are owned by `made`, while the lists hold bare pointers to them. `names` grows in step
// with `made`, so one index serves both.
class WorldMapLevelListsTest : public ::testing::Test {
 protected:
  // The returned pointer stays good when `made` grows, because the vector moves its unique_ptrs
  // and not the templates they own.
  const eng::Template* Level(const std::string& name) {
    made.push_back(eng::Template::FromJson(eng::ParseJson(R"({"name": ")" + name + R"("})", name), name + ".tpl.json"));
    names.push_back(name);
    return made.back().get();
  }
  std::string NameAt(GameModeType mode, int index) {
    const eng::Template* tpl = lists.GetLevelTemplateAtIndex(mode, index);
    return NameOf(tpl);
  }
  // Matches by address, not by the template's own name. A null pointer is never in `made`, so it
  // comes back as "none", which is how the tests spell no level.
  std::string NameOf(const eng::Template* tpl) const {
    for (std::size_t i = 0; i < made.size(); ++i)
      if (made[i].get() == tpl) return names[i];
    return "none";
  }

  Zarvik::Testing::GameHost host;
  std::vector<std::unique_ptr<eng::Template>> made;
  std::vector<std::string> names;
  WorldMapLevelSettings lists;
};

TEST_F(WorldMapLevelListsTest, TheFirstListOfAModeAnswersWithItsIndexWrappedRound) {
  lists.gameModes.push_back({"", GameModeType::GameTipToe, {Level("A"), Level("B"), Level("C")}});
  // A second list of the same mode, there to show that it is neither chosen nor joined to the
  // first.
  lists.gameModes.push_back({"", GameModeType::GameTipToe, {Level("Later")}});
  lists.gameModes.push_back({"", GameModeType::GameArena, {Level("Arena")}});
  const struct {
    GameModeType mode;
    int index;
    const char* level;
  } cases[] = {
      {GameModeType::GameTipToe, 0, "A"},  {GameModeType::GameTipToe, 2, "C"},
      {GameModeType::GameTipToe, 7, "B"},  {GameModeType::GameTipToe, -1, "C"},
      {GameModeType::GameArena, 5, "Arena"}, {GameModeType::GameFallio, 0, "none"},
  };
  // With three levels, 7 wraps to 7 - 2 * 3 = 1, "B", and -1 wraps to the last, "C", where a plain
  // C++ remainder would stay at -1. A single-level list answers any index with that level.
  // GameFallio has no list here, which gives "none".
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Zarvik::Game::GameModeTypeName(c.mode)) + " " + std::to_string(c.index));
    EXPECT_EQ(NameAt(c.mode, c.index), c.level);
  }
  EXPECT_EQ(lists.FindGameMode(GameModeType::GameTipToe)->LevelsCount(), 3);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error), 0) << "a mode without a list is no error of the lists";
}

TEST_F(WorldMapLevelListsTest, AnEmptyListGivesNoLevelWithAnError) {
  lists.gameModes.push_back({"", GameModeType::GameFallio, {}});
  EXPECT_EQ(NameAt(GameModeType::GameFallio, 3), "none");
  EXPECT_EQ(lists.FindGameMode(GameModeType::GameFallio)->GetRandomLevelTemplate(), nullptr);
  // Two errors, one for the indexed lookup and one for the random draw.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Error, "GameFallio is empty"), 2);
}

TEST_F(WorldMapLevelListsTest, ARandomLevelIsNeverTakenFromTheBonusList) {
  lists.gameModes.push_back({"", GameModeType::GameBonus, {Level("Gems")}});
  // With the bonus list as the sole list, the draw has nothing left to choose from and gives null.
  EXPECT_EQ(lists.GetRandomLevelTemplate(), nullptr);
  lists.gameModes.push_back({"", GameModeType::GameArena, {Level("Arena1"), Level("Arena2")}});
  // The draw is random, so it is repeated: if both lists were equally likely, twenty draws would
  // all miss "Gems" about once in a million runs.
  for (int i = 0; i < 20; ++i) EXPECT_NE(NameOf(lists.GetRandomLevelTemplate()), "Gems");
}

}  // namespace
