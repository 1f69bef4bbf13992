// What content-check refuses in a world map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "game/testing/game_host.h"

namespace world_map_content_test {
namespace {

TEST(WorldMapContentCheck, EachFaultyMapIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  struct Refusal {
    std::string file, field, says;
  };
  const std::vector<Refusal> expected{
      {"BoundsNotContiguous", "WorldMapGenerator.locationBounds[1].from", "not contiguous"},
      {"CountsDifferFromExperience", "WorldMapGenerator.locationBounds[0]", "experienceToComplete is 3"},
      {"FirstTileOffZero", "WorldMapGenerator.generatedTiles[0]", "must sit at z 0"},
      {"NoFinishMark", "WorldMapGenerator.generatedTiles[5]", "needs isFinish"},
      {"NoFinishMark", "WorldMapGenerator.locationBounds[1]", "experienceToComplete is 2"},
      {"NoLocationFinishMark", "WorldMapGenerator.generatedTiles[2]", "needs isLocationFinish"},
      {"OneBoundForTwoLocations", "WorldMapGenerator.locationBounds", "one per location"},
      {"TilesNotAdvancing", "WorldMapGenerator.generatedTiles[2]", "does not advance along +z"},
      {"TilesNotAdvancing", "WorldMapGenerator.locationBounds[0].to", "not the z of its location's last tile"},
  };
  auto errors = eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/world_map/bad").errors;
  std::sort(errors.begin(), errors.end(), [](const eng::ContentError& a, const eng::ContentError& b) {
    return a.File() + a.Field() < b.File() + b.Field();
  });
  ASSERT_EQ(errors.size(), expected.size());  // the Good map is not among them
  for (std::size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(errors[i].File() + " " + errors[i].Field() + ": " + errors[i].Problem());
    EXPECT_NE(errors[i].File().find("WorldMap/" + expected[i].file + ".tpl.json"), std::string::npos);
    EXPECT_EQ(errors[i].Field(), expected[i].field);
    EXPECT_NE(errors[i].Problem().find(expected[i].says), std::string::npos);
  }
}

}  // namespace
}  // namespace world_map_content_test
