#pragma once
// Opens the player's saved data. A store file that cannot be used never stops the game: the run goes on
// with an in-memory store and the bad file is left as it was, for the player or support to look at.
#include <filesystem>
#include <memory>

#include "engine/core/key_value_store.h"

namespace eng {

/// Which back end OpenPlayerStore ended up with.
enum class PlayerStoreBackend { Sqlite, Memory };

/// "sqlite" or "memory", for the start-up line.
const char* PlayerStoreBackendName(PlayerStoreBackend backend);

/// The store the game uses for this run.
struct PlayerStore {
  /// Never null.
  std::shared_ptr<KeyValueStore> store;
  /// Memory means nothing set this run survives it.
  PlayerStoreBackend backend = PlayerStoreBackend::Memory;
  /// The file that was opened, or that could not be.
  std::filesystem::path path;
};

/// Opens `<folder>/player.db` (creating folder and file when missing). On failure logs one Log::Error
/// naming the file and the reason and returns an empty MemoryKeyValueStore.
PlayerStore OpenPlayerStore(const std::filesystem::path& folder);

}  // namespace eng
