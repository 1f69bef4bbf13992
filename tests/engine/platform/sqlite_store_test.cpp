/*
 * Tests SqliteKeyValueStore against the memory store and against the file on disk. The contract
 * tests run the same calls on both back ends, including write groups, whose changes are visible
 * inside at once but kept only when the outermost group closes. The SQLite tests then reopen files
 * to see what was kept, refuse files that are foreign, newer, damaged or blocked, and compete with
 * a child process for the write lock. Helpers read the file through a separate connection, so a
 * test can tell what is committed from what the store reports.
 */
#include "engine/platform/sqlite_key_value_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/temp_folder.h"

namespace {

using eng::SqliteKeyValueStore;
using eng::testing::ReadBytes;
using eng::testing::TempFolder;
using eng::testing::WriteBytes;
namespace fs = std::filesystem;

// Records a failure and returns null rather than stopping, because ASSERT cannot be used in a
// function that returns a value. Tests follow it with an ASSERT_NE on the pointer before they use
// it.
std::unique_ptr<SqliteKeyValueStore> OpenOrFail(const fs::path& path) {
  auto opened = SqliteKeyValueStore::Open(path);
  EXPECT_TRUE(opened) << opened.error;
  return std::move(opened.store);
}

// Reads the file through a connection of its own, the way another process would see it.
long long RawInt(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  long long out = -1;
  // Read-only, so a missing file is not created; any failure leaves the result at -1.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      out = sqlite3_column_int64(stmt, 0);
    // The statement must go before the connection, or sqlite3_close refuses to close it.
    // Finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
  }
  // SQLite can hand out a connection even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return out;
}

// Works like RawInt, with an empty string for failure. The text is copied while the statement is
// alive, since the column's pointer belongs to it. The query must yield text that is not NULL.
std::string RawText(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

// The form in which a log message names the file.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Builds a database file with plain SQL, in rollback-journal mode so the file stands alone.
void MakeDatabase(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failing ASSERT leaves this helper but not its caller, which goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Keys that would break a store which pastes text into SQL, matches with LIKE or GLOB, trims, folds case
// or stops at the first odd byte. Each must stay its own key.
std::vector<std::string> HostileKeys() {
  // Neighbours differ in as little as possible: "a", "A", "a " and " a" by case or one space, and
  // the last two by a single byte after 10000 equal ones, so a store that cuts keys short would
  // merge them. The position in this list is the number shown in failure messages.
  return {
      "'",
      "\"",
      "''",
      "'; DROP TABLE kv; --",
      "' OR '1'='1",
      "\" OR 1=1 --",
      "x'); DELETE FROM kv; --",
      "%",
      "_",
      "*",
      "?",
      "?1",
      ":key",
      "@key",
      "$key",
      "\\",
      "a",
      "A",
      "a ",
      " a",
      "line\nbreak\ttab\r",
      "\xF0\x9F\x8F\x8E\xEF\xB8\x8F \xF0\x9F\x8F\x81",  // racing car and chequered flag emoji
      "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",                // Cyrillic "key"
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",            // Japanese
      std::string(10000, 'k'),
      std::string(10000, 'k') + "!",
  };
}

// The same behaviour is asked of both back ends; the memory store is the reference the SQLite one must
// match.
class SqliteStoreContract : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "Memory") {
      auto memory = std::make_unique<eng::MemoryKeyValueStore>();
      // Taken before the move below, which leaves the local pointer null.
      memory_ = memory.get();
      store_ = std::move(memory);
    } else {
      store_ = OpenOrFail(folder_ / "player.db");
      // A fatal failure in SetUp makes googletest skip the test body, so Store() never
      // dereferences null there.
      ASSERT_NE(store_, nullptr);
    }
  }
  eng::KeyValueStore& Store() { return *store_; }

  /// The integer as kept, seen from outside the store: what a store reopened now would read.
  int KeptInt(const std::string& key, int fallback = -1) const {
    // Values() must show only what is kept, since tests call this inside an open group and expect
    // the old value.
    if (memory_) {
      const auto it = memory_->Values().find(key);
      // A missing key and a value of another type both end as null, and so as the fallback.
      const int* value = it == memory_->Values().end() ? nullptr : std::get_if<int>(&it->second);
      return value ? *value : fallback;
    }
    // Another connection reads the last commit, never this one's open transaction. The keys are the
    // tests' own plain words.
    const std::string sql = "SELECT coalesce((SELECT ivalue FROM kv WHERE type = 1 AND key = '" + key + "'), " +
                            std::to_string(fallback) + ")";
    // The inner SELECT gives NULL when no integer row matches, and coalesce turns that into the
    // fallback. With the default, a key that was never kept reads as -1.
    return static_cast<int>(RawInt(folder_ / "player.db", sql.c_str()));
  }

  // Members are destroyed in reverse order, so the store closes first, while its messages are
  // still captured and its folder still exists. Keep this order.
  TempFolder folder_;
  eng::LogCapture log_;
  std::unique_ptr<eng::KeyValueStore> store_;
  // Points into store_ without owning it. It is null for SQLite, and KeptInt uses that to choose
  // how to look.
  eng::MemoryKeyValueStore* memory_ = nullptr;
};

