#include "engine/platform/player_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/sqlite_key_value_store.h"

namespace eng {
namespace {

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The side files SQLite keeps next to a store; they belong to its main file and travel with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) { return p.string() + suffix; }

// Renames without ever replacing what is already at `to`; false with errno set otherwise.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link refuses to replace as well.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

struct MovedAside {
  std::filesystem::path path;  // where the file went; empty when it could not be moved
  std::string error;
};

// Moves the store file and its side files to "<file>.damaged-N", the first N under which none of them
// would replace anything: an earlier damaged file stays where it was put.
MovedAside MoveAside(const std::filesystem::path& file) {
  MovedAside result;
  for (int n = 1; n <= 1000; ++n) {
    const std::filesystem::path target = file.string() + ".damaged-" + std::to_string(n);
    std::error_code ec;
    bool taken = std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found;
    for (const char* suffix : kCompanions)
      taken = taken || std::filesystem::symlink_status(WithSuffix(target, suffix), ec).type() !=
                           std::filesystem::file_type::not_found;
    if (taken) continue;
    if (!RenameNoReplace(file, target)) {
      if (errno == EEXIST) continue;  // taken since we looked
      result.error = std::error_code(errno, std::generic_category()).message();
      return result;
    }
    result.path = target;
    // A log left at the old name would be replayed into the fresh store.
    for (const char* suffix : kCompanions) {
      const std::filesystem::path companion = WithSuffix(file, suffix);
      if (std::filesystem::symlink_status(companion, ec).type() == std::filesystem::file_type::not_found) continue;
      if (!RenameNoReplace(companion, WithSuffix(target, suffix))) {
        result.error = "its side file " + Quoted(companion) + " could not follow it (" +
                       std::error_code(errno, std::generic_category()).message() + ")";
        return result;
      }
    }
    return result;
  }
  result.error = "every name from " + Quoted(file.string() + ".damaged-1") + " to -1000 is taken";
  return result;
}

}  // namespace

const char* PlayerStoreBackendName(PlayerStoreBackend backend) {
  switch (backend) {
    case PlayerStoreBackend::Sqlite: return "sqlite";
    case PlayerStoreBackend::Memory: return "memory";
  }
  return "?";
}

PlayerStore OpenPlayerStore(const std::filesystem::path& folder) {
  PlayerStore result;
  result.path = DataFolder::StorePath(folder);
  auto opened = SqliteKeyValueStore::Open(result.path);
  if (!opened && opened.damaged) {
    // Playing on in memory would lose everything of this run and of every later one; the damaged file
    // is kept for support, beside the fresh one.
    MovedAside moved = MoveAside(result.path);
    if (moved.error.empty()) {
      result.damagedCopy = moved.path;
      Log::Error("Player data not loaded, " + opened.error + "; moved it to " + Quoted(moved.path) +
                 " and started a fresh save");
      opened = SqliteKeyValueStore::Open(result.path);
    } else if (!moved.path.empty()) {
      result.damagedCopy = moved.path;
      opened.error += "; moved it to " + Quoted(moved.path) + ", but " + moved.error;
    } else {
      opened.error += "; could not move it aside (" + moved.error + ")";
    }
  }
  if (opened) {
    result.store = std::move(opened.store);
    result.backend = PlayerStoreBackend::Sqlite;
    return result;
  }
  Log::Error("Player data not loaded, " + opened.error + "; playing on without saving this session");
  result.store = std::make_shared<MemoryKeyValueStore>();
  result.backend = PlayerStoreBackend::Memory;
  return result;
}

}  // namespace eng
