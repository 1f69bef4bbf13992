// The content check on the level-end rewards' content: each faulty fixture refused, naming its file and field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace economy_content_test {
namespace {

// Runs the content check over one folder of faulty fixtures and compares what it refuses with the
// list. Some files carry several faults, so the check must go on after the first:
// LeaderBoardSettings.json alone is refused for three fields.
TEST(EconomyContentCheck, EachFaultyFileIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // Each entry gives the file, the field and a piece of the message. BadBlocks has a different
  // fault in each of its three blocks, so the index shows that the right block is named. A new
  // faulty fixture in the folder needs its entry here.
  const std::vector<content_test::Refusal> expected{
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
  // GAME_FIXTURES_DIR comes from the build, so the test does not depend on the working directory.
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/economy/level_end_bad", expected);
}

}  // namespace
}  // namespace economy_content_test
