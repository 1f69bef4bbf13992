/*
 * Makes the economy's types known to the engine's registry and attaches the content checks that go
 * with them. RegisterEconomyTypes is the single entry point: it registers the components and the
 * settings asset itself, then adds checks for the pick-up, spawner and counter base classes, and
 * finally hands over to the registration functions of the multiplier, leaderboard and player name
 * folders and to the level-end checks.
 */
#include "game/economy/economy_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/economy/course_pick_ups.h"
#include "game/economy/economy_content_checks.h"
#include "game/economy/level_end_content_checks.h"
#include "game/economy/finish_multiplier_holder.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/leader_board_manager.h"
#include "game/economy/soft_currency_pick_up_animation.h"
#include "game/economy/soft_currency_screens.h"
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
  // Registered as an asset, unlike its neighbours, which are components attached to objects.
  ENG_REGISTER_ASSET(Quennet::LeaderBoardSettings);
  ENG_REGISTER_COMPONENT(Game::FinishMultiplierHolder);
  // The counters, the bursts and the pooled single icons.
  ENG_REGISTER_COMPONENT(Global::UI::Coins);
  ENG_REGISTER_COMPONENT(Global::UI::GemsScreen);
  ENG_REGISTER_COMPONENT(Global::UI::BricksScreen);
  ENG_REGISTER_COMPONENT(Global::UI::CoinsPickUpAnimation);
  ENG_REGISTER_COMPONENT(Global::UI::GemsPickUpAnimationScreen);
  ENG_REGISTER_COMPONENT(Global::UI::BricksPickUpAnimation);
  // GemsScreen and BricksScreen lend these two icon types, and their content check demands a
  // template with the matching one on its root.
  ENG_REGISTER_COMPONENT(Game::InGameGemImage);
  ENG_REGISTER_COMPONENT(Game::InGameBrickImage);
  // The course's pick-ups and the spawners on level templates.
  ENG_REGISTER_COMPONENT(Game::Gem);
  ENG_REGISTER_COMPONENT(Game::Brick);
  ENG_REGISTER_COMPONENT(Game::GemsSpawner);
  ENG_REGISTER_COMPONENT(Game::BricksSpawner);
  // Checks are attached to base classes, so this one entry covers both Gem and Brick.
  // ICoursePickUp is abstract and therefore has no component registration of its own.
  eng::ContentValidation::AddComponentCheck<Game::ICoursePickUp>(&Game::CheckCoursePickUp);
  // One entry again serves both spawners; the check itself works out which pick-up type each one
  // lends.
  eng::ContentValidation::AddComponentCheck<Game::ICoursePickUpSpawner>(&Game::CheckCoursePickUpSpawner);
  eng::ContentValidation::AddComponentCheck<Global::UI::ISoftCurrencyScreen>(&Global::UI::CheckSoftCurrencyScreen);
  RegisterMultiplierTypes();
  RegisterLeaderboardTypes();
  RegisterPlayerNameTypes();
  Game::RegisterLevelEndContentChecks();
}

}  // namespace Zarvik
