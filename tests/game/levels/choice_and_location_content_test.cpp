// Content the loader refuses: settings that would leave a level without a location or a bonus level, a mode's
// list holding a level of another mode's class, and a choice screen with more cards than a choice has offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "game/testing/game_host.h"

namespace {

TEST(ChoiceAndLocationContent, EachFaultyFixtureIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  const struct {
    std::string file, field, says;
  } expected[] = {
      {"Levels/ChoiceOfferWithoutList.tpl.json", "LevelGameChoiceBonus.gameModes[1].gameModeType",
       "GameFallio, which has no list"},
      {"Settings/LocationsEmpty.json", "locations", "is empty"},
      {"Settings/LocationsRepeatedHash.json", "locations[2].hash", "repeats 0"},
      {"Settings/LocationsWithoutBackground.json", "locations[1].backgroundSettings.template", "is missing"},
      {"Settings/LocationsZeroExperience.json", "locations[1].experienceToComplete", ""},
      {"Settings/ModeListOnAnotherModesClass.json", "gameModes[0].levels[0]",
       "Levels/ChoiceOfferWithoutList, whose level class plays GameChoiceBonus; a list of GameArena"},
      {"Settings/ModeListWithoutLevel.json", "gameModes[0].levels", "is empty"},
      {"UI/ChoiceScreen.tpl.json", "GameChoiceBonusScreen.cards", "holds 3 cards, but Levels/ChoiceOfferWithoutList offers 2"},
  };
  auto errors = eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/choice_and_locations/bad").errors;
  std::vector<std::string> found;
  for (const auto& e : errors) found.push_back(e.File() + " | " + e.Field() + " | " + e.Problem());
  std::sort(found.begin(), found.end());
  ASSERT_EQ(found.size(), std::size(expected)) << ::testing::PrintToString(found);
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i]);
    EXPECT_NE(found[i].find(expected[i].file + " | " + expected[i].field + " | "), std::string::npos);
    EXPECT_NE(found[i].find(expected[i].says), std::string::npos);
  }
}

}  // namespace
