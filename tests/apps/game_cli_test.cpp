// Runs the real game executable the way a player or CI would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/gl/png_file.h"
#include "tests/apps/game_runner.h"

namespace {

using game_tests::RunResult;

std::string TempDataDir() {
  static const eng::testing::TempFolder dir("game-cli");
  return dir.String();
}

RunResult RunGame(const std::string& flags, bool ownDataDir = true, const std::string& env = "") {
  return game_tests::RunGame(flags + (ownDataDir ? " --data-dir " + TempDataDir() : std::string()), env);
}

TEST(GameCliTest, BadFlagsAreClearErrorsWithExitCodeTwo) {
  struct Case {
    const char* flags;
    const char* message;
  };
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
  std::ofstream(file, std::ios::binary) << garbage;
  auto r = RunGame("--headless --frames 3 --data-dir " + dir, false);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(file), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(memory)"), std::string::npos) << r.out;
  std::ifstream in(file, std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, garbage);
}

TEST(GameCliTest, SavedDataGoesToTheChosenFolder) {
  const std::string dir = TempDataDir() + "/saves";
  auto r = RunGame("--headless --frames 1 --data-dir " + dir, false);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir + "/player.db")) << r.out;
  EXPECT_NE(r.out.find("(sqlite)"), std::string::npos) << r.out;
}

TEST(GameCliTest, ScreenshotDrawsTheStartSceneWithoutADisplay) {
  const std::string png = TempDataDir() + "/shot.png";
  auto r = RunGame("--screenshot " + png + " --frames 3", true, game_tests::kOffscreenEnv);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  eng::RgbaImage image;
  std::string error;
  ASSERT_TRUE(eng::ReadPng(png, image, &error)) << error;
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 1280);
  // The sky above the banner is the camera's clear colour; the banner below it is dark blue.
  const auto* sky = image.At(5, 5);
  EXPECT_NEAR(sky[0], 140, 2);
  EXPECT_NEAR(sky[1], 204, 2);
  EXPECT_NEAR(sky[2], 242, 2);
  const auto* banner = image.At(5, 150);
  EXPECT_LT(banner[0], 90);
  EXPECT_LT(banner[1], 90);
  // The title's white glyphs sit in the middle of the banner.
  int white = 0;
  for (int y = 100; y < 210; ++y)
    for (int x = 150; x < 570; ++x)
      if (image.At(x, y)[0] > 230 && image.At(x, y)[1] > 230 && image.At(x, y)[2] > 230) ++white;
  EXPECT_GT(white, 500);
  EXPECT_NE(r.out.find("drawing offscreen"), std::string::npos) << r.out;
}

TEST(GameCliTest, MissingContentFolderFailsWithExitCodeOne) {
  auto r = RunGame("--headless --content /nonexistent/content --frames 1");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("content folder '/nonexistent/content' does not exist"), std::string::npos) << r.out;
}

TEST(GameCliTest, ContentGivenAsAFileIsNotAFolder) {
  const std::string file = TempDataDir() + "/project.json";
  std::ofstream(file) << "{}";
  auto r = RunGame("--headless --content " + file + " --frames 1");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("content folder '" + file + "' is not a folder"), std::string::npos) << r.out;
}

}  // namespace
