#include "game/racers/bots/bots_navigation.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_geometry.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/racers/finish_pedestal.h"
#include "engine/physics/collider.h"

namespace Zarvik::Game {

void BotsNavigation::DescribeFields(eng::Fields<BotsNavigation>& f) { f("navMeshSettings", &BotsNavigation::navMeshSettings); }

std::uint32_t BotsNavigation::BakedLayerMask() {
  std::uint32_t mask = 0;
  for (const char* name : {"Default", ILevel::NavMeshSourceLayerName})
    if (const int layer = eng::Layers::NameToLayer(name); layer >= 0 && layer < 32) mask |= 1u << layer;
  return mask ? mask : 1u;
}

void BotsNavigation::OnCreated() {
  BaseAutoloadableSingleton::OnCreated();
  listening.Add(GameEvents::AfterGenerationPreReset, Kestrin::Bind<&BotsNavigation::BakeSpawnedLevel>(this));
}

void BotsNavigation::OnDestroyed() {
  listening.Clear();
  BaseAutoloadableSingleton::OnDestroyed();
}

eng::NavBakeResult BotsNavigation::Bake(const eng::GameObject& levelRoot) {
  // Not logged: a level without bots (a bonus level, a test's bare course) bakes nothing walkable by design,
  // and a level with bots is checked for a mesh under every bot's start pose by the content check.
  eng::NavGeometry geometry;
  const std::uint32_t mask = BakedLayerMask();
  for (const eng::Collider* c : levelRoot.GetComponentsInChildren<eng::Collider>()) {
    const int layer = c->GetLayer();
    if (!c->IsEnabled() || c->IsTrigger() || layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) continue;
    // The podium is no floor: its blocks stand higher than a step, and the finish carries racers onto it.
    // Baked, it would cover the floor under it and cut off the point past the finish that bots head for.
    if (c->GetComponentInParent<FinishPedestal>()) continue;
    eng::AppendColliderTriangles(*c, geometry);
  }
  // A level's tiles come from the pools and stay under them, not under the level, and their colliders sit
  // on the layer of the bots' near-tile query: they are part of its floor all the same, whatever the layer.
  if (const auto* tiled = levelRoot.GetComponent<ILevelWithTiles>())
    for (const ITile* tile : tiled->GetAllTiles())
      if (tile && !tile->GetTransform()->IsChildOf(levelRoot.GetTransform()))
        eng::CollectNavGeometry(*tile->GetGameObject(), ~0u, geometry);
  lastBakeResult = mesh.Bake(geometry, navMeshSettings);
  return lastBakeResult;
}

void BotsNavigation::BakeSpawnedLevel() {
  auto* generation = GenerationManager::GetInstance();
  ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  if (!level) {
    mesh.Clear();
    lastBakeResult = eng::NavBakeResult::NoGeometry;
    return;
  }
  Bake(*level->GetGameObject());
}

std::optional<std::vector<eng::Vector3>> BotsNavigation::TryCalculatePath(eng::Vector3 start, eng::Vector3 target) const {
  eng::NavPath path = mesh.FindPath(start, target);
  if (!path.Found()) return std::nullopt;
  return std::move(path.corners);
}

std::optional<eng::Vector3> BotsNavigation::FindNearest(eng::Vector3 center, float radius) const {
  return mesh.FindNearest(center, radius);
}

}  // namespace Zarvik::Game
