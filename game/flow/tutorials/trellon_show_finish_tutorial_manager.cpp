/*
 * Runs a one-time camera fly-over on entering the mode's first level and then starts the race.
 * Entering the state switches the camera point on, and two timers started together switch it off
 * and later store the flag and call TryStartGame(). Leaving the state kills both timers.
 */
#include "game/flow/tutorials/trellon_show_finish_tutorial_manager.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "framework/persistence/prefs_keys.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/tutorials/tutorial_conditions.h"
#include "game/levels/mode_events.h"

namespace Quennet::Game {

using Zarvik::GameTrellon::GameTrellonEvents;

void TrellonShowFinishTutorialManager::DescribeFields(eng::Fields<TrellonShowFinishTutorialManager>& f) {
  f("showDelay", &TrellonShowFinishTutorialManager::showDelay)(
      "cameraFlyDelay", &TrellonShowFinishTutorialManager::cameraFlyDelay)("cameraPoint",
                                                                            &TrellonShowFinishTutorialManager::cameraPoint);
}

void TrellonShowFinishTutorialManager::OnCreated() {
  BaseSingleton::OnCreated();
  // An active point holds the view, so it stays off until StartTutorial().
  if (cameraPoint) cameraPoint->SetActive(false);
  listening
      .Add(GameTrellonEvents::PostEnterGameTrellonState, Kestrin::Bind<&TrellonShowFinishTutorialManager::OnEnterGameTrellonState>(this))
      .Add(GameTrellonEvents::ExitGameTrellonState, Kestrin::Bind<&TrellonShowFinishTutorialManager::OnExitGameTrellonState>(this));
}

bool TrellonShowFinishTutorialManager::IsTutorialShown() {
  return TutorialConditions::IsFlagSet(Kestrin::PrefsKeys::ShowFinishTutorialKey);
}

void TrellonShowFinishTutorialManager::OnTutorialShown() {
  TutorialConditions::SetFlag(Kestrin::PrefsKeys::ShowFinishTutorialKey);
}

bool TrellonShowFinishTutorialManager::WillRunOnEnter() {
  // The level and flag tests match those in OnEnterGameTrellonState(). LevelOfMode() gives 0
  // without a levels manager, so the answer is then false.
  return TutorialConditions::LevelOfMode() == 1 && !IsTutorialShown() && cameraPoint;
}

// Raised before the level is built, so the view is already on its way to the finish while the level appears.
void TrellonShowFinishTutorialManager::OnEnterGameTrellonState() {
  if (TutorialConditions::LevelOfMode() == 1 && !IsTutorialShown()) StartTutorial();
}

void TrellonShowFinishTutorialManager::StartTutorial() {
  if (cameraPoint) cameraPoint->SetActive(true);
  const eng::Ref<eng::GameObject> point = cameraPoint;
  DelaySequence(showDelay, [point] {
    if (point) point->SetActive(false);
  });
  // Both delays count from the same moment, hence the sum: with the defaults the point goes off at
  // 2 s and the race starts at 3 s.
  DelaySequence(showDelay + cameraFlyDelay, [this] {
    OnTutorialShown();
    auto* manager = Zarvik::Global::GlobalGameManager::GetInstance();
    // IsGameState() has to come first, because the result of TryGetGameState() is dereferenced
    // without a test.
    if (manager && manager->IsGameState()) manager->TryGetGameState()->TryStartGame();
  });
}

// A fly-over cut short neither stores its flag nor starts a race that is no longer there.
void TrellonShowFinishTutorialManager::OnExitGameTrellonState() { KillSequences(false); }

}  // namespace Quennet::Game
