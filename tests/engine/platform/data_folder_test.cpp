/*
 * Checks how DataFolder::Resolve picks, tidies and creates the folder for the game's data. A table
 * of cases covers the order of precedence, with a lookup function built from a map in place of the
 * process environment. Other tests cover an existing folder, one that cannot be created, an
 * environment with no usable base folder, and the lookup used by default. Cases write paths with a
 * leading "~", which is expanded to a fresh temporary folder before the call, so results can be
 * compared as absolute paths.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "engine/testing/temp_folder.h"

namespace {

using eng::DataFolder;
using eng::testing::TempFolder;
namespace fs = std::filesystem;

// A made-up environment; "~" in a value stands for the test's temp folder.
struct PrecedenceCase {
  // Also becomes part of the test's name, so it must be unique and hold letters, digits or
  // underscores.
  const char* name;
  // No value means the flag was not given; an empty string is a flag given without content, and
  // both must fall through.
  std::optional<std::string> flag;
  // A name that is absent is unset, which is a different case from a name mapped to an empty
  // string.
  std::map<std::string, std::string> env;
  const char* expected;  // below the temp folder
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) { *os << c.name; }

// Flag and GAME_DATA_DIR are used as the folder itself, while XDG_DATA_HOME gains "tile-racer" and
// HOME gains ".local/share/tile-racer". Rows keep lower-ranked variables set, so a wrong order
// shows up as a wrong path.
const PrecedenceCase kPrecedence[] = {
    {"FlagWinsOverEverything", "~/flag", {{"GAME_DATA_DIR", "~/env"}, {"XDG_DATA_HOME", "~/xdg"}, {"HOME", "~/home"}},
     "flag"},
    {"EnvironmentWinsOverXdg", std::nullopt,
     {{"GAME_DATA_DIR", "~/env"}, {"XDG_DATA_HOME", "~/xdg"}, {"HOME", "~/home"}}, "env"},
    {"XdgDataHome", std::nullopt, {{"XDG_DATA_HOME", "~/xdg"}, {"HOME", "~/home"}}, "xdg/tile-racer"},
    {"HomeWhenNoXdg", std::nullopt, {{"HOME", "~/home"}}, "home/.local/share/tile-racer"},
    {"EmptyFlagFallsThrough", "", {{"GAME_DATA_DIR", "~/env"}, {"HOME", "~/home"}}, "env"},
    {"EmptyEnvironmentFallsThrough", std::nullopt,
     {{"GAME_DATA_DIR", ""}, {"XDG_DATA_HOME", "~/xdg"}, {"HOME", "~/home"}}, "xdg/tile-racer"},
    {"EmptyXdgFallsThrough", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "~/home"}},
     "home/.local/share/tile-racer"},
    {"RelativeXdgIsIgnored", std::nullopt, {{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "~/home"}},
     "home/.local/share/tile-racer"},
    {"TrailingSlashesAndDotsAreTidied", "~/flag/./deep/../", {{"HOME", "~/home"}}, "flag/"},
};

// Searching backwards from position 0 can match only at the start. With root /tmp/t, "~/env"
// becomes "/tmp/t/env", while "relative/xdg" and "" come back unchanged.
std::string Expand(const std::string& s, const fs::path& root) {
  return s.rfind("~", 0) == 0 ? root.string() + s.substr(1) : s;
}

DataFolder::Environment FakeEnvironment(std::map<std::string, std::string> vars, const fs::path& root) {
  // Both captures are copies, because the returned function outlives this call's arguments.
  return [vars = std::move(vars), root](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return Expand(it->second, root);
  };
}

class DataFolderPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(DataFolderPrecedence, PicksAndCreatesTheFolder) {
  TempFolder root;
  const auto& c = GetParam();
  std::optional<std::string> flag = c.flag ? std::optional(Expand(*c.flag, root.Path())) : std::nullopt;
  auto result = DataFolder::Resolve(flag, FakeEnvironment(c.env, root.Path()));
  ASSERT_TRUE(result) << result.error;
  // Path comparison counts a trailing slash, so the tidied "~/flag/./deep/../" has to equal
  // "flag/" and not "flag".
  EXPECT_EQ(result.path, (root.Path() / c.expected).lexically_normal());
  EXPECT_TRUE(fs::is_directory(result.path));
  EXPECT_TRUE(result.path.is_absolute());
}

INSTANTIATE_TEST_SUITE_P(, DataFolderPrecedence, ::testing::ValuesIn(kPrecedence),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, ExistingFolderAndItsFilesAreKept) {
  TempFolder root;
  fs::create_directories(root / "env");
  eng::testing::WriteBytes(root / "env" / "player.db", "keep me");
  for (int i = 0; i < 2; ++i) {
    auto result = DataFolder::Resolve(std::nullopt, FakeEnvironment({{"GAME_DATA_DIR", "~/env"}}, root.Path()));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.path, root / "env");
  }
  EXPECT_EQ(eng::testing::ReadBytes(root / "env" / "player.db"), "keep me");
}

TEST(DataFolder, FolderThatCannotBeCreatedIsAnErrorNamingIt) {
  TempFolder root;
  eng::testing::WriteBytes(root / "blocker", "a file, not a folder");
  struct Case {
    const char* name;
    std::string folder;
  };
  const Case cases[] = {
      {"below a file", (root / "blocker" / "data").string()},
      {"is a file", (root / "blocker").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // HOME is usable here, so an error also proves that a refused flag does not fall back to the
    // next source.
    auto result = DataFolder::Resolve(c.folder, FakeEnvironment({{"HOME", "~/home"}}, root.Path()));
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.folder), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("cannot create"), std::string::npos) << result.error;
  }
  EXPECT_EQ(eng::testing::ReadBytes(root / "blocker"), "a file, not a folder");
}

TEST(DataFolder, NoHomeAndNoXdgIsAnError) {
  // The relative XDG value is ignored and HOME is unset, which leaves no base folder.
  auto result = DataFolder::Resolve(std::nullopt, FakeEnvironment({{"XDG_DATA_HOME", "relative"}}, "/"));
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("HOME"), std::string::npos) << result.error;
}

// The real process environment is what the app gets when it passes no lookup of its own.
TEST(DataFolder, ReadsTheProcessEnvironmentByDefault) {
  TempFolder root;
  const char* old = std::getenv("GAME_DATA_DIR");
  // Copied before setenv, which may invalidate the pointer from getenv.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("GAME_DATA_DIR", (root / "from-env").c_str(), 1);
  auto result = DataFolder::Resolve(std::nullopt);
  auto overridden = DataFolder::Resolve((root / "from-flag").string());
  // Restored before the first ASSERT, since a failing one returns and would leave the variable
  // changed for later tests.
  if (saved) {
    setenv("GAME_DATA_DIR", saved->c_str(), 1);
  } else {
    unsetenv("GAME_DATA_DIR");
  }
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.path, root / "from-env");
  EXPECT_EQ(overridden.path, root / "from-flag");
  EXPECT_EQ(DataFolder::StorePath(result.path), root / "from-env" / "player.db");
}

}  // namespace
