/*
 * Decides on a level's first frame whether the player is offered power-ups or the countdown starts
 * straight away. IsChoiceOffered checks the switch, the collection, the first level from the
 * settings and the current level, and a failure at any of them leads to the countdown.
 * OnFirstFrame then sends exactly one of the two requests.
 */
#include "game/racers/level_booster_selection.h"

#include <exception>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/events.h"
#include "game/flow/ab_test_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/levels_manager.h"
#include "game/skins/power_up_settings_batch.h"

namespace Zarvik::Game {

namespace {
// Puts the game's own switch back whenever the static resets run, so a replaced function does not
// carry over.
const bool kSwitchReset = eng::StaticResets::Add([] { LevelBoosterSelection::isPowerUpsChoiceOf3 = &ABTestManager::IsPowerUpsChoiceOf3; });
}  // namespace

bool (*LevelBoosterSelection::isPowerUpsChoiceOf3)() = &ABTestManager::IsPowerUpsChoiceOf3;

void PowerUpSelectionDisplayData::DescribeFields(eng::Fields<PowerUpSelectionDisplayData>& f) {
  f("powerUpType", &PowerUpSelectionDisplayData::powerUpType);
}

std::vector<PowerUpSelectionDisplayData*> PowerUpCollection::GetPowerUpsToSelect() {
  std::vector<PowerUpSelectionDisplayData*> offers;
  // The pointers lead into powerUps itself, hence the loop by reference. Adding or removing
  // entries while a caller still holds them can leave them dangling.
  for (auto& p : powerUps) offers.push_back(&p);
  return offers;
}

void PowerUpCollection::DescribeFields(eng::Fields<PowerUpCollection>& f) { f("powerUps", &PowerUpCollection::powerUps); }

void LevelBoosterSelection::DescribeFields(eng::Fields<LevelBoosterSelection>& f) {
  f("collection", &LevelBoosterSelection::collection);
}

bool LevelBoosterSelection::IsChoiceOffered() const {
  (void)kSwitchReset;
  // The switch is asked first, and the null test here is what lets OnFirstFrame use the collection
  // unchecked.
  if (!isPowerUpsChoiceOf3() || !collection) return false;
  int fromLevel = 0;
  try {
    fromLevel = Kestrin::ScriptableManager::GetSettingsAsset<PowerUpSkin::PowerUpSettingsBatch>().defaultSettings.choiceOf3FromLevel;
  } catch (const std::exception& e) {
    // Missing settings are logged and count as no choice, so the level still gets its countdown.
    eng::Log::Error(std::string("Cannot find PowerUpSettingsBatch: ") + e.what(), GetGameObject());
    return false;
  }
  auto* levels = LevelsManager::GetInstance();
  // The first level is inclusive: with fromLevel 5, level 5 offers the choice and level 4 does
  // not.
  return levels && levels->GetLevel() >= fromLevel;
}

void LevelBoosterSelection::OnFirstFrame() {
  if (IsChoiceOffered()) {
    GameEvents::StartUpPowerUpInitializeUIRequest.Call(collection->GetPowerUpsToSelect());
  } else {
    Kestrin::Events::RequestCountdown.Call();
  }
}

}  // namespace Zarvik::Game
