// A process killed right after a setter returns must not lose that change: a child writes through the
// store, kills itself with SIGKILL (no destructors, no close, no checkpoint) and the parent reopens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_folder.h"

namespace {

using eng::KeyValueStore;
using eng::SqliteKeyValueStore;
using eng::testing::TempFolder;
namespace fs = std::filesystem;

constexpr int kValues = 200;

std::string IntKey(int i) { return "int/" + std::to_string(i); }
std::string FloatKey(int i) { return "float/" + std::to_string(i); }
std::string StringKey(int i) { return "str/" + std::to_string(i); }
int IntValue(int i) { return i * 7919 - 300000; }
std::uint32_t FloatBits(int i) { return 0x3f800000u + static_cast<std::uint32_t>(i) * 4099u; }
std::string StringValue(int i) { return "'" + std::to_string(i) + "\" \xF0\x9F\x8F\x8E " + std::string(i, '#'); }

void WriteEverything(KeyValueStore& s) {
  for (int i = 0; i < kValues; ++i) {
    s.SetInt(IntKey(i), IntValue(i));
    s.SetFloat(FloatKey(i), std::bit_cast<float>(FloatBits(i)));
    s.SetString(StringKey(i), StringValue(i));
  }
  s.SetInt("switch", 5);
  s.SetString("switch", "was an int");
  s.SetInt("doomed", 1);
  s.DeleteKey("doomed");
  s.SetInt("last", 1);
}

void ExpectEverything(const KeyValueStore& s) {
  for (int i = 0; i < kValues; ++i) {
    ASSERT_EQ(s.GetInt(IntKey(i), -1), IntValue(i)) << i;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat(FloatKey(i), -1)), FloatBits(i)) << i;
    ASSERT_EQ(s.GetString(StringKey(i)), StringValue(i)) << i;
  }
  EXPECT_EQ(s.GetString("switch"), "was an int");
  EXPECT_EQ(s.GetInt("switch", -1), -1);
  EXPECT_FALSE(s.HasKey("doomed"));
}

// The change made just before the kill, and what the reopened store must show for it.
struct LastStep {
  const char* name;
  void (*apply)(KeyValueStore&);
  void (*expect)(const KeyValueStore&);
  bool keepsTheRest;
};

void PrintTo(const LastStep& c, std::ostream* os) { *os << c.name; }

const LastStep kLastSteps[] = {
    {"SetInt", [](KeyValueStore& s) { s.SetInt("last", 99); },
     [](const KeyValueStore& s) { EXPECT_EQ(s.GetInt("last"), 99); }, true},
    {"SetFloat", [](KeyValueStore& s) { s.SetFloat("last", -0.0f); },
     [](const KeyValueStore& s) { EXPECT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat("last", 1)), 0x80000000u); },
     true},
    {"SetString", [](KeyValueStore& s) { s.SetString("last", "\xF0\x9F\x8F\x81 finish"); },
     [](const KeyValueStore& s) {
       EXPECT_EQ(s.GetString("last"), "\xF0\x9F\x8F\x81 finish");
       EXPECT_EQ(s.GetInt("last", -1), -1);
     },
     true},
    {"DeleteKey", [](KeyValueStore& s) { s.DeleteKey("last"); },
     [](const KeyValueStore& s) { EXPECT_FALSE(s.HasKey("last")); }, true},
    {"DeleteAll", [](KeyValueStore& s) { s.DeleteAll(); },
     [](const KeyValueStore& s) {
       EXPECT_FALSE(s.HasKey("last"));
       EXPECT_FALSE(s.HasKey(IntKey(0)));
       EXPECT_FALSE(s.HasKey(StringKey(kValues - 1)));
     },
     false},
};

// Opens the store at `path` in a child process, runs `write` on it, and kills the child with SIGKILL right
// after (no destructors, no close, no checkpoint). Returns once the child is dead.
template <class Write>
void WriteInAChildThenSigkill(const fs::path& path, Write write) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opened = SqliteKeyValueStore::Open(path);
    if (!opened) _exit(3);
    write(*opened.store);
    raise(SIGKILL);
    _exit(4);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer did not die by SIGKILL (exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
}

class SqliteStoreKilled : public ::testing::TestWithParam<LastStep> {};

