// The tool on files, in-process and through the real executable: what it writes into a template, what it
// keeps, what it prints, and that a refused run leaves the template byte for byte as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/content_format.h"
#include "engine/assets/json_io.h"
#include "engine/core/clock.h"
#include "engine/testing/temp_folder.h"
#include "tools/level_tool/level_template.h"
#include "tools/level_tool/level_tool.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::ReadBytes;
using eng::testing::WriteBytes;

const fs::path kFixtures = fs::path(GAME_FIXTURES_DIR) / "level_tool";

struct ToolRun {
  // Stays -1 when the executable could not be started or did not exit normally, so it cannot be
  // mistaken for one of the tool's exit codes.
  int exitCode = -1;
  std::string out;
  std::string err;
};

class LevelToolCli : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the types are registered before any
  // in-process run reads a template.
  static void SetUpTestSuite() { LevelTool::RegisterContentTypes(); }

  // A copy of a fixture template in the test's folder, which the tool may rewrite.
  std::string Template(const std::string& fixture = "level.tpl.json") {
    // Only the file name is kept, so "bad/not_json.tpl.json" lands directly in the folder. Asking
    // for the same fixture again overwrites the earlier copy with fresh bytes, which the table of
    // refused runs relies on.
    const fs::path copy = dir_ / fs::path(fixture).filename();
    WriteBytes(copy, ReadBytes(kFixtures / fixture));
    return copy.string();
  }
  // Grids are passed where they lie, without a copy, because the template is the file that gets
  // saved.
  static std::string Grid(const std::string& fixture) { return (kFixtures / fixture).string(); }

  // Runs the tool inside the test process. Output and errors go to separate streams, so a test can
  // demand that one of them stays empty.
  static ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolRun r;
    r.exitCode = LevelTool::RunLevelTool(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }

  eng::testing::TempFolder dir_{"level-tool"};
};

TEST_F(LevelToolCli, SavesTheLayoutIntoTheLevelComponentAndKeepsEverythingElse) {
  const std::string file = Template();
  const eng::Json before = eng::ReadJsonFile(file, file);
  const ToolRun r = Tool({Grid("rect.grid"), file});
  ASSERT_EQ(r.exitCode, LevelTool::kExitSaved) << r.err;
  // The number is the sum of the tiles' distances from the world origin: 10.198039 twice for the
  // bottom row, 12.165525 twice and 12 for the middle one, and 14 for the top tile make 70.72713.
  // A moved tile usually shows up here.
  EXPECT_EQ(r.out,
            "Tiles positions saved 70.72713!\n"
            "1 island\n"
            "island 0: 6 tiles, first tile 0 at (-2, 0, 10)\n");
  EXPECT_EQ(r.err, "");

  eng::Json after = eng::ReadJsonFile(file, file);
  const eng::Json& points = after["components"][0]["tilesPoints"];
  // The size is asserted before points[5] is read, since an index past the end of a const array
  // must not be used.
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(eng::JsonText(points[0]), R"({"position":[-2,0,10],"rotation":[0,0,0,1]})");
  EXPECT_EQ(eng::JsonText(points[5]), R"({"position":[0,0,14],"rotation":[0,0,0,1]})");
  // Apart from the layout, the template reads exactly as before, keys in their order.
  after["components"][0]["tilesPoints"] = before["components"][0]["tilesPoints"];
  EXPECT_EQ(after.dump(), before.dump());
}

TEST_F(LevelToolCli, WritesTheCanonicalLayoutAndASecondRunChangesNoByte) {
  const std::string file = Template();
  WriteBytes(file, eng::JsonText(eng::ReadJsonFile(file, file)));  // squeezed onto one line
  ASSERT_EQ(Tool({Grid("hex.grid"), file}).exitCode, LevelTool::kExitSaved);
  const std::string first = ReadBytes(file);
  // The input was a single line, so the canonical form can only come from the save itself and not
  // from the fixture's own formatting.
  EXPECT_EQ(first, eng::FormatContentFile(file, file));
  ASSERT_EQ(Tool({Grid("hex.grid"), file}).exitCode, LevelTool::kExitSaved);
  EXPECT_EQ(ReadBytes(file), first);
  // No file with this suffix may be left beside the template once the save is done.
  EXPECT_FALSE(fs::exists(file + ".level-tool-tmp"));
}

