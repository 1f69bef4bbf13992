#include "engine/platform/sqlite_key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL, "
    "ivalue INTEGER, "
    "tvalue TEXT)";

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// SQLite's message plus the OS reason when there is one: "unable to open database file" alone does not
// tell a player that the folder is not theirs.
std::string Reason(sqlite3* db, int rc) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (db) {
    if (int err = sqlite3_system_errno(db); err != 0)
      reason += " (" + std::error_code(err, std::generic_category()).message() + ")";
  }
  return reason;
}

// SQLite takes any file shorter than a page for an empty database and writes over it, so a file that is
// there must look like a database before SQLite may touch it. Returns the reason it does not, or "".
std::string CheckExistingFile(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (ec) return ec.message();
  if (std::filesystem::is_directory(status)) return "it is a folder";
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return ec.message();
  if (size == 0) return {};  // an empty file is an empty database; nothing in it to lose

  constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating NUL, as in the file
  constexpr std::uintmax_t kSmallestDatabase = 512;  // the smallest page size
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot read it (" + std::error_code(errno, std::generic_category()).message() + ")";
  char header[sizeof kMagic] = {};
  ssize_t got = ::read(fd, header, sizeof header);
  ::close(fd);
  if (size < kSmallestDatabase || got != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof header) != 0)
    return "file is not a database";
  return {};
}

// A null data pointer would bind SQL NULL instead of an empty string, and the empty key is a valid key.
const char* TextOrEmpty(std::string_view s) { return s.data() ? s.data() : ""; }

// Runs one fixed statement (never text built from keys or values) that returns at most one integer.
// Returns SQLite's result code: SQLITE_OK, or the failure, described in `error`.
int QueryInt(sqlite3* db, const char* sql, long long& out, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      out = sqlite3_column_int64(stmt, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) error = Reason(db, rc);
  sqlite3_finalize(stmt);
  return rc;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = Reason(db, rc);
  return rc == SQLITE_OK;
}

bool IsCorrupt(int rc) { return (rc & 0xff) == SQLITE_CORRUPT; }

// The side files SQLite keeps next to a database. Something else under one of their names makes every
// write fail later (a folder as -shm turns the store read-only), so it refuses the store now. Returns the
// reason, or "".
std::string CheckCompanions(const std::filesystem::path& path) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::filesystem::path companion = path.string() + suffix;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(companion, ec);
    if (status.type() == std::filesystem::file_type::not_found) continue;
    const std::string name = "its side file " + Quoted(companion);
    if (ec) return name + " cannot be examined (" + ec.message() + ")";
    if (std::filesystem::is_directory(status)) return name + " is a folder";
    if (!std::filesystem::is_regular_file(status)) return name + " is not a regular file";
    if (::access(companion.c_str(), R_OK | W_OK) != 0)
      return name + " cannot be written (" + std::error_code(errno, std::generic_category()).message() + ")";
  }
  return {};
}

// PRAGMA quick_check: the structure of every page, without the slower index cross-checks. Returns SQLite's
// result code; SQLITE_CORRUPT also when the check ran and found a fault, described in `error`.
int QuickCheck(sqlite3* db, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string verdict = text ? text : "";
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
    rc = SQLITE_OK;
    if (verdict != "ok") {
      constexpr std::size_t kLongest = 200;  // the verdict names pages and cells; the start says enough
      error = verdict.size() > kLongest ? verdict.substr(0, kLongest) + "..." : verdict;
      rc = SQLITE_CORRUPT;
    }
  } else if (rc != SQLITE_OK) {
    error = Reason(db, rc);
  }
  sqlite3_finalize(stmt);
  return rc;
}

}  // namespace

struct SqliteKeyValueStore::Row {
  Type type = Type::Int;
  int valueType = SQLITE_NULL;  // the SQLite storage class of the value column that `type` uses
  long long ivalue = 0;
  std::string text;
};

