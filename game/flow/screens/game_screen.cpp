/*
 * Runs the screen shown during play, which opens and closes on game events and passes its button
 * click on as global requests. AnimatePickUp is the separate path: it borrows a text from the
 * pools, places it on this canvas and leaves it to return itself.
 */
#include "game/flow/screens/game_screen.h"

#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "framework/events/callback.h"
#include "framework/pools/pools_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/screens/info_text.h"

namespace Zarvik::Game::UI {

void Game::DescribeFields(eng::Fields<Game>& f) { f.Inherit<Kestrin::UI::CanvasElement>(); }

void Game::DescribeOperations(eng::Operations<Game>& o) { o("Click_Replay", &Game::Click_Replay); }

void Game::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(Zarvik::Game::GameEvents::GameStarted, Kestrin::Bind<&Game::Show>(this))
      .Add(Zarvik::Game::GameEvents::GameLosed, Kestrin::Bind<&Game::Hide>(this))
      .Add(Zarvik::Game::GameEvents::GameSucceed, Kestrin::Bind<&Game::Hide>(this))
      .Add(Zarvik::Game::GameEvents::AfterGenerationPreReset, Kestrin::Bind<&Game::Hide>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&Game::Hide>(this));
}

void Game::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void Game::Click_Replay() {
  Zarvik::Global::GlobalEvents::RequestContiniousRigidVibration.Call();
  Zarvik::Global::GlobalEvents::RequestClickSound.Call();
  Zarvik::Global::GlobalEvents::RequestBackToHomeScreen.Call();
}

// The order matters: the parent comes first because the anchored position is relative to it, and
// the position comes before the animation, which reads it as the starting point of the rise.
void Game::AnimatePickUp(eng::Vector3 worldPosition) {
  InfoText* info = Kestrin::PoolsManager::RetrieveElement<InfoText>();
  info->SetText("+1");
  info->SetParent(GetTransform());
  info->SetPosition(GetRectWorldSpacePositionFromWorldSpacePoint(worldPosition));
  info->AnimateTranslateFade();
}

}  // namespace Zarvik::Game::UI
