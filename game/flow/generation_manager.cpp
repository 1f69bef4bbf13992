/*
 * Keeps track of one spawned level, driven by two events of the hub. Generation removes the old
 * level, picks a template and places a clone of it; ExitGameState only removes. The TryGet methods
 * all read the same handle, so they give null before the first build, after an exit and when no
 * template was found.
 */
#include "game/flow/generation_manager.h"

#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/flow/levels_manager.h"
#include "game/levels/game_choice_bonus_level_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/mode_levels.h"

namespace Zarvik::Game {

void GenerationManager::OnCreated() {
  BaseSingleton::OnCreated();
  GameEvents::Generation += Kestrin::Bind<&GenerationManager::OnGeneration>(this);
  GameEvents::ExitGameState += Kestrin::Bind<&GenerationManager::OnExitGameState>(this);
}

// Mirrors OnCreated: without it the hub would still hold bindings to a destroyed manager.
void GenerationManager::OnDestroyed() {
  GameEvents::Generation -= Kestrin::Bind<&GenerationManager::OnGeneration>(this);
  GameEvents::ExitGameState -= Kestrin::Bind<&GenerationManager::OnExitGameState>(this);
}

ILevel* GenerationManager::TryGetSpawnedLevel() const { return spawnedLevel.Get(); }

// Null means either no level or a level of another kind; a caller that must tell these apart asks
// TryGetSpawnedLevel.
ILevelWithTiles* GenerationManager::TryGetSpawnedLevelWithTiles() const {
  return dynamic_cast<ILevelWithTiles*>(spawnedLevel.Get());
}

LevelTipToe* GenerationManager::TryGetSpawnedTipToeLevel() const { return dynamic_cast<LevelTipToe*>(spawnedLevel.Get()); }

ILevel* GenerationManager::GetTargetLevelTemplate() const {
  const auto* bonus = GameChoiceBonusLevelManager::GetInstance();
  // An accepted bonus level takes precedence over the level list, and its template is returned
  // even if null, with no fallback to the list.
  if (bonus && bonus->IsBonusLevelAccepted()) return bonus->GetBonusLevelTemplate();
  auto* levels = LevelsManager::GetInstance();
  return levels ? levels->GetCurrentLevelTemplate() : nullptr;
}

void GenerationManager::OnGeneration() {
  // Goes before the search for a template, so a failed search leaves no level rather than the
  // previous one.
  RemoveSpawnedLevel();
  ILevel* target = GetTargetLevelTemplate();
  if (!target) {
    eng::Log::Error("No level was built: there is no level template to build.", this);
    return;
  }
  // The dormant copy's root is inactive, and so is its clone: it is placed before its hooks run.
  eng::GameObject* level = eng::Instantiate(target->GetGameObject());
  level->GetTransform()->SetPosition({0, 0, 0});
  level->GetTransform()->SetRotation(eng::Quaternion::Identity());
  level->SetActive(true);
  spawnedLevel = level->GetComponent<ILevel>();
}

void GenerationManager::OnExitGameState() { RemoveSpawnedLevel(); }

void GenerationManager::RemoveSpawnedLevel() {
  ILevel* level = spawnedLevel.Get();
  // Cleared before the level is switched off, so code that runs during the deactivation already
  // finds no spawned level here.
  spawnedLevel = nullptr;
  if (!level) return;
  level->GetGameObject()->SetActive(false);
  eng::Destroy(level->GetGameObject());
}

}  // namespace Zarvik::Game
