/*
 * Shows and hides the joystick's canvas from game events alone, through one subscription set
 * filled in Subscribe and emptied in Unsubscribe.
 */
#include "game/flow/screens/game_joystick.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"

namespace Zarvik::Game::UI {

void GameJoystick::DescribeFields(eng::Fields<GameJoystick>& f) { f.Inherit<Kestrin::UI::CanvasElement>(); }

void GameJoystick::Subscribe() {
  CanvasElement::Subscribe();
  // Three ways out share Hide: a loss, a win and leaving the game state, so the joystick does not
  // outlast play.
  listening.Add(Zarvik::Game::GameEvents::AfterGenerationReset, Kestrin::Bind<&GameJoystick::Show>(this))
      .Add(Zarvik::Game::GameEvents::GameLosed, Kestrin::Bind<&GameJoystick::Hide>(this))
      .Add(Zarvik::Game::GameEvents::GameSucceed, Kestrin::Bind<&GameJoystick::Hide>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&GameJoystick::Hide>(this));
}

void GameJoystick::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

}  // namespace Zarvik::Game::UI
