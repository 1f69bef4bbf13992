#include "game/racers/bots/bots_navigation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/racers/finish_pedestal.h"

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
  lastBakeResult = mesh.Bake(levelRoot, BakedLayerMask(), navMeshSettings);
  return lastBakeResult;
}

void BotsNavigation::CollectLevelPieces(const eng::GameObject& root, std::uint32_t layerMask, eng::NavGeometry& out,
                                        bool dormant) {
  if (!(dormant ? true : root.IsActiveInHierarchy())) return;
  // Depth first, as the engine collects; inactive objects below the root take their subtree out.
  std::vector<std::pair<const eng::GameObject*, bool>> open{{&root, true}};
  std::vector<const eng::GameObject*> podiums;
  while (!open.empty()) {
    const auto [g, isRoot] = open.back();
    open.pop_back();
    if (!isRoot && !g->IsActiveSelf()) continue;
    if (std::find(podiums.begin(), podiums.end(), g) != podiums.end()) continue;
    if (const auto* pedestal = g->GetComponent<FinishPedestal>())
      for (const FinishPedestal::PedestalInfo* info : {&pedestal->pedestalPoints1, &pedestal->pedestalPoints123})
        if (const eng::GameObject* podium = info->mesh.Get()) podiums.push_back(podium);
    for (const auto& component : g->Components()) {
      const auto* c = dynamic_cast<const eng::Collider*>(component.get());
      if (!c || !c->IsEnabled() || c->IsTrigger()) continue;
      const int layer = c->GetLayer();
      if (layer < 0 || layer > 31 || ((layerMask >> layer) & 1u) == 0) continue;
      eng::AppendColliderTriangles(*c, out);
    }
    const eng::Transform* t = g->GetTransform();
    for (int i = t->GetChildCount() - 1; i >= 0; --i) open.push_back({t->GetChild(i)->GetGameObject(), false});
  }
}

eng::NavGeometry BotsNavigation::CollectLevelGeometry(const ILevel& level) {
  eng::NavGeometry geometry;
  CollectLevelPieces(*level.GetGameObject(), BakedLayerMask(), geometry);
  if (const auto* tiled = dynamic_cast<const ILevelWithTiles*>(&level))
    for (const ITile* tile : tiled->GetAllTiles())
      if (const eng::GameObject* collider = tile ? tile->colliderObj.Get() : nullptr)
        CollectLevelPieces(*collider, ~0u, geometry);
  return geometry;
}

eng::NavBakeResult BotsNavigation::BakeLevel(const ILevel& level) {
  lastBakeResult = mesh.Bake(CollectLevelGeometry(level), navMeshSettings);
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
  BakeLevel(*level);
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
