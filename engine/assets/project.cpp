/*
 * Loads a project's settings from project.json, checks them and hands them to a running engine.
 * LoadProject fills the plain fields through the field list, then reads layers and ignored layer
 * pairs by hand, and last checks scene paths and tags; a failed check is reported through the
 * ReadContext with the path of the bad value. ApplyProject copies the result into the scene list,
 * the layer names, the time step and the collision matrix. That matrix is one process-wide table,
 * separate from any ProjectSettings, and its version number grows with each change.
 */
#include "engine/assets/project.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/content_path.h"
#include "engine/assets/fields.h"
#include "engine/assets/json_io.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/static_reset.h"

namespace eng {

// Slots without a name hold an empty string, so an empty name must be turned away first or it
// would match the first free slot.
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
// Replaces whatever layers the settings held before; indices the file leaves out end up unnamed.
void ReadLayers(const Json& json, ProjectSettings& project, ReadContext& ctx) {
  auto scope = ctx.Field("layers");
  if (!json.is_object()) ctx.Expected("an object of layer names by index, such as {\"5\": \"UI\"}", json);
  project.layers = {};
  for (const auto& [key, value] : json.items()) {
    auto at = ctx.Field(key);
    int index = -1;
    auto r = std::from_chars(key.data(), key.data() + key.size(), index);
    // The whole key has to be a number: "5x" parses as 5 but stops before the "x", and "-1" parses
    // but is out of range. The index is used as a subscript below, so nothing may get past this
    // check.
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || index < 0 || index >= 32)
      ctx.Fail("expected a layer index from 0 to 31 as the key");
    std::string name = detail::ReadString(value, ctx);
    if (name.empty()) ctx.Expected("a layer name", value);
    // Looked up before the name is stored, so that each name leads back to a single index.
    if (project.LayerIndex(name) >= 0) ctx.Fail("the layer name \"" + name + "\" is given twice");
    project.layers[static_cast<std::size_t>(index)] = std::move(name);
  }
}
void ReadIgnoredLayerCollisions(const Json& json, ProjectSettings& project, ReadContext& ctx) {
  auto scope = ctx.Field("ignoredLayerCollisions");
  if (!json.is_array()) ctx.Expected("an array of layer name pairs, such as [[\"UI\", \"Default\"]]", json);
  project.ignoredLayerCollisions.clear();
  for (std::size_t i = 0; i < json.size(); ++i) {
    auto at = ctx.Index(i);
    const Json& pair = json[i];
    if (!pair.is_array() || pair.size() != 2) ctx.Expected("a pair of layer names, such as [\"UI\", \"Default\"]", pair);
    std::array<std::string, 2> names;
    for (std::size_t k = 0; k < 2; ++k) {
      auto side = ctx.Index(k);
      names[k] = detail::ReadString(pair[k], ctx);
      if (project.LayerIndex(names[k]) < 0) ctx.Fail("\"" + names[k] + "\" is not one of the project's layers");
    }
    project.ignoredLayerCollisions.push_back(std::move(names));
  }
}

// Bit b of masks[a] is set when layers a and b collide; at the start every pair does.
struct MatrixState {
  std::array<std::uint32_t, 32> masks;
  std::uint64_t version = 0;
  MatrixState() { masks.fill(0xFFFFFFFFu); }
};
// Built on first call, so it can be used during static initialisation whatever the order of the
// source files.
MatrixState& Matrix() {
  static MatrixState state;
  return state;
}
[[maybe_unused]] const bool matrixReset = StaticResets::Add([] { LayerCollisionMatrix::Reset(); });
}  // namespace

// Clears or sets the pair in both masks, which keeps the table symmetric: ignoring 5 and 0 clears
// bit 0 of masks[5] and bit 5 of masks[0]. An index outside 0 to 31 changes nothing, the version
// included.
void LayerCollisionMatrix::SetIgnore(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return;
  auto& m = Matrix();
  const std::uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    m.masks[static_cast<std::size_t>(layer1)] &= ~bit2;
    m.masks[static_cast<std::size_t>(layer2)] &= ~bit1;
  } else {
    m.masks[static_cast<std::size_t>(layer1)] |= bit2;
    m.masks[static_cast<std::size_t>(layer2)] |= bit1;
  }
  ++m.version;
}

bool LayerCollisionMatrix::Ignores(int layer1, int layer2) {
  // Checked before the shift, which is undefined for 32 or more. A bad layer1 gets an empty mask,
  // so it too counts as ignored.
  if (layer2 < 0 || layer2 >= 32) return true;
  return (CollisionMask(layer1) & (1u << layer2)) == 0;
}

std::uint32_t LayerCollisionMatrix::CollisionMask(int layer) {
  if (layer < 0 || layer >= 32) return 0;
  return Matrix().masks[static_cast<std::size_t>(layer)];
}

std::uint64_t LayerCollisionMatrix::Version() { return Matrix().version; }

// The version moves on instead of returning to 0, so a caller comparing it with a remembered value
// notices the reset.
void LayerCollisionMatrix::Reset() {
  auto& m = Matrix();
  m.masks.fill(0xFFFFFFFFu);
  ++m.version;
}

ProjectSettings LoadProject(const std::filesystem::path& contentRoot) {
  const std::string file = DisplayPath(contentRoot, "project.json");
  const Json json = ReadJsonFile(contentRoot / "project.json", file);
  ProjectSettings project;
  project.contentRoot = contentRoot;
  ReadContext ctx(file);
  FieldsOf<ProjectSettings>().Read(json, &project, ctx, {"layers", "ignoredLayerCollisions"});
  if (auto it = json.find("layers"); it != json.end()) ReadLayers(*it, project, ctx);
  // Names, so it is read after the layers.
  if (auto it = json.find("ignoredLayerCollisions"); it != json.end()) ReadIgnoredLayerCollisions(*it, project, ctx);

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
    // Only the tags before index i are searched, as the tag would otherwise find itself: in ["A",
    // "B", "A"] the third entry fails.
    if (std::find(builtIn.begin(), builtIn.end(), tag) != builtIn.end() ||
        std::find(project.tags.begin(), project.tags.begin() + static_cast<std::ptrdiff_t>(i), tag) !=
            project.tags.begin() + static_cast<std::ptrdiff_t>(i))
      ctx.Fail("the tag \"" + tag + "\" is given twice (or is built in)");
  }
  return project;
}

void ApplyProject(Engine& engine, const ProjectSettings& project) {
  engine.Scenes().SetBuildScenes(project.buildScenes);
  // Unnamed slots are written too, which overwrites names left by a project applied earlier.
  for (std::size_t i = 0; i < project.layers.size(); ++i) Layers::SetName(static_cast<int>(i), project.layers[i]);
  engine.GetTime().fixedDeltaTime = project.fixedDeltaTime;
  // The loop below only adds ignored pairs, so without this reset those of an earlier project
  // would stay.
  LayerCollisionMatrix::Reset();
  for (const auto& [a, b] : project.ignoredLayerCollisions)
    LayerCollisionMatrix::SetIgnore(project.LayerIndex(a), project.LayerIndex(b), true);
  engine.Scenes().SetBuilder(MakeSceneBuilder(project.contentRoot));
}

void ProjectSettings::DescribeFields(Fields<ProjectSettings>& f) {
  // A step of a tenth of a millisecond would run ten thousand physics steps a second; one over a second
  // would never step within a frame.
  f("buildScenes", &ProjectSettings::buildScenes)("tags", &ProjectSettings::tags)(
       "fixedDeltaTime", &ProjectSettings::fixedDeltaTime)
      .Range(1e-4, 1);
}

}  // namespace eng
