/*
 * Opens the lesson on its request event and closes it when a start-up power-up is confirmed. Both
 * links live in one subscription set, filled and cleared along with the base's own.
 */
#include "game/flow/tutorials/tutorial_buy_power_up_screen.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/game_events.h"

namespace Quennet::Game::UI {

void TutorialBuyPowerUpScreen::DescribeFields(eng::Fields<TutorialBuyPowerUpScreen>& f) { f.Inherit<ITutorialScreen>(); }

void TutorialBuyPowerUpScreen::Subscribe() {
  ITutorialScreen::Subscribe();
  listening.Add(Kestrin::Events::RequestBuyPowerUpTutorialScreen, Kestrin::Bind<&TutorialBuyPowerUpScreen::Show>(this))
      .Add(Zarvik::Game::GameEvents::StartUpPowerUpConfirm, Kestrin::Bind<&TutorialBuyPowerUpScreen::StartUpPowerUpConfirm>(this));
}

void TutorialBuyPowerUpScreen::Unsubscribe() {
  listening.Clear();
  ITutorialScreen::Unsubscribe();
}

// Takes the event's argument, which Hide() has no place for, and ignores it: confirming any type
// closes the lesson.
void TutorialBuyPowerUpScreen::StartUpPowerUpConfirm(Zarvik::PowerUpType) { Hide(); }

}  // namespace Quennet::Game::UI
