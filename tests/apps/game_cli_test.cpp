// Runs the real game executable the way a player or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Result {
  int exitCode = -1;
  std::string out;
};

// Every run keeps its saved data in a folder of its own, never in the machine's real data folder.
struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/game-cli-XXXXXX";
    const char* d = mkdtemp(tmpl);
    path = d ? d : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

std::string TempDataDir() {
  static const TempDir dir;
  return dir.path;
}

Result RunGame(const std::string& flags, bool ownDataDir = true) {
  Result r;
  const std::string cmd = std::string(GAME_BINARY) + " " + flags +
                          (ownDataDir ? " --data-dir " + TempDataDir() : std::string()) + " 2>&1";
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
      {"--data-dir", "--data-dir needs a value"},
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
  auto r = RunGame("--frames 3 --data-dir " + dir, false);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find(file), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(memory)"), std::string::npos) << r.out;
  std::ifstream in(file, std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, garbage);
}

TEST(GameCliTest, SavedDataGoesToTheChosenFolder) {
  const std::string dir = TempDataDir() + "/saves";
  auto r = RunGame("--frames 1 --data-dir " + dir, false);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir + "/player.db")) << r.out;
  EXPECT_NE(r.out.find("(sqlite)"), std::string::npos) << r.out;
}

TEST(GameCliTest, MissingContentFolderFailsWithExitCodeOne) {
  auto r = RunGame("--content /nonexistent/content --frames 1");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("/nonexistent/content"), std::string::npos) << r.out;
}

}  // namespace
