#include "game/racers/obstacles/course_objects.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/flow/ab_test_manager.h"
#include "game/racers/character/character_tuning.h"

namespace Zarvik::Game {

std::optional<int> DrawBotSkin(const std::vector<int>& skins, int wornSkin, eng::Random& random) {
  // One draw among the others: drawing until one differs would never end with a single skin.
  std::vector<int> others;
  for (int s : skins)
    if (s != wornSkin) others.push_back(s);
  if (others.empty()) return std::nullopt;
  return others[static_cast<std::size_t>(random.Range(0, static_cast<int>(others.size())))];
}

void RandomBotMeshOnEnable::DescribeFields(eng::Fields<RandomBotMeshOnEnable>& f) {
  f("randomSkinIndex", &RandomBotMeshOnEnable::randomSkinIndex);
}

void RandomBotMeshOnEnable::OnEnabled() {
  Base::OnEnabled();
  if (ABTestManager::IsRandomBotSkinFromPlayerStore_Deprecaated()) {
    InitializeRandomSkinFromPlayerStore();
  } else {
    InitializeRandomSkin();
  }
}

void RandomBotMeshOnEnable::InitializeRandomSkinFromPlayerStore() {
  // The character-skin collection is not part of the game; the bots then wear the settings' meshes.
  InitializeRandomSkin();
}

void RandomBotMeshOnEnable::InitializeRandomSkin() {
  const auto& meshes = CharacterTuning().botMeshes;
  auto* renderer = GetComponent<eng::SkinnedMeshRenderer>();
  if (!renderer || meshes.empty()) return;
  const int i = eng::Engine::Current()->GetRandom().Range(0, static_cast<int>(meshes.size()));
  // The settings hold the meshes as shared, read-only assets; the renderer only draws them.
  renderer->SetSharedMesh(const_cast<eng::Mesh*>(meshes[static_cast<std::size_t>(i)]));
}

void BombExplosionParticle::DescribeFields(eng::Fields<BombExplosionParticle>& /*f*/) {}
void CharactersHitParticle::DescribeFields(eng::Fields<CharactersHitParticle>& /*f*/) {}

}  // namespace Zarvik::Game
