#pragma once
// A fresh folder under the system temp folder for one test, removed with everything in it when the test
// ends, and the two file helpers that tests use with it. Header-only: nothing here needs the engine.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace eng::testing {

class TempFolder {
 public:
  /// `prefix` names the folder ("<prefix>-XXXXXX"), which helps when one is left behind by a crash.
  /// Throws std::runtime_error when no folder can be made.
  explicit TempFolder(std::string_view prefix = "tile-racer-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder like " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    MakeRemovable(path_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  /// The folder's path as text, for flags and environment variables.
  std::string String() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

 private:
  // A test may have taken permissions away; give them back, top down, so that everything can go.
  static void MakeRemovable(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return;
    chmod(p.c_str(), 0700);
    for (const auto& entry : std::filesystem::directory_iterator(p, ec)) MakeRemovable(entry.path());
  }

  std::filesystem::path path_;
};

/// The whole file; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the file with `bytes`, creating its missing parent folders.
inline void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
  if (p.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
  }
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace eng::testing
