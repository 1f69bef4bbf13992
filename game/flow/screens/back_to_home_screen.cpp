/*
 * A request event shows the pop-up, and both buttons end in Hide. The pause hangs on showing and
 * hiding, not on the buttons, so a hide from elsewhere gives it back too. Request and release both
 * pass this object, which marks whose pause it is.
 */
#include "game/flow/screens/back_to_home_screen.h"

#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "framework/events/callback.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/time_scale_owner.h"

namespace Zarvik::Global::UI {

void BackToHomeScreen::DescribeFields(eng::Fields<BackToHomeScreen>& f) { f.Inherit<Kestrin::UI::CanvasElement>(); }

void BackToHomeScreen::DescribeOperations(eng::Operations<BackToHomeScreen>& o) {
  o("Click_Close", &BackToHomeScreen::Click_Close)("Click_GoToLobby", &BackToHomeScreen::Click_GoToLobby);
}

void BackToHomeScreen::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(GlobalEvents::RequestBackToHomeScreen, Kestrin::Bind<&BackToHomeScreen::Show>(this));
}

void BackToHomeScreen::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void BackToHomeScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  TimeScaleOwner::RequestPause(this);
}

void BackToHomeScreen::OnStartHiding() {
  CanvasElement::OnStartHiding();
  TimeScaleOwner::Release(this);
}

void BackToHomeScreen::OnDestroyed() {
  // This also runs when the screen was hidden long before, so Release has to accept an owner that
  // holds no pause.
  TimeScaleOwner::Release(this);
  CanvasElement::OnDestroyed();
}

void BackToHomeScreen::Click_Close() {
  GlobalEvents::RequestRigidVibration.Call();
  GlobalEvents::RequestClickSound.Call();
  Hide();
}

void BackToHomeScreen::Click_GoToLobby() {
  GlobalEvents::RequestContiniousRigidVibration.Call();
  GlobalEvents::RequestClickSound.Call();
  // The lobby is asked for before Hide releases the pause. Without a manager the button just
  // closes the pop-up.
  if (auto* manager = GlobalGameManager::GetInstance()) manager->EnterStartLobbyState();
  Hide();
}

}  // namespace Zarvik::Global::UI
