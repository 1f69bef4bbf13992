#pragma once
// Scene files (*.scene.json under content/scenes/): {"objects": [ ...object entries (object_entry.h)... ]},
// template instances among them.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/object_entry.h"
#include "engine/core/scene.h"

namespace eng {

class SceneFile {
 public:
  /// Reads <contentRoot>/<relative>, which must lie inside the content root. Templates come from `assets`
  /// (Resources::Current() when null).
  static SceneFile Read(const std::filesystem::path& contentRoot, std::string_view relative,
                        const AssetResolver* assets = nullptr);
  /// Reads a scene file's shape, types and ids; `file` names it in errors.
  static SceneFile FromJson(const Json& json, std::string file, const AssetResolver* assets = nullptr);

  const std::vector<ObjectEntry>& Objects() const { return objects_; }
  const std::string& File() const { return file_; }

 private:
  std::vector<ObjectEntry> objects_;
  std::string file_;
};

/// Builds the file's root objects into `scene`: all of them inactive until every field and reference is set,
/// then each takes its own active flag. A ContentError leaves nothing behind.
std::vector<GameObject*> BuildScene(const SceneFile& file, Scene& scene, const BuildOptions& options = {});

/// Builds the file in a scratch scene that is thrown away: every problem as a ContentError, no hooks run.
void CheckSceneFile(const SceneFile& file, const BuildOptions& options = {.activate = false});

/// Reads and checks each of `paths` (scene files relative to `contentRoot`) as CheckSceneFile does, so that
/// the game can refuse a broken scene at start-up, naming its file and field, instead of loading it empty
/// later. Throws the first ContentError.
void CheckSceneFiles(const std::filesystem::path& contentRoot, std::span<const std::string> paths,
                     const BuildOptions& options = {.activate = false});

/// A builder for SceneManager::SetBuilder: fills each scene from <contentRoot>/<its path>, with templates and
/// assets from Resources::Current() (or, when there is none, from the content root's resources). A bad file (one
/// changed since CheckSceneFiles passed it, or never checked) is written to the log as an error and its
/// scene stays empty: a load in the middle of a run has no one to hand the error to.
SceneManager::Builder MakeSceneBuilder(std::filesystem::path contentRoot);

}  // namespace eng
