// What content-check refuses in a world map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace world_map_content_test {
namespace {

// Each entry gives the file, the path of the field and words from the message. Indices count from
// 0, so generatedTiles[5] is the sixth tile. One mistake can earn two refusals: a missing finish
// mark is reported on the tile and again on its location's bound, and a tile that does not advance
// also upsets the end of the bound it belongs to. Both entries are needed for such a map.
TEST(WorldMapContentCheck, EachFaultyMapIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // The Good map is not among them.
  const std::vector<content_test::Refusal> expected{
      {"WorldMap/BoundsNotContiguous.tpl.json", "WorldMapGenerator.locationBounds[1].from", "not contiguous"},
      {"WorldMap/CountsDifferFromExperience.tpl.json", "WorldMapGenerator.locationBounds[0]",
       "experienceToComplete is 3"},
      {"WorldMap/FirstTileOffZero.tpl.json", "WorldMapGenerator.generatedTiles[0]", "must sit at z 0"},
      {"WorldMap/NoFinishMark.tpl.json", "WorldMapGenerator.generatedTiles[5]", "needs isFinish"},
      {"WorldMap/NoFinishMark.tpl.json", "WorldMapGenerator.locationBounds[1]", "experienceToComplete is 2"},
      {"WorldMap/NoLocationFinishMark.tpl.json", "WorldMapGenerator.generatedTiles[2]", "needs isLocationFinish"},
      {"WorldMap/OneBoundForTwoLocations.tpl.json", "WorldMapGenerator.locationBounds", "one per location"},
      {"WorldMap/TilesNotAdvancing.tpl.json", "WorldMapGenerator.generatedTiles[2]", "does not advance along +z"},
      {"WorldMap/TilesNotAdvancing.tpl.json", "WorldMapGenerator.locationBounds[0].to",
       "not the z of its location's last tile"},
  };
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/world_map/bad", expected);
}

}  // namespace
}  // namespace world_map_content_test
