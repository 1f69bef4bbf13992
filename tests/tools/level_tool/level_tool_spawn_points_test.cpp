// The spawners' random placement: the points are saved tiles drawn without repeats within a cycle, as many
// as each spawner asks, with the tile's rotation as Euler angles; the seed makes a run repeatable, and a
// level without tiles is refused leaving the file as it was.
#include "tools/level_tool/spawn_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/testing/temp_folder.h"
#include "tools/level_tool/level_tool.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::ReadBytes;
using eng::testing::WriteBytes;

// The fixture itself is only read: the tool writes its result into the file it is given, so each
// run works on a copy in the test's own folder.
const fs::path kFixture = fs::path(GAME_FIXTURES_DIR) / "level_tool" / "spawners.tpl.json";

class LevelToolSpawnPoints : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LevelTool::RegisterContentTypes(); }
  // Runs the tool within the test process. `out` and `err` are replaced on each call, so they
  // describe the latest run only.
  int Run(std::vector<std::string> args) {
    std::ostringstream o, e;
    const int code = LevelTool::RunLevelTool(args, o, e);
    out = o.str();
    err = e.str();
    return code;
  }
  // The file name is fixed, so a second copy in the same test overwrites the first; whatever is
  // needed from the first must be read before that.
  std::string Copy(const std::string& text) {
    const fs::path path = dir.Path() / "level.tpl.json";
    WriteBytes(path, text);
    return path.string();
  }
  eng::testing::TempFolder dir;
  std::string out, err;
};

// "x,z" of each point of the spawner at `path` (child names) in the written template.
std::vector<std::string> Points(const eng::Json& root, std::vector<std::string> path) {
  // Goes down one level for each name. The range of the inner loop is bound before `o` moves on,
  // so the search finishes over the old children; a name that is not found leaves `o` where it
  // was.
  const eng::Json* o = &root;
  for (const std::string& name : path)
    for (const auto& child : o->at("children"))
      if (child.value("name", "") == name) o = &child;
  std::vector<std::string> out;
  // The spawner has to be the first component of its object. Coordinates are cut to whole numbers
  // and the yaw is rounded, so a tile at x 0, z 2 turned by 89.99 degrees reads "0,2 y90".
  for (const auto& p : o->at("components")[0].at("spawnPoints"))
    out.push_back(std::to_string(p["position"][0].get<int>()) + "," + std::to_string(p["position"][2].get<int>()) +
                  (p.contains("eulerRotation") ? " y" + std::to_string(static_cast<int>(std::lround(p["eulerRotation"][1].get<float>()))) : ""));
  return out;
}

TEST_F(LevelToolSpawnPoints, EachSpawnerGetsItsCountOfTilesDrawnWithoutRepeatsWithinACycle) {
  const std::string file = Copy(ReadBytes(kFixture));
  ASSERT_EQ(Run({"spawn-points", "--seed", "7", file}), LevelTool::kExitSaved) << err;
  EXPECT_EQ(out, "Gems positions saved!\nBricks positions saved!\n");
  const eng::Json written = eng::ParseJson(ReadBytes(file), file);
  const auto gems = Points(written, {"Gems"});
  ASSERT_EQ(gems.size(), 3u);
  EXPECT_EQ(std::set<std::string>(gems.begin(), gems.end()).size(), 3u) << "three different tiles";
  const auto bricks = Points(written, {"Pickups", "Bricks"});
  ASSERT_EQ(bricks.size(), 6u) << "more than the tiles: the bag starts a new cycle";
  // With four tiles and six bricks, indices 0 to 3 are the first cycle and 4 and 5 open the
  // second, which may repeat tiles of the first.
  EXPECT_EQ(std::set<std::string>(bricks.begin(), bricks.begin() + 4).size(), 4u) << "the first cycle uses every tile";
  EXPECT_NE(bricks[3], bricks[4]) << "a new cycle never starts with the tile that ended the last";
  for (const auto& p : bricks) {
    // Matching on the prefix alone lets a point that lost its rotation, a plain "0,2", reach the
    // check and fail it. The first cycle uses every tile, so this one is sure to turn up.
    if (p.rfind("0,2", 0) == 0) {
      EXPECT_EQ(p, "0,2 y90") << "the tile's rotation as Euler angles";
    }
  }
  EXPECT_TRUE(Points(written, {"Empty"}).empty()) << "a count of 0 clears the points";

  // The same seed draws the same points.
  const std::string again = Copy(ReadBytes(kFixture));
  // The copy puts the untouched fixture back at the same path, so the second run does not start
  // from the first one's output.
  ASSERT_EQ(Run({"spawn-points", "--seed", "7", again}), LevelTool::kExitSaved);
  EXPECT_EQ(Points(eng::ParseJson(ReadBytes(again), again), {"Gems"}), gems);
}

TEST_F(LevelToolSpawnPoints, ALevelWithoutTilesOrSpawnersIsRefusedAndLeftAsItWas) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  // Each level has a single reason to be refused: the first has a spawner but an empty tile list,
  // the second a tile but no spawner.
  const Case cases[] = {
      {"no tiles",
       R"({"name": "C", "components": [{"$type": "LevelDefault", "tilesPoints": []}],
           "children": [{"name": "Gems", "components": [{"$type": "GemsSpawner", "randomGemsCount": 2}]}]})",
       "no saved tiles"},
      {"no spawner", R"({"name": "C", "components": [{"$type": "LevelDefault", "tilesPoints": [{"position": [0, 0, 0]}]}]})",
       "no GemsSpawner or BricksSpawner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Copy(c.text);
    EXPECT_EQ(Run({"spawn-points", file}), LevelTool::kExitFailed);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Comparing the bytes also catches a file that was written back with equal content in another
    // layout.
    EXPECT_EQ(ReadBytes(file), c.text);
  }
  // Bad arguments have an exit code of their own, apart from a refused level: here a seed that is
  // no number, then no file at all.
  EXPECT_EQ(Run({"spawn-points", "--seed", "x", "a.tpl.json"}), LevelTool::kExitUsage);
  EXPECT_EQ(Run({"spawn-points"}), LevelTool::kExitUsage);
}

}  // namespace
