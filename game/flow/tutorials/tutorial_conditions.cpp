/*
 * Answers questions about the running mode and level, and reads and writes stored lesson flags,
 * holding no state itself.
 */
#include "game/flow/tutorials/tutorial_conditions.h"

#include "framework/persistence/prefs_x.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/levels_manager.h"
#include "game/levels/game_mode_type.h"

namespace Quennet::Game::TutorialConditions {

bool IsInTrellonMode() {
  const auto* manager = Zarvik::Global::GlobalGameManager::GetInstance();
  // Must precede the next line, which dereferences the game state untested.
  if (!manager || !manager->IsGameState()) return false;
  return manager->TryGetGameState()->GetGameModeType() == Zarvik::Game::GameModeType::GameTrellon;
}

int LevelOfMode() {
  auto* levels = Zarvik::Game::LevelsManager::GetInstance();
  // Levels count from 1, so 0 fails a test for any particular level.
  return levels ? levels->GetLevelNumberOfGameModeType() : 0;
}

bool IsFlagSet(const char* key) { return Kestrin::Utils::PrefsX::GetBool(key, false); }

void SetFlag(const char* key) { Kestrin::Utils::PrefsX::SetBool(key, true); }

}  // namespace Quennet::Game::TutorialConditions