SqliteOpenResult SqliteKeyValueStore::Open(const std::filesystem::path& path) {
  SqliteOpenResult result;
  auto fail = [&](const std::string& reason) {
    result.error = "cannot open the store file " + Quoted(path) + ": " + reason;
    return std::move(result);
  };
  auto damaged = [&](const std::string& reason) {
    result.damaged = true;
    return fail("it is damaged (" + reason + ")");
  };
  if (path.empty()) return fail("the path is empty");

  std::error_code ec;
  if (auto parent = path.parent_path(); !parent.empty()) {
    std::filesystem::create_directories(parent, ec);
    if (ec) return fail("cannot create the folder " + Quoted(parent) + ": " + ec.message());
  }
  if (auto problem = CheckExistingFile(path); !problem.empty()) return fail(problem);
  if (auto problem = CheckCompanions(path); !problem.empty()) return fail(problem);
  // The file and its -wal and -shm companions are created next to it; SQLite's own message for a folder
  // it cannot write names the wrong cause.
  if (auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
      ::access(folder.c_str(), W_OK | X_OK) != 0)
    return fail("cannot write in the folder " + Quoted(folder) + " (" +
                std::error_code(errno, std::generic_category()).message() + ")");

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = Reason(db, rc);
    sqlite3_close(db);
    return fail(reason);
  }
  // From here on the store owns the handle and closes it on every early return.
  std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, path));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is accepted, closing must not fold a write-ahead log into it: a file we refuse keeps
  // its bytes, and so does its log.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // SQLite quietly falls back to read-only when it cannot write; every later save would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");

  // Everything is decided before anything is changed: a file we cannot use must keep its bytes. Reading
  // the version is the first access to the file and fails on anything that is not a database.
  std::string error;
  long long version = 0;
  long long objects = 0;
  if (rc = QueryInt(db, "PRAGMA user_version", version, error); rc != SQLITE_OK)
    return IsCorrupt(rc) ? damaged(error) : fail(error);
  if (version > kSchemaVersion)
    return fail("it was written by a newer version of the game (schema " + std::to_string(version) +
                ", this build knows " + std::to_string(kSchemaVersion) + ")");
  if (rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, error); rc != SQLITE_OK)
    return IsCorrupt(rc) ? damaged(error) : fail(error);
  if (version == 0 && objects != 0) return fail("it is an SQLite database of something else");
  // A file of our version must hold our table: the statements name every column it needs.
  if (version == kSchemaVersion) {
    if (rc = store->Prepare(error); rc != SQLITE_OK)
      return IsCorrupt(rc) ? damaged(error) : fail("it does not hold the store's table (" + error + ")");
  }
  // A valid header says nothing about the pages behind it; a damaged page would fail every read and
  // write of the run that follows.
  if (rc = QuickCheck(db, error); rc != SQLITE_OK) return IsCorrupt(rc) ? damaged(error) : fail(error);

  long long ignored = 0;
  if (QueryInt(db, "PRAGMA synchronous=FULL", ignored, error) != SQLITE_OK) return fail(error);
  sqlite3_stmt* mode = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(mode);
  if (rc != SQLITE_ROW) {
    error = Reason(db, rc);
    sqlite3_finalize(mode);
    return fail(error);
  }
  // Some file systems (network shares) cannot hold a WAL; the rollback journal is still durable.
  const auto* modeText = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
  std::string journal = modeText ? modeText : "";
  sqlite3_finalize(mode);
  if (journal != "wal")
    Log::Warning("Store file " + Quoted(path) + " uses journal mode '" + journal + "' instead of WAL");

  if (version == 0) {
    // One transaction, so a file either has the whole schema and its version or neither; IF NOT EXISTS
    // because a second game starting at the same moment may have created it first.
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema + "; PRAGMA user_version=" +
                               std::to_string(kSchemaVersion) + "; COMMIT;";
    if (!Exec(db, create.c_str(), error)) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(error);
    }
    if (store->Prepare(error) != SQLITE_OK) return fail(error);
  }
  // Accepted: as the last connection, closing folds the log back in and removes it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.store = std::move(store);
  return result;
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::filesystem::path path)
    : db_(db), path_(std::move(path)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  for (sqlite3_stmt* s : {select_, upsert_, delete_, deleteAll_, begin_, commit_, rollback_}) sqlite3_finalize(s);
  // The last connection to close checkpoints the log and removes the -wal and -shm files.
  sqlite3_close(db_);
}

int SqliteKeyValueStore::Prepare(std::string& error) {
  struct Statement {
    sqlite3_stmt** target;
    const char* sql;
  };
  const Statement statements[] = {
      {&select_, "SELECT type, ivalue, tvalue FROM kv WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO kv(key, type, ivalue, tvalue) VALUES(?1, ?2, ?3, ?4)"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
      // IMMEDIATE takes the write lock at once, so a group never fails half-way for want of it.
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& s : statements) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
    if (rc != SQLITE_OK) {
      error = Reason(db_, rc);
      return rc;
    }
  }
  return SQLITE_OK;
}

