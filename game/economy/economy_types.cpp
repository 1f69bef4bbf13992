#include "game/economy/economy_types.h"

#include "engine/assets/type_registry.h"
#include "game/economy/economy_content_checks.h"
#include "game/economy/finish_multiplier_holder.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/leaderboard/leaderboard_types.h"
#include "game/economy/multiplier/multiplier_types.h"
#include "game/economy/player_name/player_name_types.h"

namespace Zarvik {

void RegisterEconomyTypes() {
  // The currency managers and the leaderboard are scene singletons; the reward offer sits on the success screen.
  ENG_REGISTER_COMPONENT(Game::CoinsManager);
  ENG_REGISTER_COMPONENT(Game::GemsManager);
  ENG_REGISTER_COMPONENT(Game::BricksManager);
  ENG_REGISTER_COMPONENT(Quennet::LeaderBoardManager);
  ENG_REGISTER_ASSET(Quennet::LeaderBoardSettings);
  ENG_REGISTER_COMPONENT(Game::FinishMultiplierHolder);
  RegisterMultiplierTypes();
  RegisterLeaderboardTypes();
  RegisterPlayerNameTypes();
  Game::RegisterEconomyContentChecks();
}

}  // namespace Zarvik
