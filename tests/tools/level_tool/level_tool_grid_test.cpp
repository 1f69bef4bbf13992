// Grid drawings laid out in course order, and drawings the tool refuses with their file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "tools/level_tool/grid.h"
#include "tools/level_tool/level_tool_error.h"

namespace {

using LevelTool::CellKind;
using LevelTool::GridCell;

const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/level_tool/";

std::vector<eng::Vector3> Positions(const std::vector<GridCell>& cells) {
  std::vector<eng::Vector3> out;
  for (const auto& c : cells) out.push_back(c.point.position);
  return out;
}

// The message of the LevelToolError `read` throws; empty when it throws none.
template <class F>
std::string ErrorOf(F read) {
  // Only a LevelToolError is turned into text. Any other exception passes through and fails the
  // test, so it cannot pass for a proper refusal.
  try {
    read();
  } catch (const LevelTool::LevelToolError& e) {
    return e.what();
  }
  return {};
}

// The bare name goes along with the full path because it is what error messages show.
std::vector<GridCell> LayOutFixture(const std::string& name) {
  return LevelTool::LayOut(LevelTool::ReadGridFile(kFixtures + name, name));
}

TEST(LevelToolGrid, FixturesLayOutInCourseOrderFromTheBottomRowUp) {
  // Worked out in double and rounded once, about 1.7320508. Doubling a float is exact, so 2 * h is
  // also the correctly rounded height of the third row.
  const float h = static_cast<float>(2 * std::sqrt(3.0) / 2);  // hex row pitch at pitch 2
  struct Case {
    const char* fixture;
    std::vector<eng::Vector3> positions;
  };
  // A gap yields no cell but still takes up its column: the bottom row of rect.grid has tiles at x
  // -2 and 2 and nothing at 0.
  const Case cases[] = {
      // Bottom line first, each row left to right; the short top row ends early.
      {"rect.grid", {{-2, 0, 10}, {2, 0, 10}, {-2, 0, 12}, {0, 0, 12}, {2, 0, 12}, {0, 0, 14}}},
      // Odd rows (1) shift half a pitch; rows are pitch * sqrt(3) / 2 apart; every tile at the floor's height.
      {"hex.grid", {{0, 0.5f, 0}, {2, 0.5f, 0}, {1, 0.5f, h}, {3, 0.5f, h}, {0, 0.5f, 2 * h}, {2, 0.5f, 2 * h}}},
      // Floors in the order written, each from its own bottom row at the origin.
      {"two_floors.grid", {{0, 6, 0}, {2, 6, 0}, {0, 0, 0}, {2, 0, 0}, {4, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto cells = LayOutFixture(c.fixture);
    // Stops the case on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(cells.size(), c.positions.size());
    const auto positions = Positions(cells);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      SCOPED_TRACE(i);
      // Compared exactly and without a tolerance, so even the last bit of a position matters.
      EXPECT_EQ(positions[i].x, c.positions[i].x);
      EXPECT_EQ(positions[i].y, c.positions[i].y);
      EXPECT_EQ(positions[i].z, c.positions[i].z);
      EXPECT_EQ(cells[i].kind, CellKind::Tile);
    }
  }
}

TEST(LevelToolGrid, RotationIsTheIdentityUnlessAYawIsGiven) {
  for (const auto& cell : LayOutFixture("rect.grid")) EXPECT_EQ(cell.point.rotation, eng::Quaternion::Identity());
  // hex.grid gives a yaw of 30 degrees, a turn about the y axis that all its tiles share.
  const eng::Quaternion turned = eng::Quaternion::Euler(0, 30, 0);
  for (const auto& cell : LayOutFixture("hex.grid")) EXPECT_EQ(cell.point.rotation, turned);
}

TEST(LevelToolGrid, CellsKnowTheirFloorRowAndColumn) {
  // Cells 0 and 1 belong to the first floor and 2 to 4 to the second, where rows count from 0
  // again. The last cell is therefore floor 1, row 0, column 2.
  const auto cells = LayOutFixture("two_floors.grid");
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[1].floor, 0);
  EXPECT_EQ(cells[1].column, 1);
  EXPECT_EQ(cells[4].floor, 1);
  EXPECT_EQ(cells[4].row, 0);
  EXPECT_EQ(cells[4].column, 2);
}

TEST(LevelToolGrid, PositionsAreRoundedOnceNotSummedRowByRow) {
  // 0.1 added up 30 times in float drifts from 3.0; worked out in double it lands on the float of 3.0.
  std::string text = "origin 0 0\npitch 0.1\nshape rect\nfloor 0\n";
  // 31 rows make 30 steps of 0.1, so the top row, which comes last in course order, lies at z 3.
  for (int i = 0; i < 31; ++i) text += "#\n";
  const auto cells = LevelTool::LayOut(LevelTool::ParseGrid(text, "drift.grid"));
  ASSERT_EQ(cells.size(), 31u);
  EXPECT_EQ(cells.back().point.position.z, 3.0f);
  EXPECT_EQ(cells[1].point.position.z, 0.1f);
}

TEST(LevelToolGrid, CommentsBlankLinesAndTrailingBlanksAreIgnored) {
  const auto grid = LevelTool::ParseGrid("// header\r\norigin 1 2 // x z\r\npitch 3\r\nshape rect\r\n\r\nfloor 0\r\n#.#  \r\n",
                                         "crlf.grid");
  ASSERT_EQ(grid.floors.size(), 1u);
  ASSERT_EQ(grid.floors[0].rows.size(), 1u);
  EXPECT_EQ(grid.floors[0].rows[0].cells, "#.#");
  // Skipped lines still count: comment, origin, pitch, shape, blank and floor take 1 to 6, so the
  // row is on 7 as an editor shows it.
  EXPECT_EQ(grid.floors[0].rows[0].line, 7);
  EXPECT_EQ(grid.originX, 1);
  EXPECT_EQ(grid.originZ, 2);
}

TEST(LevelToolGrid, BadDrawingsNameTheFileAndLine) {
  struct Case {
    const char* fixture;
    const char* message;
  };
  // Blanks are dropped only at the end of a row; a leading one would shift the columns and is
  // refused. Before the first floor each line is read as a header, hence the message about "##".
  const Case cases[] = {
      {"unknown_symbol.grid", "unknown_symbol.grid:7: column 2: unknown row character \"x\" (rows hold '.' a gap, '#' a tile, 'b' a breakable tile, '0' to '9' a tile of that content index)"},
      {"leading_space.grid", "leading_space.grid:6: column 1: unknown row character a space"},
      {"missing_pitch.grid", "missing_pitch.grid:4: missing header \"pitch\""},
      {"origin_one_value.grid", "origin_one_value.grid:1: \"origin\" takes 2 numbers (world x and z), got 1 value(s)"},
      {"floor_without_height.grid", "floor_without_height.grid:4: \"floor\" takes its height (1 number), got 0 value(s)"},
      {"header_after_floor.grid", "header_after_floor.grid:6: header \"pitch\" must come before the first floor"},
      {"unknown_shape.grid", "unknown_shape.grid:3: \"shape\" takes rect or hex, got \"round\""},
      {"pitch_not_a_number.grid", "pitch_not_a_number.grid:2: \"pitch\" takes numbers, got \"two\""},
      {"pitch_zero.grid", "pitch_zero.grid:2: \"pitch\" must be above 0"},
      {"header_twice.grid", "header_twice.grid:3: \"pitch\" given twice (first on line 2)"},
      {"row_before_floor.grid", "row_before_floor.grid:4: unknown header \"##\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string error = ErrorOf([&] { LevelTool::ReadGridFile(kFixtures + "bad/" + c.fixture, c.fixture); });
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the error begins with the message.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(LevelToolGrid, ValuesThatAreNotPlainFiniteNumbersAreRefused) {
  // A plain strtod would accept nan, inf, 0x10 and +1, turn 1e999 into infinity and stop at the
  // comma in 1,5.
  for (const char* origin : {"origin 0 nan", "origin 0 inf", "origin 0 1e999", "origin 0 0x10", "origin 0 +1", "origin 0 1,5"}) {
    SCOPED_TRACE(origin);
    EXPECT_EQ(ErrorOf([&] { LevelTool::ParseGrid(std::string(origin) + "\npitch 2\nshape rect\nfloor 0\n#\n", "n.grid"); })
                  .rfind("n.grid:1: \"origin\" takes numbers, got", 0),
              0u);
  }
}

TEST(LevelToolGrid, ACellBeyondTheRangeOfAFloatIsRefusedWithItsLine) {
  // 1e300 fits a double, so parsing succeeds. It exceeds the largest float, about 3.4e38, so
  // LayOut refuses it and still knows the row's line, 5.
  const auto grid = LevelTool::ParseGrid("origin 1e300 0\npitch 2\nshape rect\nfloor 0\n#\n", "far.grid");
  EXPECT_EQ(ErrorOf([&] { LevelTool::LayOut(grid); }), "far.grid:5: column 1: the cell lies beyond the range of a float");
}

TEST(LevelToolGrid, AMissingFileIsNamed) {
  // The whole message is compared: it holds the display name and not the full path.
  EXPECT_EQ(ErrorOf([] { LevelTool::ReadGridFile(kFixtures + "no_such.grid", "no_such.grid"); }),
            "no_such.grid: no such file");
}

}  // namespace