TEST_F(LevelToolCli, RefusedRunsLeaveTheTemplateByteForByte) {
  struct Case {
    const char* what;
    std::string grid;
    std::string levelTemplate;
    // Options placed ahead of the grid and the template on the command line.
    std::vector<std::string> extra;
    // A part of the expected message. It is searched for anywhere in the error text, because the
    // tool is given full paths and the text may begin with a folder.
    std::string err;
  };
  // The second case names a component in a template where nothing holds tilesPoints. The template
  // would do for a save, as a later test shows, so the refusal is down to the empty drawing alone.
  const Case cases[] = {
      {"zero tiles", Grid("zero_tiles.grid"), "level.tpl.json", {},
       "Trying to save tiles positions having zero tiles on scene.\n"},
      {"zero tiles, component named", Grid("zero_tiles.grid"), "bad/no_level_component.tpl.json",
       {"--component", "LevelDefault"}, "Trying to save tiles positions having zero tiles on scene.\n"},
      {"bad grid", Grid("bad/unknown_symbol.grid"), "level.tpl.json", {}, "unknown_symbol.grid:7: column 2: "},
      {"not JSON", Grid("rect.grid"), "bad/not_json.tpl.json", {}, "not_json.tpl.json: malformed JSON: parse error at line 5"},
      {"root not an object", Grid("rect.grid"), "bad/root_not_object.tpl.json", {},
       "root_not_object.tpl.json: the template's root is not a JSON object"},
      {"no component holds tilesPoints", Grid("rect.grid"), "bad/no_level_component.tpl.json", {},
       "no_level_component.tpl.json: no root component holds \"tilesPoints\"; name the level component with --component"},
      {"two hold tilesPoints", Grid("rect.grid"), "bad/two_level_components.tpl.json", {},
       "two_level_components.tpl.json: 2 root components hold \"tilesPoints\"; name the one to save with --component"},
      {"named component missing", Grid("rect.grid"), "level.tpl.json", {"--component", "LevelTipToe"},
       "level.tpl.json: the template's root has no component of type \"LevelTipToe\""},
      {"breakable tiles for a level without them", Grid("tiptoe.grid"), "level.tpl.json", {},
       "tiptoe.grid:8: column 2: a breakable tile ('b'), but LevelDefault has none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Template(c.levelTemplate);
    // Taken before the run from the very file the tool is given, so the comparison at the end
    // covers formatting as well as content.
    const std::string bytes = ReadBytes(file);
    std::vector<std::string> args = c.extra;
    args.push_back(c.grid);
    args.push_back(file);
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.exitCode, LevelTool::kExitFailed);
    // A refused run must not print a saved line or an island list, not even before it finds the
    // error.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}

TEST_F(LevelToolCli, ANamedComponentIsChosenAmongSeveralAndGivenTheLayout) {
  const std::string file = Template("bad/two_level_components.tpl.json");
  // The same template without --component is refused as ambiguous. Naming "Other" picks the second
  // component, and the first must keep its empty list.
  ASSERT_EQ(Tool({"--component", "Other", Grid("gap_4_0.grid"), file}).exitCode, LevelTool::kExitSaved);
  const eng::Json after = eng::ReadJsonFile(file, file);
  EXPECT_EQ(after["components"][0]["tilesPoints"].size(), 0u);
  EXPECT_EQ(after["components"][1]["tilesPoints"].size(), 4u);

  // Here the component has no tilesPoints to begin with. Naming it is enough: the save adds the
  // key with the 4 tiles.
  const std::string bare = Template("bad/no_level_component.tpl.json");
  ASSERT_EQ(Tool({"--component", "LevelDefault", Grid("gap_4_0.grid"), bare}).exitCode, LevelTool::kExitSaved);
  EXPECT_EQ(eng::ReadJsonFile(bare, bare)["components"][0]["tilesPoints"].size(), 4u);
}

TEST_F(LevelToolCli, ABadCommandLineShowsTheUsage) {
  // Too few and too many files, an option without its value, an empty component name and an
  // unknown option all end alike. So does --help: it returns the usage code and prints to the
  // error stream.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"a.grid"}, {"a.grid", "b", "c"}, {"--component"}, {"--component", "", "a", "b"}, {"--help"},
           {"--force", "a", "b"}}) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.exitCode, LevelTool::kExitUsage);
    EXPECT_NE(r.err.find("usage: level-tool"), std::string::npos);
  }
}

