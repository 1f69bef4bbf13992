#pragma once
// The bots' navigation mesh of the spawned level. It is baked once per level, right after the level has
// spawned its tiles (AfterGenerationPreReset, before the racers reset), from the solid colliders under the
// level on the layers "Default" and "Ground" and from the colliders of the tiles it spawned (pooled, so not
// under the level, and on a layer of their own); tiles that vanish later stay on it, so a bot may walk onto
// one and fall, as a player would. The podium's blocks are left out. Made on demand by the first bot that asks.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"

namespace eng {
class GameObject;
}  // namespace eng

namespace Zarvik::Game {

class ILevel;

class BotsNavigation : public Kestrin::BaseAutoloadableSingleton<BotsNavigation> {
 public:
  ENG_COMPONENT(BotsNavigation)

  /// The walker the mesh is baked for (the racers' capsule).
  eng::NavMeshSettings navMeshSettings;

  /// The layers baked: "Default" (the level's own pieces) and "Ground".
  static std::uint32_t BakedLayerMask();

  /// Bakes `levelRoot`'s own pieces now (a test, a tool); the flow bakes the spawned level by itself.
  eng::NavBakeResult Bake(const eng::GameObject& levelRoot);
  /// Bakes a level as the flow does: its own pieces and its spawned tiles.
  eng::NavBakeResult BakeLevel(const ILevel& level);
  /// What BakeLevel bakes: the level's pieces on the baked layers, then the solid colliders of every tile the
  /// level spawned, whatever their layer.
  static eng::NavGeometry CollectLevelGeometry(const ILevel& level);
  /// The solid colliders under `root` (itself included) on `layerMask` that stand a walker, leaving out the
  /// finish podium's blocks (its places' meshes): the finish puts racers on them, nobody walks onto them, and
  /// as obstacles they would take the points just past the finish off the floor. `dormant`: `root` is a template's dormant copy,
  /// whose own inactive flag does not count.
  static void CollectLevelPieces(const eng::GameObject& root, std::uint32_t layerMask, eng::NavGeometry& out, bool dormant = false);
  const eng::NavMesh& GetMesh() const { return mesh; }
  /// How the last bake went (NoGeometry before the first).
  eng::NavBakeResult GetLastBakeResult() const { return lastBakeResult; }

  /// The corners of a path from `start` to `target`, or none (see eng::NavMesh::FindPath).
  std::optional<std::vector<eng::Vector3>> TryCalculatePath(eng::Vector3 start, eng::Vector3 target) const;
  /// The nearest mesh point within `radius` of `center`, by true distance.
  std::optional<eng::Vector3> FindNearest(eng::Vector3 center, float radius) const;

  static void DescribeFields(eng::Fields<BotsNavigation>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void BakeSpawnedLevel();

  eng::NavMesh mesh;
  eng::NavBakeResult lastBakeResult = eng::NavBakeResult::NoGeometry;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
