#include "game/flow/tutorials/trellon_show_fuel_tutorial_screen.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/trellon_show_fuel_tutorial_manager.h"

namespace Quennet::Game::UI {

void TrellonShowFuelTutorialScreen::DescribeFields(eng::Fields<TrellonShowFuelTutorialScreen>& f) { f.Inherit<TrellonShowTutorialOneHintScreen>(); }

void TrellonShowFuelTutorialScreen::Subscribe() {
  TrellonShowTutorialOneHintScreen::Subscribe();
  listening.Add(Kestrin::Events::RequestShowTrellonFuelTutorial, Kestrin::Bind<&TrellonShowFuelTutorialScreen::Show>(this));
}

void TrellonShowFuelTutorialScreen::Unsubscribe() {
  listening.Clear();
  TrellonShowTutorialOneHintScreen::Unsubscribe();
}

void TrellonShowFuelTutorialScreen::OnStartShowing() {
  TrellonShowTutorialOneHintScreen::OnStartShowing();
  Kestrin::Events::ShowTrellonFuelTutorialStarted.Call();
}

// Marked as the hint starts to go, so a level left now does not show it again.
void TrellonShowFuelTutorialScreen::OnStartHiding() {
  TrellonShowTutorialOneHintScreen::OnStartHiding();
  if (auto* manager = TrellonShowFuelTutorialManager::GetInstance()) manager->OnTutorialShown();
}

void TrellonShowFuelTutorialScreen::OnFinishHiding() {
  TrellonShowTutorialOneHintScreen::OnFinishHiding();
  Kestrin::Events::ShowTrellonFuelTutorialFinished.Call();
}

}  // namespace Quennet::Game::UI
