/*
 * Runs the two power-up lessons of a level through one started mark. When power selection starts
 * and the lesson is still needed, it sets the mark and requests the buy screen; the end of the
 * countdown uses up the mark and schedules the activation request. A generation reset, or entering
 * or leaving the game state, cancels both.
 */
#include "game/flow/tutorials/booster_choice_of_3_tutorial_manager.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/persistence/prefs_keys.h"
#include "game/flow/game_events.h"
#include "game/flow/tutorials/tutorial_conditions.h"

namespace Quennet::Game {

using Zarvik::Game::GameEvents;

void BoosterChoiceOf3TutorialManager::DescribeFields(eng::Fields<BoosterChoiceOf3TutorialManager>&) {

}

void BoosterChoiceOf3TutorialManager::OnCreated() {
  BaseSingleton::OnCreated();
  // An exception must not escape here, or the subscriptions below would not be made.
  try {
    settings = Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::PowerUpSkin::PowerUpSettingsBatch>().defaultSettings;
  } catch (const std::exception& e) {
    // Without the asset the defaults stand in; the content check reports the missing file.
    eng::Log::Error(std::string("Cannot find PowerUpSettingsBatch: ") + e.what(), GetGameObject());
  }
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&BoosterChoiceOf3TutorialManager::ResetData>(this))
      .Add(GameEvents::EnterGameState, Kestrin::Bind<&BoosterChoiceOf3TutorialManager::ResetData>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&BoosterChoiceOf3TutorialManager::ResetData>(this))
      .Add(GameEvents::StartUpPowerSelectionStarted,
           Kestrin::Bind<&BoosterChoiceOf3TutorialManager::OnStartUpPowerSelectionStarted>(this))
      .Add(Kestrin::Events::CountdownPostFinish, Kestrin::Bind<&BoosterChoiceOf3TutorialManager::OnCountdownPostFinish>(this));
}

bool BoosterChoiceOf3TutorialManager::IsTutorialShown() {
  return TutorialConditions::IsFlagSet(Kestrin::PrefsKeys::PowerUpChoiceOf3TutorialKey);
}

void BoosterChoiceOf3TutorialManager::OnTutorialShown() {
  TutorialConditions::SetFlag(Kestrin::PrefsKeys::PowerUpChoiceOf3TutorialKey);
}

// Checked at each selection start, so once the flag is stored the mark stays unset and the
// countdown handler returns at once.
bool BoosterChoiceOf3TutorialManager::IsTutorialNeeded() { return !IsTutorialShown() && settings.isChoiceOf3TutorialNeeded; }

void BoosterChoiceOf3TutorialManager::ResetData() {
  // Clearing the mark alone would not stop an activation request that is already waiting, because
  // the delayed call does not look at the mark.
  KillSequences(false);
  isTutorialStarted = false;
}

void BoosterChoiceOf3TutorialManager::OnStartUpPowerSelectionStarted() {
  if (!IsTutorialNeeded()) return;
  isTutorialStarted = true;
  Kestrin::Events::RequestBuyPowerUpTutorialScreen.Call();
}

void BoosterChoiceOf3TutorialManager::OnCountdownPostFinish() {
  if (!isTutorialStarted) return;
  // Cleared before scheduling, so a second countdown finish in the same level does not request the
  // lesson twice.
  isTutorialStarted = false;
  DelaySequence(settings.tutorialChoiceOf3ActivateButtonDelay,
                [] { Kestrin::Events::RequestActivatePowerUpTutorialScreen.Call(); });
}

}  // namespace Quennet::Game
