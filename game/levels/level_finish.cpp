/*
 * Keeps the finish marker at the end of the spawned level. OnCreated binds one handler to the
 * reset events of five modes, each reset copies the level's finish position and rotation to the
 * marker, and OnDestroyed drops the bindings.
 */
#include "game/levels/level_finish.h"

#include "engine/core/transform.h"
#include "game/flow/generation_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_events.h"

namespace Zarvik::Game {

void LevelFinish::OnCreated() {
  Base::OnCreated();
  // Only the modes that end at a finish move it.
  listening.Add(::Zarvik::GameDefault::GameDefaultEvents::GameDefaultReset, Kestrin::Bind<&LevelFinish::SnapToLevelEnd>(this))
      .Add(::Zarvik::GameBonus::GameBonusEvents::GameBonusReset, Kestrin::Bind<&LevelFinish::SnapToLevelEnd>(this))
      .Add(::Zarvik::TipToe::GameTipToeEvents::GameTipToeReset, Kestrin::Bind<&LevelFinish::SnapToLevelEnd>(this))
      .Add(::Zarvik::GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaReset,
           Kestrin::Bind<&LevelFinish::SnapToLevelEnd>(this))
      .Add(::Zarvik::GameTrellon::GameTrellonEvents::GameTrellonReset, Kestrin::Bind<&LevelFinish::SnapToLevelEnd>(this));
}

void LevelFinish::OnDestroyed() {
  // The handlers are bound to this object, so they go before the base teardown; a later reset must
  // not call into a destroyed marker.
  listening.Clear();
  Base::OnDestroyed();
}

void LevelFinish::SnapToLevelEnd() {
  GenerationManager* generation = GenerationManager::GetInstance();
  ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  // Without a manager or a spawned level the marker keeps its last place.
  if (!level) return;
  GetTransform()->SetPosition(level->GetLevelFinishPosition());
  GetTransform()->SetRotation(level->GetLevelFinishRotation());
}

}  // namespace Zarvik::Game
