#include "engine/platform/player_store.h"

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/sqlite_key_value_store.h"

namespace eng {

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