TEST_P(SqliteStoreContract, MissingKeyGivesEveryFallback) {
  EXPECT_FALSE(Store().HasKey("lap"));
  EXPECT_EQ(Store().GetInt("lap", 7), 7);
  EXPECT_EQ(Store().GetFloat("lap", 2.5f), 2.5f);
  EXPECT_EQ(Store().GetString("lap", "none"), "none");
  EXPECT_EQ(Store().GetInt("lap"), 0);
  EXPECT_EQ(Store().GetString("lap"), "");
}

TEST_P(SqliteStoreContract, EachKeyHoldsOneTypeAndOtherTypesReadAsFallback) {
  Store().SetInt("i", 42);
  Store().SetFloat("f", 1.5f);
  Store().SetString("s", "hello");
  // "0"/"1.5" strings and 1.0 floats must not be coerced into the other types.
  Store().SetString("digits", "123");
  Store().SetFloat("whole", 3.0f);

  EXPECT_EQ(Store().GetInt("i", -1), 42);
  EXPECT_EQ(Store().GetFloat("i", -1), -1);
  EXPECT_EQ(Store().GetString("i", "fb"), "fb");

  EXPECT_EQ(Store().GetFloat("f", -1), 1.5f);
  EXPECT_EQ(Store().GetInt("f", -1), -1);
  EXPECT_EQ(Store().GetString("f", "fb"), "fb");

  EXPECT_EQ(Store().GetString("s", "fb"), "hello");
  EXPECT_EQ(Store().GetInt("s", -1), -1);
  EXPECT_EQ(Store().GetFloat("s", -1), -1);

  EXPECT_EQ(Store().GetInt("digits", -1), -1);
  EXPECT_EQ(Store().GetInt("whole", -1), -1);
  for (const char* key : {"i", "f", "s", "digits", "whole"}) EXPECT_TRUE(Store().HasKey(key)) << key;
}

// The type is part of what a set replaces: after each change of type, the old type must read as
// its fallback, or one key would hold two values.
TEST_P(SqliteStoreContract, SetReplacesValueAndType) {
  Store().SetInt("k", 1);
  Store().SetString("k", "now text");
  EXPECT_EQ(Store().GetInt("k", -1), -1);
  EXPECT_EQ(Store().GetString("k"), "now text");
  Store().SetFloat("k", 0.25f);
  EXPECT_EQ(Store().GetString("k", "fb"), "fb");
  EXPECT_EQ(Store().GetFloat("k"), 0.25f);
  Store().SetInt("k", 9);
  Store().SetInt("k", 10);
  EXPECT_EQ(Store().GetInt("k"), 10);
  EXPECT_EQ(Store().GetFloat("k", -1), -1);
}

TEST_P(SqliteStoreContract, IntRangeAndEmptyKeysAndValuesRoundTrip) {
  Store().SetInt("min", INT_MIN);
  Store().SetInt("max", INT_MAX);
  Store().SetInt("neg", -1);
  EXPECT_EQ(Store().GetInt("min"), INT_MIN);
  EXPECT_EQ(Store().GetInt("max"), INT_MAX);
  EXPECT_EQ(Store().GetInt("neg"), -1);

  // A default string_view has no data pointer at all; it is still the empty key and the empty string.
  Store().SetString(std::string_view{}, std::string_view{});
  // SQLite binds a null text pointer as NULL and not as an empty string, so a store has to handle
  // this case for the key to be found again.
  EXPECT_TRUE(Store().HasKey(""));
  EXPECT_EQ(Store().GetString("", "fb"), "");
  Store().SetString("blank", "");
  // The "fb" fallback separates a kept empty string from a missing key.
  EXPECT_EQ(Store().GetString("blank", "fb"), "");
  EXPECT_EQ(log_.Count(eng::LogType::Error), 0);
}

TEST_P(SqliteStoreContract, HostileKeysStayDistinctAndDeleteOnlyThemselves) {
  const auto keys = HostileKeys();
  // Values start at 100, so they cannot be confused with the default 0 or the fallback -1, and
  // each key has its own.
  for (std::size_t i = 0; i < keys.size(); ++i) Store().SetInt(keys[i], static_cast<int>(i) + 100);
  Store().SetString("bystander", "still here");

  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(Store().GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
  }
  // As a LIKE pattern this would match "bystander".
  EXPECT_FALSE(Store().HasKey("b%"));
  EXPECT_FALSE(Store().HasKey("1"));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Store().DeleteKey(keys[i]);
    EXPECT_FALSE(Store().HasKey(keys[i])) << "key #" << i;
    // After each deletion the keys still to come must all be there, which makes 325 checks for the
    // 26 keys. ASSERT stops at the first loss instead of repeating it for later keys.
    for (std::size_t j = i + 1; j < keys.size(); ++j) ASSERT_TRUE(Store().HasKey(keys[j])) << i << " took " << j;
    EXPECT_EQ(Store().GetString("bystander"), "still here");
  }
  EXPECT_EQ(log_.Count(eng::LogType::Error), 0);
}

