#include "game/racers/racers_types.h"

#include "engine/assets/type_registry.h"
#include "game/racers/bot_settings_manager.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/level_booster_selection.h"
#include "game/racers/player_manager.h"

namespace Zarvik {

void RegisterRacersTypes() {
  // A racer and its parts, placed in the main scene for the player and the bots.
  ENG_REGISTER_COMPONENT(Game::Character);
  ENG_REGISTER_COMPONENT(Game::CharacterMovement);
  ENG_REGISTER_COMPONENT(Game::CharacterTurnController);
  ENG_REGISTER_COMPONENT(Game::CharacterRespawn);
  ENG_REGISTER_COMPONENT(Game::PlayerManager);
  ENG_REGISTER_COMPONENT(Game::BotManager);
  ENG_REGISTER_COMPONENT(Game::BotsManagers);
  ENG_REGISTER_COMPONENT(Game::BotSettingsManager);
  // Course objects on level templates.
  ENG_REGISTER_COMPONENT(Game::FinishPedestal);
  ENG_REGISTER_COMPONENT(Game::LevelBoosterSelection);
  ENG_REGISTER_COMPONENT(Game::CharacterJetpackFuel);
}

}  // namespace Zarvik
