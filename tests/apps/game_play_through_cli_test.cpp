// `game --headless --levels N`: the levels play through the whole road by themselves (the race driver
// presses Play, the autopilot races the player against the bots), and the run's lines depend only on the
// seed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/game_runner.h"

namespace {

/// The play-through's own lines ("state ...", "stored ..."), in order.
std::vector<std::string> PlayLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("state ", 0) == 0 || line.rfind("stored ", 0) == 0) lines.push_back(line);
  return lines;
}

game_tests::RunResult PlayThrough(const std::string& flags) {
  const eng::testing::TempFolder data("game-play-through");  // a fresh save every run
  return game_tests::RunGame("--headless " + flags + " --data-dir " + data.String());
}

TEST(GamePlayThroughCliTest, TheSameSeedPlaysTheSameLevelsAndEndsInTheLobbyWithTheStoredValues) {
  const auto first = PlayThrough("--levels 5 --seed 7");
  const auto second = PlayThrough("--levels 5 --seed 7");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  ASSERT_EQ(second.exitCode, 0) << second.out;
  const auto lines = PlayLines(first.out);
  EXPECT_EQ(lines, PlayLines(second.out));
  // Lobby, then five times a level and the lobby again, then the three stored values.
  ASSERT_EQ(lines.size(), 1u + 5 * 2 + 3) << first.out;
  for (std::size_t i = 0; i < 11; i += 2) EXPECT_EQ(lines[i], "state GlobalGameManagerStateLobbyStart") << i;
  for (std::size_t i = 1; i < 11; i += 2) EXPECT_EQ(lines[i].rfind("state GlobalGameManagerStateGame", 0), 0u) << lines[i];
  EXPECT_EQ(lines[11].rfind("stored level ", 0), 0u);
  EXPECT_EQ(lines[12].rfind("stored coins ", 0), 0u);
  EXPECT_EQ(lines[13].rfind("stored bricks ", 0), 0u);
  // The autopilot wins races: the road moves on.
  EXPECT_NE(lines[11], "stored level 0") << first.out;
  EXPECT_EQ(first.out.find("rror"), std::string::npos) << first.out;
}

TEST(GamePlayThroughCliTest, TheSeedChangesTheScriptsTimings) {
  const auto a = PlayThrough("--levels 2 --seed 1");
  const auto b = PlayThrough("--levels 2 --seed 2");
  ASSERT_EQ(a.exitCode, 0) << a.out;
  ASSERT_EQ(b.exitCode, 0) << b.out;
  const auto frames = [](const std::string& out) { return out.substr(out.find("ran ")); };
  EXPECT_NE(frames(a.out), frames(b.out)) << "the runs took the same frames";
}

}  // namespace