bool SqliteKeyValueStore::Find(std::string_view key, Row& row) const {
  bool found = false;
  int rc = sqlite3_bind_text64(select_, 1, TextOrEmpty(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    found = true;
    row.type = static_cast<Type>(sqlite3_column_int(select_, 0));
    if (row.type == Type::String) {
      row.valueType = sqlite3_column_type(select_, 2);
      if (row.valueType == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
        row.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(select_, 2)));
      }
    } else {
      row.valueType = sqlite3_column_type(select_, 1);
      row.ivalue = sqlite3_column_int64(select_, 1);
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("Could not read '" + std::string(key) + "' from " + Quoted(path_) + ": " + Reason(db_, rc));
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return found;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
  Row row;
  return Find(key, row);
}

int SqliteKeyValueStore::GetInt(std::string_view key, int fallback) const {
  Row row;
  if (!Find(key, row) || row.type != Type::Int || row.valueType != SQLITE_INTEGER) return fallback;
  if (row.ivalue < std::numeric_limits<int>::min() || row.ivalue > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(row.ivalue);
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float fallback) const {
  Row row;
  if (!Find(key, row) || row.type != Type::Float || row.valueType != SQLITE_INTEGER) return fallback;
  if (row.ivalue < 0 || row.ivalue > std::numeric_limits<std::uint32_t>::max()) return fallback;
  return std::bit_cast<float>(static_cast<std::uint32_t>(row.ivalue));
}

std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  Row row;
  if (!Find(key, row) || row.type != Type::String || row.valueType != SQLITE_TEXT) return std::string(fallback);
  return std::move(row.text);
}

void SqliteKeyValueStore::Put(std::string_view key, Type type, long long ivalue, const std::string_view* text) {
  if (!Writable()) return;
  int rc = sqlite3_bind_text64(upsert_, 1, TextOrEmpty(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
  if (rc == SQLITE_OK) rc = text ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_int64(upsert_, 3, ivalue);
  if (rc == SQLITE_OK)
    rc = text ? sqlite3_bind_text64(upsert_, 4, TextOrEmpty(*text), text->size(), SQLITE_STATIC, SQLITE_UTF8)
              : sqlite3_bind_null(upsert_, 4);
  if (rc != SQLITE_OK) {
    Log::Error("Could not save '" + std::string(key) + "' to " + Quoted(path_) + ": " + Reason(db_, rc));
    sqlite3_clear_bindings(upsert_);
    WriteFailed(Reason(db_, rc));
    return;
  }
  RunWrite(upsert_, "save", &key);
}

void SqliteKeyValueStore::RunWrite(sqlite3_stmt* stmt, std::string_view what, const std::string_view* key) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    std::string subject = key ? "'" + std::string(*key) + "'" : std::string("all keys");
    const std::string reason = Reason(db_, rc);
    Log::Error("Could not " + std::string(what) + " " + subject + " in " + Quoted(path_) + ": " + reason);
    WriteFailed(reason);
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

bool SqliteKeyValueStore::Writable() {
  if (!InWriteGroup()) return true;
  ++groupChanges_;
  return !groupBroken_;
}

void SqliteKeyValueStore::WriteFailed(const std::string& reason) {
  if (!InWriteGroup()) return;
  // SQLite may already have rolled the transaction back; a later change would then be kept on its own.
  if (!groupBroken_) groupProblem_ = reason;
  groupBroken_ = true;
  FailWriteGroup();
}

void SqliteKeyValueStore::BeginWriteGroup() {
  groupBroken_ = false;
  groupChanges_ = 0;
  groupProblem_.clear();
  const int rc = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  if (rc != SQLITE_DONE) {
    groupBroken_ = true;
    groupProblem_ = "could not start it: " + Reason(db_, rc);
    FailWriteGroup();
  }
}

void SqliteKeyValueStore::EndWriteGroup(bool keep) {
  if (keep && !groupBroken_) {
    const int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc == SQLITE_DONE) return;
    groupBroken_ = true;
    groupProblem_ = "could not commit it: " + Reason(db_, rc);
    FailWriteGroup();
  }
  if (sqlite3_get_autocommit(db_) == 0) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  if (groupChanges_ == 0) return;
  const std::string what = "a group of " + std::to_string(groupChanges_) + " change" +
                           (groupChanges_ == 1 ? "" : "s") + " to " + Quoted(path_);
  if (groupBroken_) {
    Log::Error("Dropped " + what + ", none of them is kept: " + groupProblem_);
  } else {
    Log::Warning("Dropped " + what + ": it was left by an exception");
  }
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) { Put(key, Type::Int, value, nullptr); }

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
  Put(key, Type::Float, std::bit_cast<std::uint32_t>(value), nullptr);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Type::String, 0, &value);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
  if (!Writable()) return;
  int rc = sqlite3_bind_text64(delete_, 1, TextOrEmpty(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc != SQLITE_OK) {
    Log::Error("Could not delete '" + std::string(key) + "' in " + Quoted(path_) + ": " + Reason(db_, rc));
    WriteFailed(Reason(db_, rc));
    return;
  }
  RunWrite(delete_, "delete", &key);
}

void SqliteKeyValueStore::DeleteAll() {
  if (Writable()) RunWrite(deleteAll_, "delete", nullptr);
}

void SqliteKeyValueStore::Save() {
  if (InWriteGroup()) return;  // a checkpoint cannot pass the group's own open transaction
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    Log::Error("Could not checkpoint " + Quoted(path_) + ": " + Reason(db_, rc));
}

}  // namespace eng
