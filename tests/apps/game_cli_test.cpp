// Runs the real game executable the way a player or CI would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/math/color.h"
#include "engine/render/gl/png_file.h"
#include "tests/pixel_checks.h"
#include "tests/apps/game_runner.h"

namespace {

using game_tests::RunResult;

// The static folder object is made at the first call and shared by later calls in this process, so
// tests that need a folder to themselves add a subfolder, such as /corrupt or /saves.
std::string TempDataDir() {
  static const eng::testing::TempFolder dir("game-cli");
  return dir.String();
}

// Appends the shared data folder unless ownDataDir is false. Pass false when the flags already
// name a folder, or when the command line must stay exactly as written.
RunResult RunGame(const std::string& flags, bool ownDataDir = true, const std::string& env = "") {
  return game_tests::RunGame(flags + (ownDataDir ? " --data-dir " + TempDataDir() : std::string()), env);
}

TEST(GameCliTest, BadFlagsAreClearErrorsWithExitCodeTwo) {
  struct Case {
    const char* flags;
    // Only a part of the output has to match, so a case can check just the piece that matters,
    // such as the rejected value.
    const char* message;
  };
  // The cases without a value, such as "--frames", need that flag to be the last word of the
  // command line; an appended --data-dir would follow it. 1e300 and 1e-300 are valid doubles, so
  // they test the range limits and not the parsing: 1e-300 is above zero yet below 0.0001. For
  // --levels, 0 and 1001 lie one step outside each end of 1 to 1000.
  const Case cases[] = {
      {"--bogus", "unknown flag '--bogus'"},
      {"--frames", "--frames needs a value"},
      {"--frames abc", "--frames expects a whole number from 1 to 10000000, got 'abc'"},
      {"--frames 0", "got '0'"},
      {"--seconds -1", "--seconds expects a number of seconds from 0.001 to 86400 (a day), got '-1'"},
      {"--seconds 1e300", "--seconds expects a number of seconds from 0.001 to 86400 (a day), got '1e300'"},
      {"--delta 1e-300", "--delta expects a number of seconds from 0.0001 to 1, got '1e-300'"},
      {"--delta 2", "--delta expects"},
      {"--seed x", "--seed expects"},
      {"--data-dir", "--data-dir needs a value"},
      {"--headless --screenshot a.png", "cannot go with --headless"},
      {"--levels", "--levels needs a value"},
      {"--levels 0", "--levels expects a whole number from 1 to 1000, got '0'"},
      {"--levels 1001", "got '1001'"},
      {"--levels 2.5", "--levels expects"},
  };
  for (const auto& c : cases) {
    auto r = RunGame(c.flags, false);  // bad flags stop before any saved data is touched
    EXPECT_EQ(r.exitCode, 2) << c.flags;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.flags << " printed: " << r.out;
  }
}

TEST(GameCliTest, HelpListsTheFlags) {
  auto r = RunGame("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* flag : {"--frames", "--seconds", "--content", "--seed", "--headless"})
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(GameCliTest, HeadlessRunStartsServicesInOrderThenLoadsTheStartScene) {
  auto r = RunGame("--headless --frames 5");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // The two literals join into one string, so a service that is missing, added or out of order
  // breaks the match.
  EXPECT_NE(r.out.find("start-up services, in order: ScriptableManager, PoolsManager, ApplicationManagerLoader, "
                       "SequenceManagerLoader, TweenManager, KestrinLogManagerLoader"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("scene 'start' (build index 0) loaded"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ran 5 frames"), std::string::npos) << r.out;
}

TEST(GameCliTest, ACorruptSaveFileNeverStopsTheGameAndIsLeftAsItWas) {
  const std::string dir = TempDataDir() + "/corrupt";
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/player.db";
  const std::string garbage = "this is not a database, it is a note the player left\n";
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // game starts.
  std::ofstream(file, std::ios::binary) << garbage;
  auto r = RunGame("--headless --frames 3 --data-dir " + dir, false);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(file), std::string::npos) << r.out;
  // The output has to name the unreadable file and also show that the run went on with the
  // in-memory store.
  EXPECT_NE(r.out.find("(memory)"), std::string::npos) << r.out;
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, garbage);
}

TEST(GameCliTest, SavedDataGoesToTheChosenFolder) {
  const std::string dir = TempDataDir() + "/saves";
  auto r = RunGame("--headless --frames 1 --data-dir " + dir, false);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // A single frame has to be enough for the database to exist in the chosen folder.
  EXPECT_TRUE(std::filesystem::exists(dir + "/player.db")) << r.out;
  EXPECT_NE(r.out.find("(sqlite)"), std::string::npos) << r.out;
}

TEST(GameCliTest, ScreenshotDrawsTheStartSceneWithoutADisplay) {
  // The start scene is the loading screen. One second in, the SDK stand-in has answered (after half a second)
  // and the bar has run about a fifth of its length, whatever the stand-in's exact delay.
  const std::string png = TempDataDir() + "/shot.png";
  auto r = RunGame("--screenshot " + png + " --frames 60", true, game_tests::kOffscreenEnv);
  // A failed run stops the test here, since the checks below need the picture it writes.
  ASSERT_EQ(r.exitCode, 0) << r.out;
  eng::RgbaImage image;
  std::string error;
  ASSERT_TRUE(eng::ReadPng(png, image, &error)) << error;
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 1280);
  // Pixels from the top-left; the canvas is 1080 units wide on 720 pixels. The bar's frame is 800 x 60 units,
  // 300 below the middle: x 93 to 627, y 820 to 860; the bar is inset 6 units within it.
  struct Probe {
    const char* what;
    int x, y;
    eng::Color color;
  };
  const eng::Color background{0.1f, 0.1f, 0.25f, 1}, frame{0.25f, 0.25f, 0.4f, 1}, bar{1, 0.75f, 0.2f, 1};
  // One unit is 720/1080 = 2/3 pixel, so the 6-unit inset is 4 pixels and the bar can fill x 97 to
  // 623, about 525 pixels. A fifth of that ends near x 202: 105 and 150 are filled, 360 and 612
  // are not. x 94 falls in the 4-pixel border, and y 900 is below the frame's lower edge at 860.
  // Moving the bar or changing its timing means working these points out again.
  const Probe probes[] = {
      {"the background", 20, 20, background},
      {"the background below the bar", 360, 900, background},
      {"the frame's left edge", 94, 840, frame},
      {"the filled start of the bar", 105, 840, bar},
      {"the bar a tenth along", 150, 840, bar},
      {"the bar's unfilled middle", 360, 840, frame},
      {"the bar's unfilled end", 612, 840, frame},
  };
  for (const auto& p : probes) {
    // Adds the probe's name to a failure, which would otherwise not tell which point was wrong.
    SCOPED_TRACE(p.what);
    EXPECT_TRUE(pixel_checks::Near(pixel_checks::PixelAt(image, p.x, p.y), p.color));
  }
  EXPECT_NE(r.out.find("drawing offscreen"), std::string::npos) << r.out;
}

TEST(GameCliTest, MissingContentFolderFailsWithExitCodeOne) {
  auto r = RunGame("--headless --content /nonexistent/content --frames 1");
  // The flags themselves are well formed, so the code is 1 and not the 2 that bad flags give.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("content folder '/nonexistent/content' does not exist"), std::string::npos) << r.out;
}

TEST(GameCliTest, ContentGivenAsAFileIsNotAFolder) {
  const std::string file = TempDataDir() + "/project.json";
  // The path exists and holds valid JSON, so the run can only be refused for not being a folder,
  // which has its own message apart from the missing-folder one.
  std::ofstream(file) << "{}";
  auto r = RunGame("--headless --content " + file + " --frames 1");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("content folder '" + file + "' is not a folder"), std::string::npos) << r.out;
}

}  // namespace
