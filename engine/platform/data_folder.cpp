/*
 * Chooses the folder for the player's files, creates it and reports either a usable path or an
 * error. Resolve tries its sources in order, and only the chosen one is attempted: if that folder
 * cannot be created, no later source is tried. The run's folder is a separate process-wide slot
 * that Resolve does not fill; the caller sets it.
 */
#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/core/static_reset.h"

namespace eng {

std::optional<std::string> DataFolder::SystemEnvironment(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

DataFolderResult DataFolder::Resolve(std::optional<std::string> flagValue, const Environment& environment) {
  // Folds unset into empty, so the branches below need one test for both.
  auto env = [&](std::string_view name) -> std::string {
    auto value = environment ? environment(name) : SystemEnvironment(name);
    return value.value_or(std::string());
  };

  DataFolderResult result;
  if (flagValue && !flagValue->empty()) {
    result.path = *flagValue;
  } else if (auto fromEnv = env(kEnvironmentVariable); !fromEnv.empty()) {
    result.path = fromEnv;
  } else if (std::filesystem::path xdg = env("XDG_DATA_HOME"); xdg.is_absolute()) {
    // An unset variable gives an empty path, which is not absolute either, so it falls through to
    // HOME as well.
    result.path = xdg / kAppFolderName;
  } else if (auto home = env("HOME"); !home.empty()) {
    result.path = std::filesystem::path(home) / ".local" / "share" / kAppFolderName;
  } else {
    result.error = "no data folder: neither XDG_DATA_HOME nor HOME is set (pass a data folder on the command "
                   "line or set " + std::string(kEnvironmentVariable) + ")";
    return result;
  }
  // Absolute, so that log lines name the real place whatever the working folder was.
  std::error_code ec;
  if (auto absolute = std::filesystem::absolute(result.path, ec); !ec) result.path = absolute;
  // Works on the text alone: /home/a/../b becomes /home/b without looking at the disk or at links.
  result.path = result.path.lexically_normal();

  // A failure to make the path absolute is not fatal; the path is then used as given.
  ec.clear();
  std::filesystem::create_directories(result.path, ec);
  if (!ec) {
    // Confirms that what stands at the path is a folder, so a plain file there ends as an error.
    bool isFolder = std::filesystem::is_directory(result.path, ec);
    if (!ec && !isFolder) ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) result.error = "cannot create the data folder '" + result.path.string() + "': " + ec.message();
  return result;
}

namespace {
// A function-local static is built on first use, so the slot is ready even during static
// initialisation.
std::optional<std::filesystem::path>& RunFolderSlot() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}
const bool kRunFolderReset = StaticResets::Add([] { RunFolderSlot().reset(); });
}  // namespace

std::optional<std::filesystem::path> DataFolder::RunFolder() {
  (void)kRunFolderReset;
  return RunFolderSlot();
}

void DataFolder::SetRunFolder(std::optional<std::filesystem::path> folder) { RunFolderSlot() = std::move(folder); }

}  // namespace eng
