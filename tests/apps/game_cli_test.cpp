// Runs the real game executable the way a player or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Result {
  int exitCode = -1;
  std::string out;
};

Result RunGame(const std::string& flags) {
  Result r;
  const std::string cmd = std::string(GAME_BINARY) + " " + flags + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (auto n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(GameCliTest, BadFlagsAreClearErrorsWithExitCodeTwo) {
  struct Case {
    const char* flags;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", "unknown flag '--bogus'"},
      {"--frames", "--frames needs a value"},
      {"--frames abc", "--frames expects a whole number of at least 1, got 'abc'"},
      {"--frames 0", "got '0'"},
      {"--seconds -1", "--seconds expects a positive number"},
      {"--delta 2", "--delta expects"},
      {"--seed x", "--seed expects"},
  };
  for (const auto& c : cases) {
    auto r = RunGame(c.flags);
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

TEST(GameCliTest, MissingContentFolderFailsWithExitCodeOne) {
  auto r = RunGame("--content /nonexistent/content --frames 1");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("/nonexistent/content"), std::string::npos) << r.out;
}

}  // namespace
