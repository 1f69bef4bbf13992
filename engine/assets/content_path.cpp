/*
 * Turns paths written in content files into paths on disk, and builds the names that messages use
 * for them. ResolveContentPath tests the text first, then that the file exists, and last where it
 * really lies, because canonical needs an existing path and only it sees through symbolic links.
 */
#include "engine/assets/content_path.h"

#include <algorithm>
#include <system_error>

#include "engine/assets/content_error.h"

namespace eng {

namespace fs = std::filesystem;

std::string DisplayPath(const fs::path& contentRoot, std::string_view relative) {
  fs::path root = contentRoot.lexically_normal();
  // "content/" has an empty last part, so the name is taken from its parent, "content".
  if (root.filename().empty()) root = root.parent_path();
  std::string name = root.filename().generic_string();
  if (name.empty() || name == ".") return std::string(relative);
  return name + "/" + std::string(relative);
}

bool IsInsideRoot(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path r = fs::canonical(root, ec);
  if (ec) return false;
  const fs::path p = fs::canonical(path, ec);
  if (ec) return false;
  // Compares whole path parts, so "content2/a" does not count as inside "content", as it would by
  // string prefix.
  auto [rootEnd, pathAt] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
  return rootEnd == r.end();
}

fs::path ResolveContentPath(const fs::path& root, std::string_view relative, const std::string& referrer,
                            const std::string& field) {
  // Throws each time, so the checks below can rely on those above: front() needs a non-empty path.
  auto fail = [&](const std::string& problem) { throw ContentError(referrer, field, problem); };
  const std::string quoted = "\"" + std::string(relative) + "\"";
  if (relative.empty()) fail("expected a path inside the content root, got \"\"");
  if (relative.front() == '/' || relative.find('\\') != std::string_view::npos || fs::path(relative).is_absolute())
    fail("expected a path relative to the content root with '/' separators, got " + quoted);
  std::string_view rest = relative;
  while (true) {
    auto slash = rest.find('/');
    // Only a whole ".." segment is refused: "a..b" passes, "a/../b" does not.
    if (rest.substr(0, slash) == "..") fail("the path " + quoted + " leaves the content root");
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  const fs::path full = root / fs::path(relative);
  std::error_code ec;
  if (!fs::exists(full, ec)) {
    // A dangling link might point anywhere; report the missing file either way.
    fail("no such file " + quoted + " in the content root");
  }
  if (!IsInsideRoot(root, full)) fail("the path " + quoted + " leads out of the content root through a symbolic link");
  return full;
}

}  // namespace eng