TEST_P(SqliteStoreContract, StringValuesRoundTripByteForByte) {
  std::vector<std::string> values = HostileKeys();
  // 1048576 bytes plus 4, so a limit on length or a cut inside the last character would show.
  values.push_back(std::string(1 << 20, 'x') + "\xF0\x9F\x8F\x81");  // a megabyte and a 4-byte character
  // All values are written before the first is read, so one overwriting another is noticed.
  for (std::size_t i = 0; i < values.size(); ++i) Store().SetString("v" + std::to_string(i), values[i]);
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(Store().GetString("v" + std::to_string(i)), values[i]) << "value #" << i;
}

TEST_P(SqliteStoreContract, DeleteKeyAndDeleteAll) {
  Store().SetInt("a", 1);
  Store().SetFloat("b", 2);
  Store().SetString("c", "3");
  Store().DeleteKey("missing");  // harmless
  Store().DeleteKey("a");
  EXPECT_FALSE(Store().HasKey("a"));
  EXPECT_TRUE(Store().HasKey("b"));
  Store().DeleteAll();
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(Store().HasKey(key)) << key;
  Store().SetInt("after", 5);  // still usable
  EXPECT_EQ(Store().GetInt("after"), 5);
  EXPECT_EQ(log_.Count(eng::LogType::Error), 0);
}

// --- write groups --------------------------------------------------------------------------------------

TEST_P(SqliteStoreContract, AWriteGroupIsReadInsideAndKeptWhenItCloses) {
  Store().SetInt("coins", 500);
  Store().SetInt("gems", 3);
  Store().SetString("name", "Ada");
  {
    // The group opens here and closes when the object leaves the block, so the block's end is the
    // moment of commit.
    eng::StoreWriteGroup group(Store());
    EXPECT_TRUE(Store().InWriteGroup());
    Store().SetInt("coins", 200);  // spend 300 coins ...
    Store().SetInt("skin/17", 1);  // ... and unlock skin 17
    Store().DeleteKey("gems");
    Store().SetString("name", "Bea");
    // The later write wins: 199 is read inside the group and kept after it, and 200 is never kept.
    Store().SetInt("coins", 199);  // the same key twice in one group
    // The key goes from the integer 3 to deleted, to a float and to deleted again. Inside the
    // group it is gone, while outside the 3 stays until the close.
    Store().SetFloat("gems", 0.5f);
    Store().DeleteKey("gems");

    EXPECT_EQ(Store().GetInt("coins"), 199);
    EXPECT_EQ(Store().GetInt("skin/17"), 1);
    EXPECT_FALSE(Store().HasKey("gems"));
    EXPECT_EQ(Store().GetString("name"), "Bea");
    // Seen from outside, the group has changed nothing yet: the old coins and gems are there and
    // the skin is not.
    EXPECT_EQ(KeptInt("coins"), 500);
    EXPECT_EQ(KeptInt("skin/17"), -1);
    EXPECT_EQ(KeptInt("gems"), 3);
  }
  EXPECT_FALSE(Store().InWriteGroup());
  EXPECT_EQ(KeptInt("coins"), 199);
  EXPECT_EQ(KeptInt("skin/17"), 1);
  EXPECT_EQ(KeptInt("gems"), -1);
  EXPECT_EQ(Store().GetString("name"), "Bea");
  EXPECT_FALSE(Store().HasKey("gems"));
  EXPECT_EQ(log_.Count(eng::LogType::Error), 0);
}

TEST_P(SqliteStoreContract, DeleteAllInsideAGroupWaitsForItToClose) {
  Store().SetInt("a", 1);
  Store().SetInt("b", 2);
  {
    eng::StoreWriteGroup group(Store());
    Store().DeleteAll();
    // Set after DeleteAll in the same group, so it must survive; the group keeps the order of its
    // changes.
    Store().SetInt("c", 3);
    EXPECT_FALSE(Store().HasKey("a"));
    EXPECT_EQ(Store().GetInt("b", -1), -1);
    EXPECT_EQ(Store().GetInt("c"), 3);
    // The deletion is not yet visible outside, although the store itself no longer finds the key.
    EXPECT_EQ(KeptInt("a"), 1);
  }
  EXPECT_EQ(KeptInt("a"), -1);
  EXPECT_EQ(KeptInt("b"), -1);
  EXPECT_EQ(KeptInt("c"), 3);
}