// The executable as a designer runs it: exit codes and where each line goes.
ToolRun RunBinary(const std::string& args) {
  ToolRun r;
  // The process id keeps test processes that run at the same time from writing to each other's
  // file.
  const fs::path errFile = fs::temp_directory_path() / ("level-tool-err-" + std::to_string(getpid()));
  // popen hands back only the standard output, so the shell sends the error stream to a file. The
  // shell also splits args at blanks, so they are written as one command line.
  FILE* p = popen((std::string(LEVEL_TOOL_BINARY) + " " + args + " 2>" + errFile.string()).c_str(), "r");
  if (!p) return r;
  // fread returns 0 at the end of the stream, which ends the loop. Appending by length keeps each
  // block exact, since the buffer has no closing zero.
  std::array<char, 4096> buf{};
  while (auto n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  // pclose waits for the process to end, so the error file is complete by the time it is read
  // below.
  const int status = pclose(p);
  // The status is packed and has to be unpacked: an exit with 2 gives 2, while a process ended by
  // a signal gives -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadBytes(errFile);
  fs::remove(errFile);
  return r;
}

TEST_F(LevelToolCli, TheExecutableSavesOnStdoutAndRefusesOnStderr) {
  const std::string file = Template();
  ToolRun r = RunBinary(Grid("gap_4_0.grid") + " " + file);
  // Plain 0, 1 and 2 in this test pin the numbers a calling script sees; a changed constant would
  // slip through the tests that use its name.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The tiles lie at x 0, 2, 6 and 8, which add up to 16. From 2 to 6 is exactly 4, and tiles must
  // be less than 4 apart to share an island, so there are two.
  EXPECT_EQ(r.out,
            "Tiles positions saved 16!\n"
            "2 islands\n"
            "island 0: 2 tiles, first tile 0 at (0, 0, 0)\n"
            "island 1: 2 tiles, first tile 2 at (6, 0, 0)\n");

  // These bytes already hold the layout just saved, so the refused run must also leave an earlier
  // save alone.
  const std::string bytes = ReadBytes(file);
  r = RunBinary(Grid("zero_tiles.grid") + " " + file);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Trying to save tiles positions having zero tiles on scene.\n");
  EXPECT_EQ(ReadBytes(file), bytes);

  r = RunBinary(Grid("bad/missing_pitch.grid") + " " + file);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("missing_pitch.grid:4: missing header \"pitch\""), std::string::npos) << r.err;

  // Without arguments the tool shows its usage, which is exit code 2 and not the 1 of a refused
  // file.
  EXPECT_EQ(RunBinary("").exitCode, 2);
}

