#include "game/flow/flow_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/game_settings.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/level_reward_manager.h"
#include "game/flow/levels_manager.h"

namespace Zarvik {

void RegisterFlowTypes() {
  // The main state machine and the level's managers live in the main scene.
  ENG_REGISTER_COMPONENT(Global::GlobalGameManager);
  ENG_REGISTER_COMPONENT(Game::LevelsManager);
  ENG_REGISTER_COMPONENT(Game::GenerationManager);
  ENG_REGISTER_COMPONENT(Game::LevelRewardManager);
  ENG_REGISTER_COMPONENT(Game::FinishPedestalManager);
  // The game's tuning and the modes' display data, checked where they load.
  ENG_REGISTER_ASSET(Game::GameSettings);
  ENG_REGISTER_ASSET(Game::GameModeSettings);
  eng::ContentValidation::AddAssetCheck<Game::GameSettings>(&Game::GameSettings::CheckContent);
  eng::ContentValidation::AddAssetCheck<Game::GameModeSettings>(&Game::GameModeSettings::CheckContent);
}

}  // namespace Zarvik
