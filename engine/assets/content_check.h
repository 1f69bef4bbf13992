#pragma once
// The whole content folder through the loaders: project.json, every scene file, every resource.
#include <filesystem>
#include <vector>

#include "engine/assets/content_error.h"

namespace eng {

struct ContentCheckReport {
  /// Files looked at: project.json, the scene files and everything under resources/.
  std::size_t files = 0;
  std::vector<ContentError> errors;
  bool Ok() const { return errors.empty(); }
};

/// Checks everything it can even after a bad file, so one run lists every problem. Component and asset types
/// must be registered first.
ContentCheckReport CheckContent(const std::filesystem::path& contentRoot);

}  // namespace eng