TEST_F(LevelToolCli, ADrawingOfDigitsSavesEachTilesContentAndLogsUnusedContents) {
  const std::string file = Template("predefined.tpl.json");
  const ToolRun r = Tool({Grid("colours.grid"), file});
  ASSERT_EQ(r.exitCode, LevelTool::kExitSaved) << r.err;
  // Saved anyway, as the editor did; the designer is told a colour is missing.
  EXPECT_EQ(r.err, "Only 3 of 4 content used. All tile content should be used.\n");
  const eng::Json after = eng::ReadJsonFile(file, file);
  const eng::Json& level = after["components"][0];
  EXPECT_EQ(level["tilesPoints"].size(), 6u);
  // Entry i is the content of tilesPoints[i], so both lists need the same length and order, here
  // 6.
  EXPECT_EQ(level["tilesContentIndex"], eng::Json::parse("[0, 1, 0, 2, 2, 1]")) << "course order, trimmed to the points";
  // One entry for each of the level's 4 contents, with the unused content 3 included.
  EXPECT_EQ(level["nextCountdownContentRatio"], eng::Json::parse("[1, 1, 1, 1]"));

  // A '#' among digits would leave a tile without its colour: refused, the template untouched.
  const std::string bytes = ReadBytes(file);
  const ToolRun mixed = Tool({Grid("colours_mixed.grid"), file});
  EXPECT_EQ(mixed.exitCode, LevelTool::kExitFailed);
  EXPECT_NE(mixed.err.find("colours_mixed.grid:7: column 2: a '#' tile in a drawing of content digits"), std::string::npos)
      << mixed.err;
  EXPECT_EQ(ReadBytes(file), bytes);

  // A digit past the level's contents is refused where it stands.
  const std::string past = (dir_ / "past.grid").string();
  WriteBytes(past, "origin 0 0\npitch 2\nshape rect\nfloor 0\n0123\n4\n");
  const ToolRun refused = Tool({past, file});
  EXPECT_EQ(refused.exitCode, LevelTool::kExitFailed);
  EXPECT_NE(refused.err.find("past.grid:6: column 1: content 4, but the level has 4 contents (0 to 3)"), std::string::npos)
      << refused.err;
  EXPECT_EQ(ReadBytes(file), bytes);
}

TEST_F(LevelToolCli, ShuffleReordersTheSavedPointsEachOnceAndRefusesAPredefinedLevel) {
  const std::string file = Template();
  ASSERT_EQ(Tool({Grid("rect.grid"), file}).exitCode, LevelTool::kExitSaved);
  const eng::Json before = eng::ReadJsonFile(file, file)["components"][0]["tilesPoints"];
  // The fixed seed makes the order repeatable. With a free one, the shuffle could now and then
  // return the points in their old order and fail the check below.
  const ToolRun r = Tool({"shuffle", "--seed", "3", file});
  ASSERT_EQ(r.exitCode, LevelTool::kExitSaved) << r.err;
  EXPECT_EQ(r.out, "Shuffled 6 tiles positions.\n");
  const eng::Json after = eng::ReadJsonFile(file, file)["components"][0]["tilesPoints"];
  EXPECT_NE(after, before);
  std::vector<std::string> a, b;
  // Each point becomes text so that the lists can be sorted. Equal sorted lists mean that no point
  // was lost, doubled or altered, whatever the order.
  for (const auto& p : before) a.push_back(p.dump());
  for (const auto& p : after) b.push_back(p.dump());
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b) << "every point once";

  // In such a level contents belong to points by index, so reordering the points alone would hand
  // tiles the wrong content.
  const std::string predefined = Template("predefined.tpl.json");
  const std::string bytes = ReadBytes(predefined);
  const ToolRun refused = Tool({"shuffle", predefined});
  EXPECT_EQ(refused.exitCode, LevelTool::kExitFailed);
  EXPECT_NE(refused.err.find("predefined-colour level"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(predefined), bytes);
}

TEST_F(LevelToolCli, ATipToeDrawingSavesThePathAndTheDecoysApartEachWithItsFingerprint) {
  const std::string file = Template("tiptoe.tpl.json");
  const ToolRun r = Tool({Grid("tiptoe.grid"), file});
  ASSERT_EQ(r.exitCode, LevelTool::kExitSaved) << r.err;
  // Path 0 + 2.8284271 + 4, decoys 2 + 2 + 4.472136; the islands are the path's alone.
  EXPECT_EQ(r.out,
            "Tiles positions saved 6.8284273!\n"
            "Tiles positions saved 8.472136!\n"
            "1 island\n"
            "island 0: 3 tiles, first tile 0 at (0, 0, 0)\n");
  const eng::Json level = eng::ReadJsonFile(file, file)["components"][0];
  EXPECT_EQ(eng::JsonText(level["tilesPoints"]),
            R"([{"position":[0,0,0],"rotation":[0,0,0,1]},{"position":[2,0,2],"rotation":[0,0,0,1]},)"
            R"({"position":[0,0,4],"rotation":[0,0,0,1]}])");
  // The rows alternate: path then decoy at z 0, decoy then path at z 2, path then decoy at z 4.
  // Both lists keep the course order, from the bottom row up and left to right.
  EXPECT_EQ(eng::JsonText(level["breakableTilesPoints"]),
            R"([{"position":[2,0,0],"rotation":[0,0,0,1]},{"position":[0,0,2],"rotation":[0,0,0,1]},)"
            R"({"position":[2,0,4],"rotation":[0,0,0,1]}])");

  // A drawing of the path alone takes the old decoys away.
  ASSERT_EQ(Tool({Grid("rect.grid"), file}).exitCode, LevelTool::kExitSaved);
  // The key stays and holds an empty array.
  EXPECT_EQ(eng::ReadJsonFile(file, file)["components"][0]["breakableTilesPoints"], eng::Json::array());
}

