// What the content check refuses in the tip-toe, falling-floors and memorise levels, naming file and field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "game/testing/game_host.h"

namespace {

// Runs the content check once over a folder of faulty levels and looks up each expected refusal
// among the errors it returns. A refusal counts as found when one error has the file as the end of
// its path, exactly the field, and the expected words somewhere in its problem text, so order does
// not matter.
TEST(TouchModesContentChecks, LevelsWithoutTheirSettingsStagesOrFloorsAreRefused) {
  Zarvik::Testing::GameHost host;
  struct Refusal {
    std::string file, field, says;
  };
  const std::vector<Refusal> expected{
      {"Levels/TipToeOnColours.tpl.json", "components[0].tileContentSettings", "expected a TilesContentSettingsTipToe"},
      {"Levels/FloorsWithoutSettings.tpl.json", "LevelFallio.tileContentSettings", "at least one content settings"},
      {"Levels/FloorsWithoutSettings.tpl.json", "LevelFallio.breakableTilesPoints[0].tilesPoints[0].rotation", "zero length"},
      {"Levels/MemoriseWithoutStages.tpl.json", "LevelPerfectMatch.tileContentSettings", "at least one stage"},
  };
  const auto errors = eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/touch_modes/bad").errors;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.file + " " + e.field);
    bool found = false;
    for (const auto& got : errors)
      found = found || (got.File().ends_with(e.file) && got.Field() == e.field && got.Problem().find(e.says) != std::string::npos);
    EXPECT_TRUE(found);
  }
  // Further errors are tolerated as long as they lie under Levels; one against a settings file
  // elsewhere in the folder fails here.
  for (const auto& got : errors)
    EXPECT_NE(got.File().find("/Levels/"), std::string::npos) << "the contents themselves are sound: " << got.File();
}

}  // namespace
