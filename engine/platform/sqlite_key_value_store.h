#pragma once
// The player's key-value store kept in one SQLite file, every change committed and synced before the
// setter returns, so a crash or a killed process loses nothing that was set. A write group is one
// transaction (BEGIN IMMEDIATE ... COMMIT), synced once when it closes.
//
// File layout (schema version 1, kept in PRAGMA user_version so a later version can migrate):
//   kv(key    TEXT PRIMARY KEY NOT NULL,
//      type   INTEGER NOT NULL,   -- 1 int, 2 float, 3 string
//      ivalue INTEGER,            -- the int, or the float's 32 IEEE-754 bits
//      tvalue TEXT)               -- the string
// Floats are kept as their bits rather than as REAL because SQLite turns NaN into NULL and -0.0 into 0.0;
// the bits read back exactly. The journal is WAL with synchronous=FULL.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteKeyValueStore;

/// What SqliteKeyValueStore::Open gives back: a store, or the reason there is none.
struct SqliteOpenResult {
  /// The open store; null when opening failed.
  std::unique_ptr<SqliteKeyValueStore> store;
  /// Why opening failed, naming the path; empty on success.
  std::string error;
  /// True when the file is a store whose pages SQLite finds damaged. Open leaves it as it was, like any
  /// file it refuses; the caller may move it aside and start a fresh store in its place.
  bool damaged = false;
  /// True when there is a store.
  explicit operator bool() const { return store != nullptr; }
};

/// KeyValueStore over one SQLite file. Use from the main thread only: one connection, no locking of its
/// own (other processes may share the file; a busy file is waited for a short while).
/// A write that fails (disk full, file locked for too long) is reported through Log::Error and the
/// previous value stays; reads that fail return the fallback. Inside a write group a failure drops the
/// whole group, and so does a group that cannot start: its changes are refused, each read sees the
/// values as they were before the group, and one error says how many changes were lost.
class SqliteKeyValueStore final : public KeyValueStore {
 public:
  /// The schema version this build writes into PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;
  /// How long a write waits for another connection to release the file before it fails.
  static constexpr int kBusyTimeoutMs = 2000;

  /// Opens or creates the store at `path`, creating missing parent folders. Never throws. The file is
  /// checked whole (PRAGMA quick_check) before anything is written to it. On failure the result has no
  /// store and says why; an existing file that is not a usable store is left byte-for-byte as it was, its
  /// write-ahead log too (not a database, another program's database, from a newer schema version,
  /// without the store's table, damaged, read-only, unreadable, or with something that is not a file
  /// under the name of its -wal, -shm or -journal side file).
  static SqliteOpenResult Open(const std::filesystem::path& path);

  /// Closes the file; as the last connection this folds the write-ahead log back in and removes it.
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  /// As KeyValueStore; outside a write group each setter and delete returns once its change is committed
  /// and synced to disk.
  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  /// Folds the write-ahead log back into the main file when no reader is in the way; not needed for
  /// durability, only keeps the side file small. Does nothing inside a write group.
  void Save() override;

  /// The file this store writes.
  const std::filesystem::path& Path() const { return path_; }

 protected:
  void BeginWriteGroup() override;
  void EndWriteGroup(bool keep) override;

 private:
  enum class Type : int { Int = 1, Float = 2, String = 3 };
  struct Row;

  SqliteKeyValueStore(sqlite3* db, std::filesystem::path path);
  // SQLITE_OK, or SQLite's code for the statement that could not be prepared.
  int Prepare(std::string& error);
  bool Find(std::string_view key, Row& row) const;
  void Put(std::string_view key, Type type, long long ivalue, const std::string_view* text);
  // `key` null means the statement touches every key.
  void RunWrite(sqlite3_stmt* stmt, std::string_view what, const std::string_view* key);
  // False, counting the change as lost, when the open group can no longer keep anything.
  bool Writable();
  void WriteFailed(const std::string& reason);

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // The open write group: whether its transaction is lost (never began, or a change failed), how many
  // changes it was asked for, and the first reason it broke.
  bool groupBroken_ = false;
  int groupChanges_ = 0;
  std::string groupProblem_;
};

}  // namespace eng
