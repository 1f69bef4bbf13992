#pragma once
// project.json at the content root: the build scenes, layer names, tags, the physics step and the layer pairs
// whose bodies pass through each other.
//   {"buildScenes": ["scenes/start.scene.json"], "layers": {"0": "Default", "5": "UI"}, "tags": ["Coin"],
//    "fixedDeltaTime": 0.02, "ignoredLayerCollisions": [["UI", "Default"]]}
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields.h"

namespace eng {

class Engine;

struct ProjectSettings {
  /// The folder project.json was read from.
  std::filesystem::path contentRoot;
  /// Scene files by build index, relative to the content root; each exists inside it.
  std::vector<std::string> buildScenes;
  /// Layer names by index; empty for unnamed layers.
  std::array<std::string, 32> layers;
  /// The project's own tags; the built-in ones (BuiltInTags) need no listing.
  std::vector<std::string> tags;
  float fixedDeltaTime = 0.02f;
  /// Pairs of layer names whose bodies do not collide; each name is one of `layers`.
  std::vector<std::array<std::string, 2>> ignoredLayerCollisions;

  /// Index of the named layer, or -1.
  int LayerIndex(std::string_view name) const;
  /// A built-in tag or one of `tags`.
  bool IsKnownTag(std::string_view tag) const;

  static void DescribeFields(Fields<ProjectSettings>& f);
};

/// The physics collision matrix: which layer pairs collide (all of them until told otherwise). Per run:
/// ApplyProject sets it and the test host's static reset clears it.
class LayerCollisionMatrix {
 public:
  static void SetIgnore(int layer1, int layer2, bool ignore);
  static bool Ignores(int layer1, int layer2);
  /// Bit n set: `layer` collides with layer n. Out-of-range layers collide with nothing.
  static std::uint32_t CollisionMask(int layer);
  /// Grows with every change, so a physics world can tell when to refresh its filters.
  static std::uint64_t Version();
  static void Reset();
};

/// Tags every project has: Untagged, Respawn, Finish, EditorOnly, MainCamera, Player, GameController.
const std::vector<std::string>& BuiltInTags();

/// Reads and checks <contentRoot>/project.json; every problem is a ContentError.
ProjectSettings LoadProject(const std::filesystem::path& contentRoot);

/// Sets the engine's build scenes, the layer names (unlisted layers lose their names), the physics step and the
/// collision matrix, and
/// installs the scene builder that fills scenes from their files under the project's content root.
void ApplyProject(Engine& engine, const ProjectSettings& project);

}  // namespace eng
