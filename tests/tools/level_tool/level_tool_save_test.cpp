// The layout saves on a level component: its points, its fingerprint line and the zero-tiles refusal; the
// tip-toe decoys with their fingerprint; the falling floors grouped by height, logged with the save's time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/json_io.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "framework/utils/base_point.h"
#include "tools/level_tool/tile_saves.h"

namespace {

using Kestrin::Utils::BasePoint;

std::vector<BasePoint> At(const std::vector<eng::Vector3>& positions) {
  std::vector<BasePoint> points;
  for (const auto& p : positions) points.emplace_back(p, eng::Quaternion::Identity());
  return points;
}

TEST(LevelToolSave, TwoTilesAtThreeFourAndTheOriginLogFive) {
  eng::Json level = {{"$type", "LevelDefault"}, {"tilesPoints", eng::Json::array()}};
  eng::LogCapture log;
  ASSERT_TRUE(LevelTool::SaveTilesPositions(At({{3, 0, 4}, {0, 0, 0}}), level));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, eng::LogType::Log);
  EXPECT_EQ(log.Entries()[0].message, "Tiles positions saved 5!");
  EXPECT_EQ(eng::JsonText(level["tilesPoints"]),
            R"([{"position":[3,0,4],"rotation":[0,0,0,1]},{"position":[0,0,0],"rotation":[0,0,0,1]}])");
}

TEST(LevelToolSave, FingerprintIsAFloatSumInListOrderWrittenShortest) {
  struct Case {
    std::vector<eng::Vector3> positions;
    const char* text;
  };
  const Case cases[] = {
      {{{3, 0, 4}, {0, 0, 0}}, "5"},
      {{{1, 1, 1}}, "1.7320508"},
      {{{0, 0, 2.5f}}, "2.5"},
      // Ten times 0.1 added in float is not 1: the sum is kept as the game keeps it, not in double.
      {std::vector<eng::Vector3>(10, {0, 0, 0.1f}), "1.0000001"},
      // Far tiles first: the later single units are lost to float rounding (double would give 16777218).
      {{{0, 0, 16777216.0f}, {0, 0, 1}, {0, 0, 1}}, "16777216"},
      {{{-3, 0, -4}}, "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LevelTool::FloatText(LevelTool::TilesPositionsFingerprint(At(c.positions))), c.text);
  }
}

TEST(LevelToolSave, ZeroTilesLogsTheErrorAndLeavesTheComponentAsItWas) {
  eng::Json level = {{"$type", "LevelDefault"},
                     {"tilesPoints", eng::Json::array({{{"position", {1, 2, 3}}, {"rotation", {0, 0, 0, 1}}}})}};
  const eng::Json before = level;
  eng::LogCapture log;
  EXPECT_FALSE(LevelTool::SaveTilesPositions({}, level));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, eng::LogType::Error);
  EXPECT_EQ(log.Entries()[0].message, "Trying to save tiles positions having zero tiles on scene.");
  EXPECT_EQ(level, before);
}

TEST(LevelToolSave, SavedPointsReadBackAsTheSameFloats) {
  // Values with no short decimal form (hex rows, turned tiles) must come back bit for bit.
  const std::vector<BasePoint> points = {
      {{0.1f, -0.0f, 1.7320508f}, eng::Quaternion::Euler(0, 30, 0)},
      {{-2, 0.5f, 16777216.0f}, eng::Quaternion::Identity()},
      {{1e-7f, 3.4e38f, -123456.79f}, {0.70710677f, 0, 0, 0.70710677f}},
  };
  eng::Json level = eng::Json::object();
  eng::LogCapture log;
  ASSERT_TRUE(LevelTool::SaveTilesPositions(points, level));
  std::vector<BasePoint> read;
  eng::FromJson(level["tilesPoints"], read);
  ASSERT_EQ(read.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read[i].position, points[i].position);
    EXPECT_EQ(read[i].rotation, points[i].rotation);
  }
  // -0 is written as 0, whole numbers without a fraction.
  EXPECT_EQ(eng::JsonText(level["tilesPoints"][1]), R"({"position":[-2,0.5,16777216],"rotation":[0,0,0,1]})");
  EXPECT_EQ(eng::JsonText(level["tilesPoints"][0]["position"][1]), "0");
}

