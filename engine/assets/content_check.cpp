/*
 * Runs a content root through the loaders and gathers the ContentErrors they throw into one
 * report, so one bad file does not hide the next. Project settings load first because resources
 * and scenes are both given them, then the resources, then the scene files. When an earlier step
 * fails, the later ones get a null pointer in place of its result and still run.
 */
#include "engine/assets/content_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "engine/assets/content_path.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_file.h"

namespace eng {

namespace fs = std::filesystem;

ContentCheckReport CheckContent(const fs::path& contentRoot) {
  ContentCheckReport report;
  std::optional<ProjectSettings> project;
  // Counted before loading, so project.json is in the total even when it fails.
  ++report.files;
  try {
    project = LoadProject(contentRoot);
  } catch (const ContentError& e) {
    report.errors.push_back(e);
  }
  const ProjectSettings* rules = project ? &*project : nullptr;

  // Resources are loaded first because scene files name assets in them; their problems are still
  // listed after the scenes'.
  std::vector<ContentError> resourceErrors;
  std::optional<Resources> resources;
  try {
    resources.emplace(contentRoot, ResourcesOptions{.project = rules, .errors = &resourceErrors});
  } catch (const ContentError& e) {
    resourceErrors.push_back(e);
  }

  // Every scene file, listed or not: an unlisted scene still has to load once someone lists it.
  std::vector<std::string> scenes;
  const fs::path sceneDir = contentRoot / "scenes";
  std::error_code ec;
  if (fs::is_directory(sceneDir, ec)) {
    for (auto it = fs::recursive_directory_iterator(sceneDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const std::string rel = "scenes/" + it->path().lexically_relative(sceneDir).generic_string();
      if (it->path().filename().string().starts_with('.')) {
        if (it->is_directory(ec)) it.disable_recursion_pending();
        continue;
      }
      // The iterator does not enter linked folders by default, so a link stays on the list and is
      // reported below unless its name ends in .scene.json.
      if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
      scenes.push_back(rel);
    }
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(scenes.begin(), scenes.end());
  for (const auto& rel : scenes) {
    ++report.files;
    try {
      if (!rel.ends_with(".scene.json"))
        throw ContentError(DisplayPath(contentRoot, rel), "", "not a scene file (scenes/ holds *.scene.json files)");
      CheckSceneFile(SceneFile::Read(contentRoot, rel, resources ? &*resources : nullptr),
                     BuildOptions{.assets = resources ? &*resources : nullptr, .project = rules, .activate = false});
    } catch (const ContentError& e) {
      report.errors.push_back(e);
    }
  }

  if (resources) report.files += resources->FileCount();
  report.errors.insert(report.errors.end(), resourceErrors.begin(), resourceErrors.end());
  return report;
}

}  // namespace eng