TEST_P(SqliteStoreContract, ANestedGroupJoinsTheOuterOne) {
  Store().SetInt("coins", 500);
  {
    eng::StoreWriteGroup outer(Store());
    {
      eng::StoreWriteGroup inner(Store());
      Store().SetInt("coins", 200);
    }
    // Closing the inner group only steps back to the outer one; the commit waits for the outer
    // close.
    EXPECT_TRUE(Store().InWriteGroup());
    EXPECT_EQ(KeptInt("coins"), 500) << "the inner group kept its change on its own";
    Store().SetInt("skin/17", 1);
  }
  EXPECT_EQ(KeptInt("coins"), 200);
  EXPECT_EQ(KeptInt("skin/17"), 1);
  EXPECT_TRUE(Store().LastWriteGroupKept());
}

// An exception leaving any group, even a joined one, undoes the whole outermost group. The store
// must then go back to its old values and accept a new group.
TEST_P(SqliteStoreContract, AGroupLeftByAnExceptionKeepsNothing) {
  struct Case {
    const char* name;
    void (*act)(eng::KeyValueStore&);
  };
  const Case cases[] = {
      {"thrown out of the group",
       [](eng::KeyValueStore& s) {
         eng::StoreWriteGroup group(s);
         s.SetInt("coins", 200);
         s.SetInt("skin/17", 1);
         throw std::runtime_error("no such skin");
       }},
      {"thrown out of a joined group, caught in the outer one",
       [](eng::KeyValueStore& s) {
         // The exception leaves only the inner group and is caught inside the outer one. The outer
         // group then closes normally, yet the coins set before the exception and the gems set
         // after it must both be lost.
         eng::StoreWriteGroup outer(s);
         s.SetInt("coins", 200);
         try {
           eng::StoreWriteGroup inner(s);
           s.SetInt("skin/17", 1);
           throw std::runtime_error("no such skin");
         } catch (const std::runtime_error&) {
         }
         s.SetInt("gems", 9);  // the outer group goes on, but it is already doomed
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case kept; both calls run outside a group, so the 500 coins are
    // kept before the case starts.
    Store().DeleteAll();
    Store().SetInt("coins", 500);
    // The first case lets its exception out to here, while the second handles its own.
    try {
      c.act(Store());
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Store().InWriteGroup());
    // The destructor of a group cannot return a result, so this call is how a caller learns the
    // outcome.
    EXPECT_FALSE(Store().LastWriteGroupKept());
    EXPECT_EQ(Store().GetInt("coins"), 500);
    EXPECT_FALSE(Store().HasKey("skin/17"));
    EXPECT_FALSE(Store().HasKey("gems"));
    EXPECT_EQ(KeptInt("coins"), 500);
    {
      eng::StoreWriteGroup next(Store());  // the store takes the next group as usual
      Store().SetInt("coins", 100);
    }
    // The result belongs to the latest group, so a success replaces the earlier false.
    EXPECT_TRUE(Store().LastWriteGroupKept());
    EXPECT_EQ(KeptInt("coins"), 100);
  }
  // Giving up a group through an exception is normal use and is not logged as an error.
  EXPECT_EQ(log_.Count(eng::LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(, SqliteStoreContract, ::testing::Values("Memory", "Sqlite"),
                         [](const auto& info) { return std::string(info.param); });

// ---------------------------------------------------------------------------------------------------------

class SqliteStore : public ::testing::Test {
 protected:
  fs::path DbPath() const { return folder_ / "player.db"; }
  TempFolder folder_;
  eng::LogCapture log_;
};

// Compares bit patterns and not floats, because NaN is unequal to itself and -0 equals +0, so a
// float comparison would fail on good values and miss a lost sign.
TEST_F(SqliteStore, FloatsReadBackBitExactAfterReopen) {
  const std::uint32_t patterns[] = {
      0x00000000u,  // +0
      0x80000000u,  // -0, which a REAL column turns into +0
      0x3dcccccdu,  // 0.1f
      0x3f800000u,  // 1.0f, which a REAL column may store as an integer
      0x7f7fffffu,  // largest
      0xff7fffffu,  // lowest
      0x00000001u,  // smallest subnormal
      0x007fffffu,  // largest subnormal
      0x7f800000u,  // +inf
      0xff800000u,  // -inf
      0x7fc00000u,  // quiet NaN, which a REAL column turns into NULL
      0x7fc12345u,  // NaN with a payload
      0xffc00001u,  // negative NaN with a payload
  };
  {
    auto store = OpenOrFail(DbPath());
    ASSERT_NE(store, nullptr);
    // The key is the pattern in decimal, so 0x80000000 is kept under "2147483648" and no two
    // patterns share a key.
    for (std::uint32_t bits : patterns) store->SetFloat(std::to_string(bits), std::bit_cast<float>(bits));
    // Read once before closing and again after the reopen, which separates a fault in reading from
    // one in keeping. The fallback 7.0f is not among the patterns, so a missing key cannot pass.
    for (std::uint32_t bits : patterns)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(std::to_string(bits), 7.0f)), bits) << std::hex << bits;
  }
  auto store = OpenOrFail(DbPath());
  ASSERT_NE(store, nullptr);
  for (std::uint32_t bits : patterns)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(std::to_string(bits), 7.0f)), bits) << std::hex << bits;
}

TEST_F(SqliteStore, ReopenAfterCloseKeepsEverythingAndLeavesNoLogBehind) {
  const auto keys = HostileKeys();
  {
    auto store = OpenOrFail(DbPath());
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], "value of " + keys[i]);
    store->SetInt("coins", 1250);
    store->SetFloat("best_lap", 61.375f);
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  // Closing the only connection folds the write-ahead log into the file.
  EXPECT_FALSE(fs::exists(folder_ / "player.db-wal"));
  EXPECT_FALSE(fs::exists(folder_ / "player.db-shm"));

  auto store = OpenOrFail(DbPath());
  ASSERT_NE(store, nullptr);
  for (const auto& key : keys) EXPECT_EQ(store->GetString(key), "value of " + key);
  EXPECT_EQ(store->GetInt("coins"), 1250);
  EXPECT_EQ(store->GetFloat("best_lap"), 61.375f);
  EXPECT_FALSE(store->HasKey("gone"));
  // The 26 hostile keys plus "coins" and "best_lap" make 28 rows; "gone" must not leave a row
  // behind.
  EXPECT_EQ(RawInt(DbPath(), "SELECT count(*) FROM kv"), static_cast<long long>(keys.size()) + 2);
}

