/*
 * Puts the leaderboard view and its card components into the engine's type registry; the shared
 * base card is registered beside the bot and player cards derived from it.
 */
#include "game/economy/leaderboard/leaderboard_types.h"

#include "engine/assets/type_registry.h"
#include "game/economy/leaderboard/leaderboard.h"
#include "game/economy/leaderboard/leaderboard_cards.h"

namespace Zarvik {

void RegisterLeaderboardTypes() {
  ENG_REGISTER_COMPONENT(Quennet::UI::Leaderboard);
  ENG_REGISTER_COMPONENT(Quennet::UI::ILeaderboardCard);
  ENG_REGISTER_COMPONENT(Quennet::UI::BotLeaderboardCard);
  ENG_REGISTER_COMPONENT(Quennet::UI::PlayerLeaderboardCard);
}

}  // namespace Zarvik
