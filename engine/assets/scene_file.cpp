/*
 * Turns a scene file into object entries and builds those entries into a scene. Reading and
 * building are separate steps: a SceneFile holds only parsed data, so the same path serves both
 * the real load and a check in a scratch scene. The builder returned at the end joins the two for
 * the scene manager and turns content errors into log lines.
 */
#include "engine/assets/scene_file.h"

#include "engine/assets/content_path.h"
#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace eng {

SceneFile SceneFile::Read(const std::filesystem::path& contentRoot, std::string_view relative,
                          const AssetResolver* assets) {
  const std::string file = DisplayPath(contentRoot, relative);
  const auto full = ResolveContentPath(contentRoot, relative, file, "");
  return FromJson(ReadJsonFile(full, file), file, assets);
}

SceneFile SceneFile::FromJson(const Json& json, std::string file, const AssetResolver* assets) {
  SceneFile out;
  ReadContext ctx(file);
  if (!json.is_object()) ctx.Expected("an object with \"objects\"", json);
  // A misspelt key such as "object" is an error instead of a scene that loads empty. Leaving
  // "objects" out altogether is allowed and gives no objects.
  for (const auto& [key, value] : json.items()) {
    if (key == "objects") continue;
    auto scope = ctx.Field(key);
    ctx.Fail("unknown key of a scene file (it takes objects)");
  }
  const AssetTemplates templates(assets);
  EntryReader reader(file, templates);
  if (auto it = json.find("objects"); it != json.end()) {
    auto scope = ctx.Field("objects");
    if (!it->is_array()) ctx.Expected("an array of object entries", *it);
    for (std::size_t i = 0; i < it->size(); ++i) {
      auto at = ctx.Index(i);
      out.objects_.push_back(reader.Read((*it)[i], ctx));
    }
  }
  // Moved last, because the context and the reader were both set up from `file` and are in use
  // until here.
  out.file_ = std::move(file);
  return out;
}

// The null parent makes the entries root objects. A scene may have several roots, so reference
// paths start with a root's name, unlike those of a template.
std::vector<GameObject*> BuildScene(const SceneFile& file, Scene& scene, const BuildOptions& options) {
  return BuildEntries(file.Objects(), scene, nullptr, RefPaths::FromRootName, file.File(), options);
}

void CheckSceneFile(const SceneFile& file, const BuildOptions& options) {
  // Destroyed on return or throw, along with whatever was built in it. Activation is turned off
  // whatever the caller's options say.
  Scene scratch("scene check", -1, file.File());
  BuildOptions checkOptions = options;
  checkOptions.activate = false;
  BuildScene(file, scratch, checkOptions);
}

void CheckSceneFiles(const std::filesystem::path& contentRoot, std::span<const std::string> paths,
                     const BuildOptions& options) {
  for (const auto& path : paths) CheckSceneFile(SceneFile::Read(contentRoot, path, options.assets), options);
}

SceneManager::Builder MakeSceneBuilder(std::filesystem::path contentRoot) {
  // Without a current index (a tool or a test that loads scenes alone), the templates and assets a scene
  // names come from an index of the content root's resources, read once and kept out of Current().
  auto own = std::make_shared<std::unique_ptr<Resources>>();
  return [root = std::move(contentRoot), own](Scene& scene) {
    try {
      // Asked at each load, so an index made current after the builder was created is used from
      // then on.
      const AssetResolver* assets = Resources::Current();
      if (!assets) {
        if (!*own) {
          // A broken resource is reported where resources are loaded; here it is only missing.
          std::vector<ContentError> ignored;
          *own = std::make_unique<Resources>(root, ResourcesOptions{.errors = &ignored});
          // The constructor has just made the new index current. This branch runs only when there
          // was none, so null restores the earlier state.
          Resources::SetCurrent(nullptr);
        }
        assets = own->get();
      }
      BuildScene(SceneFile::Read(root, scene.GetPath(), assets), scene, BuildOptions{.assets = assets});
    } catch (const ContentError& e) {
      Log::Error(std::string("Scene \"") + scene.GetName() + "\" stays empty: " + e.what());
    }
  };
}

}  // namespace eng
