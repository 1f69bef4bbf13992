/*
 * Tests OpenPlayerStore, which opens "player.db" in a folder and gives the game a usable store
 * even when that fails. A good file gives the SQLite store, an unusable one gives a memory store
 * and stays untouched, and a damaged save is moved aside so that a new file can take its place.
 * The tests tell these outcomes apart by the back end, the damagedCopy path, the bytes on disk and
 * the number of logged errors.
 */
#include "engine/platform/player_store.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_folder.h"

namespace {

using eng::LogType;
using eng::OpenPlayerStore;
using eng::PlayerStoreBackend;
using eng::testing::ReadBytes;
using eng::testing::TempFolder;
using eng::testing::WriteBytes;
namespace fs = std::filesystem;

TEST(PlayerStore, OpensTheSqliteFileInTheFolderAndKeepsProgress) {
  TempFolder root;
  const fs::path folder = root / "new" / "data";  // not there yet
  eng::LogCapture log;
  {
    auto player = OpenPlayerStore(folder);
    ASSERT_EQ(player.backend, PlayerStoreBackend::Sqlite);
    ASSERT_NE(player.store, nullptr);
    EXPECT_NE(dynamic_cast<eng::SqliteKeyValueStore*>(player.store.get()), nullptr);
    EXPECT_EQ(player.path, folder / "player.db");
    player.store->SetInt("coins", 40);
    player.store->SetString("car", "roadster");
  }
  // The first store was closed at the end of its block, so these values come from the file.
  auto again = OpenPlayerStore(folder);
  ASSERT_EQ(again.backend, PlayerStoreBackend::Sqlite);
  EXPECT_EQ(again.store->GetInt("coins"), 40);
  EXPECT_EQ(again.store->GetString("car"), "roadster");
  EXPECT_TRUE(fs::is_regular_file(folder / "player.db"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

struct BrokenCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*breakIt)(const fs::path& folder);
  // Text that the one logged error must contain.
  const char* reason;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

const BrokenCase kBroken[] = {
    {"GarbageFile", [](const fs::path& f) { WriteBytes(f / "player.db", "\x01\x02 not a save \xff\xfe"); },
     "not a database"},
    {"FolderInTheWay", [](const fs::path& f) { fs::create_directories(f / "player.db"); }, "folder"},
    {"FolderInTheWayOfTheSharedMemoryFile",
     [](const fs::path& f) {
       // The temporary store is closed at the end of this statement, which clears its own -shm
       // file away before a folder takes that name. The 40 coins stay in the file, so the test can
       // see that the memory store starts empty.
       OpenPlayerStore(f).store->SetInt("coins", 40);
       fs::create_directories(f / "player.db-shm");
     },
     "-shm' is a folder"},
};

class PlayerStoreBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PlayerStoreBroken, FallsBackToMemoryLogsOnceAndLeavesTheFileAlone) {
  TempFolder folder;
  GetParam().breakIt(folder.Path());
  const fs::path path = folder / "player.db";
  // With a folder at this path there are no bytes to compare.
  const bool isFile = fs::is_regular_file(path);
  const std::string before = isFile ? ReadBytes(path) : std::string();

  // Starts after breakIt, so messages from preparing the case are not counted.
  eng::LogCapture log;
  {
    auto player = OpenPlayerStore(folder.Path());
    EXPECT_EQ(player.backend, PlayerStoreBackend::Memory);
    EXPECT_STREQ(eng::PlayerStoreBackendName(player.backend), "memory");
    EXPECT_EQ(player.path, path);
    EXPECT_TRUE(player.damagedCopy.empty());
    ASSERT_NE(player.store, nullptr);
    // The run goes on: the game can still read and write this session.
    EXPECT_FALSE(player.store->HasKey("coins"));
    player.store->SetInt("coins", 9);
    EXPECT_EQ(player.store->GetInt("coins"), 9);
    player.store->Save();
  }
  // Checked after the block, so using, saving and closing the memory store must not add a second
  // error. It is an ASSERT because the lines below read the first entry.
  ASSERT_EQ(log.Count(LogType::Error), 1);
  EXPECT_EQ(log.Count(LogType::Error, path.string()), 1) << log.Entries()[0].message;
  EXPECT_EQ(log.Count(LogType::Error, GetParam().reason), 1) << log.Entries()[0].message;
  if (isFile) {
    EXPECT_EQ(ReadBytes(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(, PlayerStoreBroken, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// A save of ours with a page of garbage behind a valid header and schema.
std::string DamagedSave(const fs::path& folder) {
  {
    auto player = OpenPlayerStore(folder);
    // 400 values of 100 bytes make at least 40000 bytes, more than nine pages of 4096, so the page
    // overwritten below exists.
    for (int i = 0; i < 400; ++i) player.store->SetString("key/" + std::to_string(i), std::string(100, 'v'));
  }
  const fs::path path = folder / "player.db";
  std::string bytes = ReadBytes(path);
  // Overwrites 4096 bytes from offset 20480, the sixth page, and keeps the file's length.
  bytes.replace(5 * 4096, 4096, std::string(4096, '\xee'));
  WriteBytes(path, bytes);
  return bytes;
}

TEST(PlayerStore, ADamagedSaveIsMovedAsideAndAFreshOneKeepsThisRun) {
  TempFolder folder;
  const fs::path path = folder / "player.db";
  const fs::path aside = folder / "player.db.damaged-1";
  const std::string damaged = DamagedSave(folder.Path());

  eng::LogCapture log;
  {
    auto player = OpenPlayerStore(folder.Path());
    ASSERT_EQ(player.backend, PlayerStoreBackend::Sqlite);
    EXPECT_EQ(player.damagedCopy, aside);
    // The replacement starts empty; rows from the damaged save are not carried over.
    EXPECT_FALSE(player.store->HasKey("key/0"));
    player.store->SetInt("coins", 12);
  }
  ASSERT_EQ(log.Count(LogType::Error), 1);
  const std::string& message = log.Entries()[0].message;
  EXPECT_NE(message.find("'" + path.string() + "'"), std::string::npos) << message;
  EXPECT_NE(message.find("damaged"), std::string::npos) << message;
  EXPECT_NE(message.find("'" + aside.string() + "'"), std::string::npos) << message;
  EXPECT_EQ(ReadBytes(aside), damaged) << "the damaged save is kept as it was";

  auto again = OpenPlayerStore(folder.Path());  // this run's progress was saved
  ASSERT_EQ(again.backend, PlayerStoreBackend::Sqlite);
  EXPECT_EQ(again.store->GetInt("coins"), 12);
  EXPECT_TRUE(again.damagedCopy.empty());
  // Still the one error from the first open, so reopening the replacement logs nothing more.
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST(PlayerStore, ALaterDamagedSaveNeverReplacesAnEarlierOne) {
  TempFolder folder;
  WriteBytes(folder / "player.db.damaged-1", "the first damaged save");
  // Number 2 has a log but no save, and still counts as taken. A save moved to that name would sit
  // beside a log that is not its own, so the first free number is 3.
  WriteBytes(folder / "player.db.damaged-2-wal", "the log of the second one");
  const std::string damaged = DamagedSave(folder.Path());

  eng::LogCapture log;
  auto player = OpenPlayerStore(folder.Path());
  ASSERT_EQ(player.backend, PlayerStoreBackend::Sqlite);
  EXPECT_EQ(player.damagedCopy, folder / "player.db.damaged-3");
  EXPECT_EQ(ReadBytes(folder / "player.db.damaged-3"), damaged);
  EXPECT_EQ(ReadBytes(folder / "player.db.damaged-1"), "the first damaged save");
  EXPECT_EQ(ReadBytes(folder / "player.db.damaged-2-wal"), "the log of the second one");
  EXPECT_FALSE(fs::exists(folder / "player.db.damaged-2"));
}

}  // namespace
