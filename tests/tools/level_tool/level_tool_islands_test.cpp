// Islands of a saved layout: tiles less than 4.0 apart in 3D belong together, in the order of their first
// tiles, with absorbed islands' tiles after the absorbing island's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/level_tool/grid.h"
#include "tools/level_tool/islands.h"
#include "tools/level_tool/level_tool.h"

namespace {

using Islands = std::vector<std::vector<int>>;

TEST(LevelToolIslands, GroupingAndMergeOrder) {
  struct Case {
    const char* what;
    std::vector<eng::Vector3> positions;
    Islands islands;
  };
  const Case cases[] = {
      {"no tiles, no islands", {}, {}},
      {"3 apart chain into one", {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}}, {{0, 1, 2}}},
      {"exactly 4.0 apart is a gap", {{0, 0, 0}, {0, 0, 4}}, {{0}, {1}}},
      {"just under 4.0 joins", {{0, 0, 0}, {0, 0, 3.99f}}, {{0, 1}}},
      {"the distance is 3D: a floor 4 above is apart", {{0, 0, 0}, {0, 4, 0}}, {{0}, {1}}},
      {"diagonal 2.9 x 2.9 (4.1) is apart", {{0, 0, 0}, {2.9f, 0, 2.9f}}, {{0}, {1}}},
      {"a later tile 5 from each keeps three islands", {{0, 0, 0}, {0, 0, 10}, {0, 0, 5}}, {{0}, {1}, {2}}},
      // C joins A in the first pass; B's island is absorbed by A's and its tiles follow.
      {"a bridge tile merges, absorbed tiles follow", {{0, 0, 0}, {0, 0, 6}, {0, 0, 3}}, {{0, 2, 1}}},
      // Islands 1 and 2 merge; the island after them moves down to index 2, island 0 stays first.
      {"merge keeps first-tile order", {{0, 0, 0}, {0, 0, 20}, {0, 0, 26}, {0, 0, 60}, {0, 0, 23}},
       {{0}, {1, 4, 2}, {3}}},
      // Two islands joined only by the last tile: the earliest island absorbs, its own tiles stay first.
      {"late link", {{0, 0, 0}, {0, 0, 1}, {0, 0, 8}, {0, 0, 9}, {0, 0, 4.5f}}, {{0, 1, 4, 2, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LevelTool::CalculateTileIslands(c.positions), c.islands);
  }
}

std::string IslandsOfFixture(const std::string& name) {
  const auto cells = LevelTool::LayOut(LevelTool::ReadGridFile(std::string(GAME_FIXTURES_DIR) + "/level_tool/" + name, name));
  return LevelTool::IslandsText(LevelTool::PointsOf(cells, LevelTool::CellKind::Tile));
}

TEST(LevelToolIslands, AGapOfExactlyFourSplitsTheCourseAndJustUnderDoesNot) {
  EXPECT_EQ(IslandsOfFixture("gap_4_0.grid"),
            "2 islands\n"
            "island 0: 2 tiles, first tile 0 at (0, 0, 0)\n"
            "island 1: 2 tiles, first tile 2 at (6, 0, 0)\n");
  EXPECT_EQ(IslandsOfFixture("gap_3_99.grid"),
            "1 island\n"
            "island 0: 4 tiles, first tile 0 at (0, 0, 0)\n");
}

TEST(LevelToolIslands, StackedFloorsSixApartAreIslandsOfTheirOwn) {
  EXPECT_EQ(IslandsOfFixture("two_floors.grid"),
            "2 islands\n"
            "island 0: 2 tiles, first tile 0 at (0, 6, 0)\n"
            "island 1: 3 tiles, first tile 2 at (0, 0, 0)\n");
}

}  // namespace
