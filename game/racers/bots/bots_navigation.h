#pragma once
// The bots' navigation mesh of the spawned level. It is baked once per level, right after the level has
// spawned its tiles (AfterGenerationPreReset, before the racers reset), from the solid colliders under the
// level on the layers "Default" and "Ground" and from its tiles (which live under their pools); tiles that
// vanish later stay on it, so a bot may walk onto one and fall, as a player would. Made on demand by the
// first bot that asks.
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

class BotsNavigation : public Kestrin::BaseAutoloadableSingleton<BotsNavigation> {
 public:
  ENG_COMPONENT(BotsNavigation)

  /// The walker the mesh is baked for (the racers' capsule).
  eng::NavMeshSettings navMeshSettings;

  /// The layers baked: "Default" (the level's own pieces) and "Ground".
  static std::uint32_t BakedLayerMask();

  /// Bakes `levelRoot` now (a test, a tool); the flow bakes the spawned level by itself.
  eng::NavBakeResult Bake(const eng::GameObject& levelRoot);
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
