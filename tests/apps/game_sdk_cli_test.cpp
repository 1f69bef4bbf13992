// The game executable brings the publisher SDK stand-in up with the remote values of the content file and
// of --remote, and says so at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/apps/game_runner.h"

namespace {

using game_tests::RunGame;
using eng::testing::TempFolder;

// Each row's flags must lead to one exact start line, which gives every remote value with its
// source. A value from --remote replaces the file's and changes its label; a key that the file's
// line does not show, such as Extra, is added after it.
TEST(GameSdkCliTest, TheStartLineNamesTheStandInAndTheRemoteValuesInEffect) {
  const TempFolder data("game-test");
  struct Case {
    const char* flags;
    const char* values;
  };
  const Case cases[] = {
      {"", "remote values: AB_Meta=0 (file)"},
      {"--remote AB_Meta=1", "remote values: AB_Meta=1 (command line)"},
      {"--remote AB_Meta=1 --remote Extra=x", "remote values: AB_Meta=1 (command line), Extra=x (command line)"},
  };
  for (const Case& c : cases) {
    auto r = RunGame(std::string("--headless --frames 2 --data-dir ") + data.String() + " " + c.flags);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The closing newline makes the list of values exact: the second row would fail if anything
    // followed AB_Meta=1 (command line).
    const std::string line = "publisher SDK: stand-in (scripted, auto-grant), analytics to " + data.String() +
                             "/analytics.jsonl, " + c.values + "\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << c.flags << " printed:\n" << r.out;
  }
}

// The array [1] is valid JSON but neither a whole number nor a string, so the refusal concerns the
// value's type.
TEST(GameSdkCliTest, ABrokenRemoteValuesFileStopsStartUpNamingTheFileAndKey) {
  const TempFolder dir("game-test");
  const std::filesystem::path content = dir / "content";
  // The full content is copied first and one file then overwritten, leaving that file as the one
  // difference from the shipped content.
  std::filesystem::copy(std::string(GAME_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
  std::ofstream(content / "remote_config.json") << R"({"AB_Meta": [1]})";
  auto r = RunGame("--headless --frames 1 --data-dir " + dir.String() + "/data --content " + content.string());
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find((content / "remote_config.json").string() + ": field \"AB_Meta\": expected a whole number or "
                                                                    "a string"),
            std::string::npos)
      << r.out;
}

}  // namespace
