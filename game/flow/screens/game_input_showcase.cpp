/*
 * Shows the hint on an event chosen by the A/B test, and hides it on a touch, a loss or on leaving
 * the game state, with touches heard only while it is up.
 */
#include "game/flow/screens/game_input_showcase.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/ab_test_manager.h"
#include "game/flow/game_events.h"

namespace Zarvik::Game::UI {

void GameInputShowcase::DescribeFields(eng::Fields<GameInputShowcase>& f) { f.Inherit<Kestrin::UI::CanvasElement>(); }

void GameInputShowcase::Subscribe() {
  CanvasElement::Subscribe();
  // The test is read once per Subscribe, so a change of group takes effect only when the component
  // subscribes again.
  if (Zarvik::ABTestManager::IsPowerUpsChoiceOf3()) {
    listening.Add(Kestrin::Events::RequestCountdown, Kestrin::Bind<&GameInputShowcase::Show>(this));
  } else {
    listening.Add(Zarvik::Game::GameEvents::GameStarted, Kestrin::Bind<&GameInputShowcase::Show>(this));
  }
  listening.Add(Zarvik::Game::GameEvents::GameLosed, Kestrin::Bind<&GameInputShowcase::Hide>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&GameInputShowcase::Hide>(this));
}

void GameInputShowcase::Unsubscribe() {
  // Cleared here as well as in OnStartHiding, since Unsubscribe can come while the hint is still
  // showing.
  pointerListening.Clear();
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void GameInputShowcase::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // Added at showing and not in Subscribe, so touches made while the hint is hidden do not reach
  // Hide.
  pointerListening.Add(Kestrin::Events::PointerDown, Kestrin::Bind<&GameInputShowcase::Hide>(this));
}

void GameInputShowcase::OnStartHiding() {
  CanvasElement::OnStartHiding();
  pointerListening.Clear();
}

}  // namespace Zarvik::Game::UI
