#pragma once
// Paths named by content files resolve only inside the content root.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

/// A file as messages name it: the content root's folder name, then the path inside it
/// ("content/resources/Settings/Game.json").
std::string DisplayPath(const std::filesystem::path& contentRoot, std::string_view relative);

/// Whether the existing `path` lies inside `root` once symbolic links are followed.
bool IsInsideRoot(const std::filesystem::path& root, const std::filesystem::path& path);

/// The existing file `relative` ('/'-separated) names under `root`. Absolute paths, ".." segments, paths that
/// leave the root through a symbolic link and missing files are ContentErrors naming `referrer` and `field`.
std::filesystem::path ResolveContentPath(const std::filesystem::path& root, std::string_view relative,
                                         const std::string& referrer, const std::string& field);

}  // namespace eng