TEST_F(SqliteStore, DeleteAllIsKeptAcrossReopen) {
  {
    auto store = OpenOrFail(DbPath());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
    store->DeleteAll();
    store->SetInt("fresh", 1);
  }
  auto store = OpenOrFail(DbPath());
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("k0"));
  EXPECT_FALSE(store->HasKey("k49"));
  EXPECT_EQ(store->GetInt("fresh"), 1);
  // Counted in the file itself, so rows that were only hidden by the store would show up here.
  EXPECT_EQ(RawInt(DbPath(), "SELECT count(*) FROM kv"), 1);
}

TEST_F(SqliteStore, FileHasOneTableWalJournalAndSchemaVersion) {
  auto store = OpenOrFail(DbPath());
  ASSERT_NE(store, nullptr);
  for (const auto& key : HostileKeys()) store->SetString(key, key);
  // WAL mode is recorded in the file, so a separate connection sees it as well.
  EXPECT_EQ(RawText(DbPath(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(RawInt(DbPath(), "PRAGMA user_version"), SqliteKeyValueStore::kSchemaVersion);
  // Hostile keys and values went in as data: still exactly one table, holding exactly those rows.
  EXPECT_EQ(RawInt(DbPath(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), 1);
  EXPECT_EQ(RawInt(DbPath(), "SELECT count(*) FROM kv"), static_cast<long long>(HostileKeys().size()));
  EXPECT_EQ(store->Path(), DbPath());
}

TEST_F(SqliteStore, CreatesMissingParentFolders) {
  auto path = folder_ / "a" / "b" / "player.db";
  auto store = OpenOrFail(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("x", 1);
  EXPECT_TRUE(fs::is_regular_file(path));
}

// A store file as the game leaves it, with enough rows to span many pages. Returns its path.
fs::path MakeStore(const fs::path& folder) {
  const fs::path path = folder / "player.db";
  // Closed when the function returns, which folds the log into the file, so callers can edit its
  // bytes directly.
  auto store = OpenOrFail(path);
  // 400 values of 100 bytes fill more than nine pages even before keys and overhead, enough for
  // the case that overwrites the sixth page.
  for (int i = 0; i < 400; ++i) store->SetString("key/" + std::to_string(i), std::string(100, 'v'));
  return path;
}

// Builds a file in WAL mode whose last changes still sit in its write-ahead log, as a game killed before
// closing leaves it.
void MakeDatabaseWithPendingLog(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  // Without this, closing the last connection would fold the log into the file and delete it.
  ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  // Confirms that the log holds data, since the case built on it would otherwise test an ordinary
  // file.
  ASSERT_GT(fs::file_size(path.string() + "-wal"), 0u);
}

constexpr std::size_t kPageSize = 4096;  // SQLite's default, which the store keeps

struct BadFileCase {
  const char* name;
  /// Prepares the folder and returns the path to open.
  fs::path (*setup)(const fs::path& folder);
  /// Part of the error text that names the reason.
  const char* reason;
  /// A store of ours whose pages are broken, which the caller may move aside.
  bool damaged = false;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Each setup is a lambda without captures, stored as a function pointer, and builds its file below
// the folder it is given. Two rows are marked damaged: a store of ours with broken pages. The
// others are refused for reasons that do not allow a caller to move the file.
const BadFileCase kBadFiles[] = {
    {"TextFile",
     [](const fs::path& f) {
       WriteBytes(f / "player.db", "my lap times: 61.2, 60.9 -- 'quoted' \"text\"\n");
       return f / "player.db";
     },
     "not a database"},
    {"TinyFile",
     [](const fs::path& f) {
       WriteBytes(f / "player.db", "x");
       return f / "player.db";
     },
     "not a database"},
    {"HeaderOnly",
     [](const fs::path& f) {
       // The explicit length 16 keeps the zero byte that ends the signature. With 84 zero bytes it
       // makes 100, the full size of SQLite's file header, but with no usable settings in it.
       WriteBytes(f / "player.db", std::string("SQLite format 3\0", 16) + std::string(84, '\0'));
       return f / "player.db";
     },
     "not a database"},
    {"TruncatedDatabaseHeader",
     [](const fs::path& f) {
       // The signature is right but the rest of the header is garbage, so looking at the first 16
       // bytes is not enough to accept a file.
       WriteBytes(f / "player.db", std::string("SQLite format 3\0", 16) + std::string(4000, '\xee'));
       return f / "player.db";
     },
     "not a database"},
    {"NewerSchemaVersion",
     [](const fs::path& f) {
       // The table has the columns the store expects, so the version number alone must cause the
       // refusal.
       MakeDatabase(f / "player.db",
                    "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, tvalue TEXT);"
                    "INSERT INTO kv VALUES('coins', 1, 5, NULL); PRAGMA user_version = 99;");
       return f / "player.db";
     },
     "newer version"},
    {"SomeoneElsesDatabase",
     [](const fs::path& f) {
       // Sets no user_version, which leaves it at 0 as in a new database; the foreign table is
       // what must give it away.
       MakeDatabase(f / "player.db", "CREATE TABLE photos(id INTEGER, name TEXT); INSERT INTO photos VALUES(1,'a');");
       return f / "player.db";
     },
     "something else"},
    {"PathIsAFolder",
     [](const fs::path& f) {
       fs::create_directories(f / "player.db" / "inside");
       return f / "player.db";
     },
     "folder"},
    {"ParentIsAFile",
     [](const fs::path& f) {
       WriteBytes(f / "saves", "a file where the folder should be");
       return f / "saves" / "player.db";
     },
     "cannot create the folder"},
    {"DamagedPage",
     [](const fs::path& f) {
       // A valid header and schema page, then a page of garbage: every read of the rows behind it fails.
       const fs::path path = MakeStore(f);
       std::string bytes = ReadBytes(path);
       // An EXPECT because the lambda returns a value. It guards the offset below, 5 × 4096 =
       // 20480, which must lie inside the file.
       EXPECT_GT(bytes.size(), 8 * kPageSize);
       bytes.replace(5 * kPageSize, kPageSize, std::string(kPageSize, '\xee'));
       WriteBytes(path, bytes);
       return path;
     },
     "damaged", true},
    {"DamagedPageOfTheSchema",
     [](const fs::path& f) {
       const fs::path path = MakeStore(f);
       std::string bytes = ReadBytes(path);
       // SQLite's file header takes the first 100 bytes, so it stays valid, and bytes 100 to 299
       // are overwritten.
       bytes.replace(100, 200, std::string(200, '\x07'));  // the first page's tree, behind the file header
       WriteBytes(path, bytes);
       return path;
     },
     "damaged", true},
    {"OurVersionWithoutTheTable",
     [](const fs::path& f) {
       // The version number claims a store of ours but there is no kv table, so the version cannot
       // be believed by itself.
       MakeDatabase(f / "player.db", "CREATE TABLE photos(id INTEGER); PRAGMA user_version = 1;");
       return f / "player.db";
     },
     "does not hold the store's table"},
    {"OurTableWithoutAColumn",
     [](const fs::path& f) {
       // The tvalue column is absent; finding a table named kv is not enough, its columns count
       // too.
       MakeDatabase(f / "player.db",
                    "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER); PRAGMA user_version = 1;");
       return f / "player.db";
     },
     "does not hold the store's table"},
    {"NewerVersionWithItsLogPending",
     [](const fs::path& f) {
       // The table and the version 2 are still in the log and not in the main file. Open has to
       // read the log to see the newer version, and must not fold it in while refusing.
       MakeDatabaseWithPendingLog(f / "player.db",
                                  "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, tvalue TEXT);"
                                  "INSERT INTO kv VALUES('coins', 1, 5, NULL); PRAGMA user_version = 2;");
       return f / "player.db";
     },
     "newer version"},
    {"ShmIsAFolder",
     [](const fs::path& f) {
       const fs::path path = MakeStore(f);
       fs::create_directories(path.string() + "-shm");
       return path;
     },
     "-shm' is a folder"},
    {"WalIsAFolder",
     [](const fs::path& f) {
       const fs::path path = MakeStore(f);
       fs::create_directories(path.string() + "-wal");
       return path;
     },
     "-wal' is a folder"},
};

class SqliteStoreBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SqliteStoreBadFile, OpenFailsNamingPathAndReasonAndLeavesTheFileAlone) {
  TempFolder folder;
  const fs::path path = GetParam().setup(folder.Path());
  const fs::path wal = path.string() + "-wal";
  // For a folder at the path, or a file in place of the parent folder, there is nothing to compare
  // afterwards.
  const bool isFile = fs::is_regular_file(path);
  const std::string before = isFile ? ReadBytes(path) : std::string();
  // Noted before Open, as opening a WAL file can itself create a log.
  const bool hadLog = fs::is_regular_file(wal);
  const std::string logBefore = hadLog ? ReadBytes(wal) : std::string();

  auto opened = SqliteKeyValueStore::Open(path);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_NE(opened.error.find(path.string()), std::string::npos) << opened.error;
  EXPECT_NE(opened.error.find(GetParam().reason), std::string::npos) << opened.error;
  // The flag must be false for each refusal other than real damage, as it tells the caller that
  // the file may be moved aside.
  EXPECT_EQ(opened.damaged, GetParam().damaged) << opened.error;
  if (isFile) {
    EXPECT_EQ(ReadBytes(path), before) << "the bad file was changed";
    if (hadLog) {
      EXPECT_EQ(ReadBytes(wal), logBefore) << "its write-ahead log was changed";
    } else if (fs::is_regular_file(wal)) {
      EXPECT_EQ(fs::file_size(wal), 0u) << "reading a WAL file may leave an empty log, nothing more";
    }
    // A rollback journal here would mean that a write to the file had been started.
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));
  }
}

INSTANTIATE_TEST_SUITE_P(, SqliteStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Permissions only block a normal user: root (and CAP_DAC_OVERRIDE) reads and writes everything.
bool PermissionsBlock(const fs::path& probe, int flags) {
  // Tries the real open instead of reading mode bits, which say nothing about a privileged user.
  // The mode 0600 matters only with O_CREAT, where an unblocked probe creates the file.
  int fd = ::open(probe.c_str(), flags, 0600);
  if (fd >= 0) ::close(fd);
  return fd < 0;
}

TEST_F(SqliteStore, PermissionDeniedFailsWithoutTouchingTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root, where file permissions do not block";
  {
    auto store = OpenOrFail(DbPath());
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 3);
  }
  // Read after the store has closed, so the bytes include everything from the log.
  const std::string before = ReadBytes(DbPath());

  struct Case {
    const char* name;
    fs::path chmodTarget;
    mode_t mode;
    fs::path probe;  // what a blocked user cannot open with probeFlags
    int probeFlags;
    const char* reason;
  };
  const Case cases[] = {
      {"unreadable file", DbPath(), 0000, DbPath(), O_RDONLY, "Permission denied"},
      {"read-only file", DbPath(), 0444, DbPath(), O_RDWR, "read-only"},
      {"unreadable folder", folder_.Path(), 0000, DbPath(), O_RDONLY, "Permission denied"},
      // The file could be written, but its write-ahead log could not be created next to it.
      {"read-only folder", folder_.Path(), 0555, folder_ / "probe", O_WRONLY | O_CREAT, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(chmod(c.chmodTarget.c_str(), c.mode), 0);
    if (!PermissionsBlock(c.probe, c.probeFlags)) {
      // The rights are given back before skipping, because GTEST_SKIP returns and the temporary
      // folder still has to be removed.
      chmod(c.chmodTarget.c_str(), 0700);
      GTEST_SKIP() << "permissions do not block this user";
    }
    auto opened = SqliteKeyValueStore::Open(DbPath());
    // Restored before any check, since ReadBytes and the next case need access. The folder gets
    // 0700 because entering it takes the execute bit; the file needs only 0600.
    chmod(c.chmodTarget.c_str(), c.chmodTarget == DbPath() ? 0600 : 0700);
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error.find(DbPath().string()), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find(c.reason), std::string::npos) << opened.error;
    EXPECT_EQ(ReadBytes(DbPath()), before);
  }
}

// Another process holds the write lock for a moment, as a second game instance or a backup tool might.
// `holdMs` is how long; the child tells the parent through a pipe once it holds the lock.
pid_t HoldWriteLock(const fs::path& path, int holdMs) {
  int fds[2];
  // A return of -1 stands for any failure, and callers check for a positive process id.
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
    // BEGIN IMMEDIATE takes the write lock at once rather than at the first write. The table must
    // exist already, so tests create the store first. The inserted row stays uncommitted until the
    // hold ends.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO kv VALUES('other', 1, 7, NULL);", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
      _exit(3);
    char ready = 1;
    // Sent only once the lock is held, so the parent cannot run ahead of it.
    if (write(fds[1], &ready, 1) != 1) _exit(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Ends the child without running exit handlers or destructors copied from the test process.
    // The codes 2, 3 and 4 above tell which step failed.
    _exit(0);
  }
  // The parent must drop its copy of the write end, or the read below would wait forever if the
  // child died before sending its byte.
  close(fds[1]);
  char ready = 0;
  if (pid > 0 && read(fds[0], &ready, 1) != 1) pid = -1;
  close(fds[0]);
  return pid;
}

TEST_F(SqliteStore, WaitsForAnotherProcessToReleaseTheFile) {
  {
    auto store = OpenOrFail(DbPath());
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 1);
  }
  // The first store is closed by now. It has created the table the child writes to, and no open
  // SQLite connection is carried across the fork.
  pid_t holder = HoldWriteLock(DbPath(), 300);
  ASSERT_GT(holder, 0);
  auto store = OpenOrFail(DbPath());
  ASSERT_NE(store, nullptr);
  // The hold of 300 ms has to stay below the store's busy timeout for this wait to succeed.
  store->SetInt("coins", 2);  // waits for the other commit rather than failing at once
  int status = 0;
  waitpid(holder, &status, 0);
  // Exit code 0 means that the child got the lock and reached the end of its hold.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(log_.Count(eng::LogType::Error), 0);
  EXPECT_EQ(store->GetInt("coins"), 2);
  // The other process's row and our own change are both there, so waiting lost neither.
  EXPECT_EQ(store->GetInt("other"), 7);
}

TEST_F(SqliteStore, AGroupThatCannotGetTheFileKeepsNothingAndSaysHowMuchWasLost) {
  {
    auto store = OpenOrFail(DbPath());
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 500);
  }
  // Holds the lock 5 seconds longer than the store is willing to wait, so the store gives up
  // first. The test kills the child instead of sitting out the rest.
  pid_t holder = HoldWriteLock(DbPath(), SqliteKeyValueStore::kBusyTimeoutMs + 5000);
  ASSERT_GT(holder, 0);
  auto store = OpenOrFail(DbPath());
  ASSERT_NE(store, nullptr);
  {
    eng::StoreWriteGroup group(*store);
    store->SetInt("coins", 200);
    store->SetInt("skin/17", 1);
    EXPECT_EQ(store->GetInt("coins"), 500) << "a refused change must not be read back";
  }
  kill(holder, SIGKILL);
  // Waits until the child is really gone, and its lock with it, before the file is used again.
  waitpid(holder, nullptr, 0);
  // One message covers the whole group, not one for each change. The ASSERT protects the read of
  // the first entry below.
  ASSERT_EQ(log_.Count(eng::LogType::Error), 1);
  // The count is that of the refused changes: coins and skin/17 make 2.
  EXPECT_EQ(log_.Count(eng::LogType::Error, "2 changes to " + Quoted(DbPath())), 1) << log_.Entries()[0].message;
  EXPECT_EQ(store->GetInt("coins"), 500);
  EXPECT_FALSE(store->HasKey("skin/17"));
  EXPECT_FALSE(store->LastWriteGroupKept());
  {
    eng::StoreWriteGroup group(*store);  // the file is free again
    store->SetInt("coins", 200);
    store->SetInt("skin/17", 1);
  }
  EXPECT_TRUE(store->LastWriteGroupKept());
  // Read through another connection, which proves that the second group was committed and not just
  // visible to its own store.
  EXPECT_EQ(RawInt(DbPath(), "SELECT ivalue FROM kv WHERE key = 'coins'"), 200);
  EXPECT_EQ(RawInt(DbPath(), "SELECT ivalue FROM kv WHERE key = 'skin/17'"), 1);
  // The successful group adds no message, so the count stays at the one from the failure.
  EXPECT_EQ(log_.Count(eng::LogType::Error), 1);
}

TEST_F(SqliteStore, WriteThatCannotGetTheFileIsLoggedAndKeepsTheOldValue) {
  {
    auto store = OpenOrFail(DbPath());
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 1);
  }
  pid_t holder = HoldWriteLock(DbPath(), SqliteKeyValueStore::kBusyTimeoutMs + 5000);
  ASSERT_GT(holder, 0);
  auto store = OpenOrFail(DbPath());
  ASSERT_NE(store, nullptr);
  // Blocks for the whole busy timeout, then gives up; the setter returns nothing, so the log is
  // where the loss shows.
  store->SetInt("coins", 2);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  // Outside a group the message names the key as well as the file, so the lost change can be
  // identified.
  EXPECT_EQ(log_.Count(eng::LogType::Error, "'coins'"), 1);
  EXPECT_EQ(log_.Count(eng::LogType::Error, DbPath().string()), 1);
  EXPECT_EQ(store->GetInt("coins"), 1);
  EXPECT_FALSE(store->HasKey("other"));  // the holder's uncommitted row died with it
}

}  // namespace
