#include "engine/assets/project.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/content_path.h"
#include "engine/assets/json_io.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"

namespace eng {

int ProjectSettings::LayerIndex(std::string_view name) const {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

bool ProjectSettings::IsKnownTag(std::string_view tag) const {
  const auto& builtIn = BuiltInTags();
  return std::find(builtIn.begin(), builtIn.end(), tag) != builtIn.end() ||
         std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const std::vector<std::string>& BuiltInTags() {
  static const std::vector<std::string> tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                                "MainCamera", "Player",  "GameController"};
  return tags;
}

namespace {
void ReadLayers(const Json& json, ProjectSettings& project, ReadContext& ctx) {
  auto scope = ctx.Field("layers");
  if (!json.is_object()) ctx.Expected("an object of layer names by index, such as {\"5\": \"UI\"}", json);
  project.layers = {};
  for (const auto& [key, value] : json.items()) {
    auto at = ctx.Field(key);
    int index = -1;
    auto r = std::from_chars(key.data(), key.data() + key.size(), index);
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || index < 0 || index >= 32)
      ctx.Fail("expected a layer index from 0 to 31 as the key");
    std::string name = detail::ReadString(value, ctx);
    if (name.empty()) ctx.Expected("a layer name", value);
    if (project.LayerIndex(name) >= 0) ctx.Fail("the layer name \"" + name + "\" is given twice");
    project.layers[static_cast<std::size_t>(index)] = std::move(name);
  }
}
}  // namespace

ProjectSettings LoadProject(const std::filesystem::path& contentRoot) {
  const std::string file = DisplayPath(contentRoot, "project.json");
  const Json json = ReadJsonFile(contentRoot / "project.json", file);
  ProjectSettings project;
  project.contentRoot = contentRoot;
  ReadContext ctx(file);
  FieldsOf<ProjectSettings>().Read(json, &project, ctx, {"layers"});
  if (auto it = json.find("layers"); it != json.end()) ReadLayers(*it, project, ctx);

  for (std::size_t i = 0; i < project.buildScenes.size(); ++i) {
    auto scope = ctx.Field("buildScenes");
    auto at = ctx.Index(i);
    const std::string& path = project.buildScenes[i];
    if (!path.ends_with(".scene.json")) ctx.Fail("expected a *.scene.json file, got \"" + path + "\"");
    ResolveContentPath(contentRoot, path, file, ctx.Path());
  }
  for (std::size_t i = 0; i < project.tags.size(); ++i) {
    auto scope = ctx.Field("tags");
    auto at = ctx.Index(i);
    const std::string& tag = project.tags[i];
    if (tag.empty()) ctx.Fail("expected a tag name, got \"\"");
    const auto& builtIn = BuiltInTags();
    if (std::find(builtIn.begin(), builtIn.end(), tag) != builtIn.end() ||
        std::find(project.tags.begin(), project.tags.begin() + static_cast<std::ptrdiff_t>(i), tag) !=
            project.tags.begin() + static_cast<std::ptrdiff_t>(i))
      ctx.Fail("the tag \"" + tag + "\" is given twice (or is built in)");
  }
  if (!(project.fixedDeltaTime > 0)) {
    auto scope = ctx.Field("fixedDeltaTime");
    ctx.Fail("expected a step above 0 seconds");
  }
  return project;
}

void ApplyProject(Engine& engine, const ProjectSettings& project) {
  engine.Scenes().SetBuildScenes(project.buildScenes);
  for (std::size_t i = 0; i < project.layers.size(); ++i) Layers::SetName(static_cast<int>(i), project.layers[i]);
  engine.GetTime().fixedDeltaTime = project.fixedDeltaTime;
  engine.Scenes().SetBuilder(MakeSceneBuilder(project.contentRoot));
}

}  // namespace eng
