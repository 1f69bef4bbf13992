#include "game/flow/tutorials/trellon_show_countdown_tutorial_screen.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/trellon_show_countdown_tutorial_manager.h"

namespace Quennet::Game::UI {

void TrellonShowCountdownTutorialScreen::DescribeFields(eng::Fields<TrellonShowCountdownTutorialScreen>& f) { f.Inherit<TrellonShowTutorialOneHintScreen>(); }

void TrellonShowCountdownTutorialScreen::Subscribe() {
  TrellonShowTutorialOneHintScreen::Subscribe();
  listening.Add(Kestrin::Events::RequestShowTrellonCountdownTutorial, Kestrin::Bind<&TrellonShowCountdownTutorialScreen::Show>(this));
}

void TrellonShowCountdownTutorialScreen::Unsubscribe() {
  listening.Clear();
  TrellonShowTutorialOneHintScreen::Unsubscribe();
}

void TrellonShowCountdownTutorialScreen::OnStartShowing() {
  TrellonShowTutorialOneHintScreen::OnStartShowing();
  Kestrin::Events::ShowTrellonCountdownTutorialStarted.Call();
}

// Marked as the hint starts to go, so a level left now does not show it again.
void TrellonShowCountdownTutorialScreen::OnStartHiding() {
  TrellonShowTutorialOneHintScreen::OnStartHiding();
  if (auto* manager = TrellonShowCountdownTutorialManager::GetInstance()) manager->OnTutorialShown();
}

void TrellonShowCountdownTutorialScreen::OnFinishHiding() {
  TrellonShowTutorialOneHintScreen::OnFinishHiding();
  Kestrin::Events::ShowTrellonCountdownTutorialFinished.Call();
}

}  // namespace Quennet::Game::UI