TEST_P(SqliteStoreKilled, ReopenFindsEveryChangeMadeBeforeSigkill) {
  TempFolder folder;
  const fs::path path = folder / "player.db";
  ASSERT_NO_FATAL_FAILURE(WriteInAChildThenSigkill(path, [&step = GetParam()](KeyValueStore& s) {
    WriteEverything(s);
    step.apply(s);
  }));

  // The killed writer never checkpointed: its changes sit in the write-ahead log next to the file.
  ASSERT_TRUE(fs::exists(path.string() + "-wal"));
  EXPECT_GT(fs::file_size(path.string() + "-wal"), 0u);

  for (int round = 0; round < 2; ++round) {  // the second round reads what the first reopen folded back
    SCOPED_TRACE(round == 0 ? "first reopen" : "second reopen");
    auto opened = SqliteKeyValueStore::Open(path);
    ASSERT_TRUE(opened) << opened.error;
    if (GetParam().keepsTheRest) ExpectEverything(*opened.store);
    GetParam().expect(*opened.store);
  }
  EXPECT_FALSE(fs::exists(path.string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(, SqliteStoreKilled, ::testing::ValuesIn(kLastSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a write group is kept whole or not at all ---------------------------------------------------------

// A purchase: spend 300 of 500 coins and unlock skin 17, with the bookkeeping around it.
void Purchase(KeyValueStore& s) {
  s.SetInt("coins", 200);
  s.SetInt("skin/17", 1);
  s.SetString("skin/selected", "17");
  s.SetFloat("spent", 300.0f);
  s.DeleteKey("offer/17");
}

void ExpectPurchased(const KeyValueStore& s, bool purchased) {
  EXPECT_EQ(s.GetInt("coins"), purchased ? 200 : 500);
  EXPECT_EQ(s.HasKey("skin/17"), purchased);
  EXPECT_EQ(s.GetString("skin/selected", "none"), purchased ? "17" : "none");
  EXPECT_EQ(s.GetFloat("spent", -1), purchased ? 300.0f : -1);
  EXPECT_EQ(s.HasKey("offer/17"), !purchased);
  EXPECT_EQ(s.GetString("before"), "kept") << "a change made before the group";
}

struct GroupKill {
  const char* name;
  /// Runs in the child with the purchase's starting values kept; the child is killed when it returns.
  void (*act)(KeyValueStore&);
  bool purchased;
  /// More changes than the page cache holds, so that SQLite writes uncommitted pages to the log.
  bool spills = false;
};

void PrintTo(const GroupKill& c, std::ostream* os) { *os << c.name; }

// Each keeps its group open until the kill unless the case says otherwise, hence the heap allocation.
const GroupKill kGroupKills[] = {
    {"InsideTheGroup",
     [](KeyValueStore& s) {
       new eng::StoreWriteGroup(s);
       Purchase(s);
     },
     false},
    {"InsideAGroupThatSpilledToTheLog",
     [](KeyValueStore& s) {
       new eng::StoreWriteGroup(s);
       Purchase(s);
       for (int i = 0; i < 6000; ++i) s.SetString(StringKey(i), std::string(1000, 'x'));
     },
     false, true},
    {"AfterAJoinedGroupClosedInsideTheOuter",
     [](KeyValueStore& s) {
       new eng::StoreWriteGroup(s);
       eng::StoreWriteGroup inner(s);
       Purchase(s);
     },
     false},
    {"RightAfterTheGroupClosed",
     [](KeyValueStore& s) {
       eng::StoreWriteGroup group(s);
       Purchase(s);
     },
     true},
};

class SqliteStoreKilledInAGroup : public ::testing::TestWithParam<GroupKill> {};

TEST_P(SqliteStoreKilledInAGroup, ReopenFindsAllOfTheGroupOrNoneOfIt) {
  TempFolder folder;
  const fs::path path = folder / "player.db";
  ASSERT_NO_FATAL_FAILURE(WriteInAChildThenSigkill(path, [&kill = GetParam()](KeyValueStore& s) {
    s.SetInt("coins", 500);
    s.SetInt("offer/17", 1);
    s.SetString("before", "kept");
    kill.act(s);
  }));
  if (GetParam().spills) {
    // Without uncommitted pages in the log this case would show nothing the first one does not.
    ASSERT_GT(fs::file_size(path.string() + "-wal"), 4u << 20);
  }

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first reopen" : "second reopen");
    auto opened = SqliteKeyValueStore::Open(path);
    ASSERT_TRUE(opened) << opened.error;
    ExpectPurchased(*opened.store, GetParam().purchased);
    EXPECT_FALSE(opened.store->HasKey(StringKey(0)));
  }
}

INSTANTIATE_TEST_SUITE_P(, SqliteStoreKilledInAGroup, ::testing::ValuesIn(kGroupKills),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