TEST(LevelToolSave, DecoysReplaceTheBreakableLayoutAndLogTheirFingerprint) {
  struct Case {
    std::vector<eng::Vector3> positions;
    const char* json;
    const char* log;
  };
  const Case cases[] = {
      {{{3, 0, 4}, {0, 0, 0}},
       R"([{"position":[3,0,4],"rotation":[0,0,0,1]},{"position":[0,0,0],"rotation":[0,0,0,1]}])",
       "Tiles positions saved 5!"},
      // No decoys is a layout as well: the old ones go, nothing is refused.
      {{}, "[]", "Tiles positions saved 0!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    eng::Json level = {{"$type", "LevelTipToe"},
                       {"tilesPoints", eng::Json::array({{{"position", {1, 2, 3}}, {"rotation", {0, 0, 0, 1}}}})},
                       {"breakableTilesPoints", eng::Json::array({{{"position", {9, 9, 9}}, {"rotation", {0, 0, 0, 1}}}})}};
    const eng::Json path = level["tilesPoints"];
    eng::LogCapture log;
    LevelTool::SaveBreakableTilesPositions(At(c.positions), level);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, eng::LogType::Log);
    EXPECT_EQ(log.Entries()[0].message, c.log);
    EXPECT_EQ(eng::JsonText(level["breakableTilesPoints"]), c.json);
    EXPECT_EQ(level["tilesPoints"], path) << "the path is another save";
  }
}

TEST(LevelToolSave, FloorsGroupByTheirFirstPointsHeightAndLogTheTimeOfTheSave) {
  struct Case {
    std::vector<float> heights;
    std::vector<std::vector<float>> floors;
  };
  const std::vector<Case> cases = {
      {{0, 0.05f, 3, 3.09f}, {{0, 0.05f}, {3, 3.09f}}},
      // 0.1 above a floor's first point is a floor of its own; floors keep the order they were first met.
      {{3, 0, 0.1f, 3.05f, -0.05f}, {{3, 3.05f}, {0, -0.05f}, {0.1f}}},
      {{}, {}},
  };
  eng::FakeClock clock;
  clock.Set(1767323045000);  // 2026-01-02T03:04:05Z
  eng::Clock::SetCurrent(&clock);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heights.size()) + " points");
    std::vector<eng::Vector3> positions;
    for (std::size_t i = 0; i < c.heights.size(); ++i) positions.push_back({static_cast<float>(i), c.heights[i], 0});
    eng::Json level = {{"$type", "LevelFallio"},
                       {"breakableTilesPoints", eng::Json::parse(R"([{"tilesPoints": [{"position": [9, 9, 9], "rotation": [0, 0, 0, 1]}]}])")}};
    eng::LogCapture log;
    LevelTool::SaveFloorsPositions(At(positions), level);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, eng::LogType::Log);
    EXPECT_EQ(log.Entries()[0].message, "Tiles positions saved 01/02/2026 03:04:05!");
    std::vector<std::vector<float>> heights;
    std::vector<Kestrin::Utils::BasePoint> read;
    for (const eng::Json& floor : level["breakableTilesPoints"]) {
      ASSERT_EQ(floor.size(), 1u) << "a floor holds its points only";
      eng::FromJson(floor["tilesPoints"], read);
      heights.emplace_back();
      for (const auto& p : read) heights.back().push_back(p.position.y);
    }
    EXPECT_EQ(heights, c.floors);
  }
  eng::Clock::SetCurrent(nullptr);
}

}  // namespace