TEST_F(LevelToolCli, AFallingFloorsDrawingGroupsItsTilesIntoFloorsByHeightAndLogsTheTime) {
  eng::FakeClock clock;
  clock.Set(1767323045000);  // 2026-01-02T03:04:05Z
  eng::Clock::SetCurrent(&clock);
  const std::string file = Template("fallio.tpl.json");
  const ToolRun r = Tool({Grid("floors.grid"), file});
  // The current clock is a pointer to a local object. It is cleared before the assertion, which
  // returns from the test on failure and would otherwise leave the pointer dangling for later
  // tests.
  eng::Clock::SetCurrent(nullptr);
  ASSERT_EQ(r.exitCode, LevelTool::kExitSaved) << r.err;
  // A falling-floors save prints the clock's time, month first, where other levels print the sum
  // of distances. Islands are counted over tilesPoints, which is empty here, hence 0.
  EXPECT_EQ(r.out, "Tiles positions saved 01/02/2026 03:04:05!\n0 islands\n");
  const eng::Json level = eng::ReadJsonFile(file, file)["components"][0];
  EXPECT_EQ(level["tilesPoints"], eng::Json::array()) << "the floors are the whole drawing";
  // Drawn at 3, 0, 3.09, 0.05 and 0.1: the floor of 3 takes 3.09, the floor of 0 takes 0.05, not 0.1.
  std::vector<std::vector<float>> heights;
  for (const eng::Json& floor : level["breakableTilesPoints"]) {
    heights.emplace_back();
    for (const eng::Json& point : floor["tilesPoints"]) heights.back().push_back(point["position"][1].get<float>());
  }
  // Height is measured from a floor's first tile: 0.1 is only 0.05 above the tile at 0.05 but 0.1
  // above the one at 0, so it starts a floor. Floors stand in the order of their first tiles, and
  // 3.09 goes back to the first floor although 0 was drawn in between.
  EXPECT_EQ(heights, (std::vector<std::vector<float>>{{3, 3, 3.09f}, {0, 0.05f}, {0.1f}}));
}

TEST_F(LevelToolCli, TheShippedTouchLevelsAreTheirDrawings) {
  // The tip-toe and falling-floors files are laid out from their drawings: saving again changes no byte.
  const fs::path root = GAME_SOURCE_DIR;
  for (const char* name : {"TipToe01", "Fallio01"}) {
    SCOPED_TRACE(name);
    const fs::path shipped = root / "content/resources/Levels" / (std::string(name) + ".tpl.json");
    const std::string copy = (dir_ / (std::string(name) + ".tpl.json")).string();
    // The tool works on a copy, so the shipped file stays as it is even when this test fails.
    WriteBytes(copy, ReadBytes(shipped));
    const ToolRun r = Tool({(root / "tools/level_tool/grids" / (std::string(name) + ".grid")).string(), copy});
    ASSERT_EQ(r.exitCode, LevelTool::kExitSaved) << r.err;
    // This ties each drawing to its level: after a change to the grid, the level has to be saved
    // again with the tool, and a layout edited by hand in the level fails here.
    EXPECT_EQ(ReadBytes(copy), ReadBytes(shipped));
  }
}

}  // namespace
