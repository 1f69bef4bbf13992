#pragma once
// Opens the player's saved data. A store file that cannot be used never stops the game: the run goes on
// with an in-memory store and the bad file is left as it was, for the player or support to look at. A
// store of ours that is damaged is moved aside instead, kept under a new name, and a fresh one started.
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
  /// Where this run moved a damaged store file; empty when it found none.
  std::filesystem::path damagedCopy;
};

/// Opens `<folder>/player.db` (creating folder and file when missing). A damaged store is renamed to
/// `player.db.damaged-N` (the first N that replaces nothing, its side files alongside) and a fresh store
/// is opened in its place; one Log::Error names both paths. Any other failure logs one Log::Error naming
/// the file and the reason, leaves the file as it is, and returns an empty MemoryKeyValueStore.
PlayerStore OpenPlayerStore(const std::filesystem::path& folder);

}  // namespace eng
