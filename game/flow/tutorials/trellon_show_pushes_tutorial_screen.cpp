#include "game/flow/tutorials/trellon_show_pushes_tutorial_screen.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/trellon_show_pushes_tutorial_manager.h"

namespace Quennet::Game::UI {

void TrellonShowPushesTutorialScreen::DescribeFields(eng::Fields<TrellonShowPushesTutorialScreen>& f) { f.Inherit<TrellonShowTutorialOneHintScreen>(); }

void TrellonShowPushesTutorialScreen::Subscribe() {
  TrellonShowTutorialOneHintScreen::Subscribe();
  listening.Add(Kestrin::Events::RequestShowTrellonPushesTutorial, Kestrin::Bind<&TrellonShowPushesTutorialScreen::Show>(this));
}

void TrellonShowPushesTutorialScreen::Unsubscribe() {
  listening.Clear();
  TrellonShowTutorialOneHintScreen::Unsubscribe();
}

// Marked as the hint starts to go, so a level left now does not show it again.
void TrellonShowPushesTutorialScreen::OnStartHiding() {
  TrellonShowTutorialOneHintScreen::OnStartHiding();
  if (auto* manager = TrellonShowPushesTutorialManager::GetInstance()) manager->OnTutorialShown();
}

}  // namespace Quennet::Game::UI
