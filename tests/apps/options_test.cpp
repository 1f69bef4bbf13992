// The game's flags as the parser takes them: every numeric flag within its range, the rest refused with
// the flag, the value and the range in the message.
#include "apps/game/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/apps/game_runner.h"

namespace {

using game_app::Options;
using game_app::ParseOptions;

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  error.clear();
  return ParseOptions(args, error);
}

TEST(GameOptions, NumericFlagsOutsideTheirRangeAreRefusedNamingTheRange) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      // An undefined cast to an integer and a run of no frames before.
      {{"--seconds", "1e300"}, "--seconds expects a number of seconds from 0.001 to 86400 (a day), got '1e300'"},
      {{"--seconds", "1e-300"}, "--seconds expects a number of seconds from 0.001 to 86400 (a day), got '1e-300'"},
      {{"--seconds", "86400.5"}, "from 0.001 to 86400"},
      {{"--seconds", "1e400"}, "got '1e400'"},
      {{"--seconds", "nan"}, "got 'nan'"},
      {{"--seconds", "inf"}, "got 'inf'"},
      {{"--seconds", "0"}, "got '0'"},
      // A delta that a float holds as 0.
      {{"--delta", "1e-300"}, "--delta expects a number of seconds from 0.0001 to 1, got '1e-300'"},
      {{"--delta", "0.00009"}, "from 0.0001 to 1"},
      {{"--delta", "1.01"}, "from 0.0001 to 1"},
      {{"--delta", "-0.5"}, "from 0.0001 to 1"},
      {{"--frames", "0"}, "--frames expects a whole number from 1 to 10000000, got '0'"},
      {{"--frames", "10000001"}, "from 1 to 10000000, got '10000001'"},
      {{"--frames", "99999999999999999999999"}, "from 1 to 10000000"},
      {{"--frames", "-3"}, "from 1 to 10000000"},
      {{"--frames", "2.5"}, "from 1 to 10000000"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, got '-1'"},
      {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
      // Each flag within range, together more frames than a run may have.
      {{"--seconds", "86400", "--delta", "0.0001"},
       "--seconds 86400 at --delta 0.0001 makes 864000000 frames; a run has at most 10000000"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0] << " " << c.args[1];
    EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << " " << c.args[1] << ": " << error;
  }
}

TEST(GameOptions, TheEndsOfEachRangeAreAccepted) {
  std::string error;
  auto o = Parse({"--frames", "10000000", "--seed", "18446744073709551615"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->frames, 10'000'000L);
  EXPECT_EQ(o->seed, 18446744073709551615ULL);

  o = Parse({"--frames", "1", "--seed", "0", "--delta", "0.0001"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->frames, 1L);
  EXPECT_EQ(o->delta, 0.0001);

  o = Parse({"--seconds", "0.001", "--delta", "1"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(game_app::FramesFor(*o->seconds, o->delta), 1);

  // A day at the default delta stays within the frame limit.
  o = Parse({"--seconds", "86400"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(game_app::FramesFor(*o->seconds, o->delta), 5'184'000);
}

TEST(GameOptions, FramesForSecondsCoversTheTimeWithAtLeastOneFrame) {
  struct Case {
    double seconds, delta;
    long frames;
  };
  const Case cases[] = {
      {1, 0.1, 10},         // not 11 for the rounding of 1 / 0.1
      {1, 1.0 / 60, 60},    //
      {1.01, 0.1, 11},      // a part of a frame takes a whole one
      {0.001, 1, 1},        // shorter than one frame
      {86400, 0.0001, 864'000'000},
  };
  for (const auto& c : cases) EXPECT_EQ(game_app::FramesFor(c.seconds, c.delta), c.frames) << c.seconds << " " << c.delta;
}

TEST(GameOptions, ContentFolderProblemSaysWhatIsWrongWithThePath) {
  const eng::testing::TempFolder dir("game-options");
  const std::string file = dir.String() + "/content.json";
  std::ofstream(file) << "{}";
  EXPECT_EQ(game_app::ContentFolderProblem(dir.String()), std::nullopt);
  EXPECT_EQ(game_app::ContentFolderProblem(dir.String() + "/missing"), "does not exist");
  EXPECT_EQ(game_app::ContentFolderProblem(file), "is not a folder");
}

}  // namespace
