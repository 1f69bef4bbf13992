#pragma once
// Where the player's files live. Precedence: the command-line override, then GAME_DATA_DIR, then the XDG
// data folder ($XDG_DATA_HOME/tile-racer, or $HOME/.local/share/tile-racer).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The outcome of DataFolder::Resolve: a folder that exists, or the reason there is none.
struct DataFolderResult {
  /// The folder; set even on failure when one was chosen, so the caller can name it.
  std::filesystem::path path;
  /// Why the folder cannot be used, naming it; empty on success.
  std::string error;
  /// True when the folder exists and can be used.
  explicit operator bool() const { return error.empty(); }
};

/// Finds the player's data folder for this run.
class DataFolder {
 public:
  /// Looks up an environment variable; nullopt when it is unset.
  using Environment = std::function<std::optional<std::string>(std::string_view name)>;

  /// Folder name under the XDG data home.
  static constexpr const char* kAppFolderName = "tile-racer";
  /// The player store's file name inside the folder.
  static constexpr const char* kStoreFileName = "player.db";
  /// The environment variable that overrides the XDG folder (but not the command line).
  static constexpr const char* kEnvironmentVariable = "GAME_DATA_DIR";

  /// Picks the folder and creates it (and its parents) when missing. `flagValue` is the command-line
  /// override; empty values, like unset ones, fall through to the next source, and a relative
  /// XDG_DATA_HOME is ignored as the XDG rules ask. `environment` defaults to the process environment.
  static DataFolderResult Resolve(std::optional<std::string> flagValue, const Environment& environment = {});

  /// The process environment, read with getenv.
  static std::optional<std::string> SystemEnvironment(std::string_view name);

  /// The folder this run settled on (the game sets it once it has resolved its flags), so that code deep
  /// inside the run finds the same folder; nothing until set. Static resets clear it.
  static std::optional<std::filesystem::path> RunFolder();
  static void SetRunFolder(std::optional<std::filesystem::path> folder);

  /// `<folder>/player.db`.
  static std::filesystem::path StorePath(const std::filesystem::path& folder) { return folder / kStoreFileName; }
};

}  // namespace eng
