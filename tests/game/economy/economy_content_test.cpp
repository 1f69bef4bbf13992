// The content check on the level-end rewards' content: each faulty fixture refused, naming its file and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/content_error.h"
#include "game/testing/game_host.h"

namespace economy_content_test {
namespace {

TEST(EconomyContentCheck, EachFaultyFileIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  struct Refusal {
    std::string file, field, says;
  };
  const std::vector<Refusal> expected{
      {"Multiplier/BadBlocks.tpl.json", "CharacterRunningMultiplierArrowHolder.multipliers[0]", "multiplies by 0"},
      {"Multiplier/BadBlocks.tpl.json", "CharacterRunningMultiplierArrowHolder.multipliers[1]", "has no collider"},
      {"Multiplier/BadBlocks.tpl.json", "CharacterRunningMultiplierArrowHolder.multipliers[2]", "off the \"Store\" layer"},
      {"Multiplier/EmptyBlocks.tpl.json", "CharacterRunningMultiplierArrowHolder.multipliers", "is empty"},
      {"Multiplier/RunnerNoController.tpl.json", "FinishMultiplierCharacter", "no animator controller"},
      {"Multiplier/RunnerNoDance.tpl.json", "FinishMultiplierCharacter", "trigger \"dance\""},
      {"Names/NoNameFits.tpl.json", "RandomNameAndCountryManager.countries", "need a flag"},
      {"Names/NoNameFits.tpl.json", "RandomNameAndCountryManager.namesListPath", "no name of at most 3"},
      {"Names/NoNamesFile.tpl.json", "RandomNameAndCountryManager.countries", "need a flag"},
      {"Names/NoNamesFile.tpl.json", "RandomNameAndCountryManager.namesListPath", "no text file"},
      {"Settings/LeaderBoardSettings.json", "placeProgression.x", "below 1"},
      {"Settings/LeaderBoardSettings.json", "placeProgression.y", "below placeProgression.x"},
      {"Settings/LeaderBoardSettings.json", "scrollSpeed", "above 0"},
  };
  auto errors = eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/economy/level_end_bad").errors;
  std::sort(errors.begin(), errors.end(), [](const eng::ContentError& a, const eng::ContentError& b) {
    return a.File() + a.Field() < b.File() + b.Field();
  });
  ASSERT_EQ(errors.size(), expected.size());
  for (std::size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(errors[i].File() + " " + errors[i].Field() + ": " + errors[i].Problem());
    EXPECT_NE(errors[i].File().find(expected[i].file), std::string::npos);
    EXPECT_EQ(errors[i].Field(), expected[i].field);
    EXPECT_NE(errors[i].Problem().find(expected[i].says), std::string::npos);
  }
}

}  // namespace
}  // namespace economy_content_test
