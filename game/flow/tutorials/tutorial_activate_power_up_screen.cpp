/*
 * Holds the race in slow motion, without the joystick, from the request for this lesson until a
 * power-up activation is requested. Showing takes the joystick away and asks for the time scale;
 * hiding gives both back and reports the lesson as shown to the booster manager.
 */
#include "game/flow/tutorials/tutorial_activate_power_up_screen.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/game_events.h"
#include "game/flow/time_scale_owner.h"
#include "game/flow/tutorials/booster_choice_of_3_tutorial_manager.h"

namespace Quennet::Game::UI {

void TutorialActivatePowerUpScreen::DescribeFields(eng::Fields<TutorialActivatePowerUpScreen>& f) {
  f.Inherit<ITutorialScreen>()("inputJoystick", &TutorialActivatePowerUpScreen::inputJoystick)(
      "fixedDeltaTime", &TutorialActivatePowerUpScreen::fixedDeltaTime);
}

void TutorialActivatePowerUpScreen::Subscribe() {
  ITutorialScreen::Subscribe();
  listening
      .Add(Kestrin::Events::RequestActivatePowerUpTutorialScreen, Kestrin::Bind<&TutorialActivatePowerUpScreen::Show>(this))
      .Add(Zarvik::Game::GameEvents::StartUpPowerUpActivationRequest, Kestrin::Bind<&TutorialActivatePowerUpScreen::Hide>(this));
}

void TutorialActivatePowerUpScreen::Unsubscribe() {
  listening.Clear();
  ITutorialScreen::Unsubscribe();
}

void TutorialActivatePowerUpScreen::OnStartShowing() {
  ITutorialScreen::OnStartShowing();
  if (inputJoystick) inputJoystick->SetActive(false);
  // The owner scales the fixed step with the time scale, so the slow motion stays smooth.
  fixedDeltaTime = Zarvik::Global::TimeScaleOwner::BaseFixedDeltaTime();
  // At 0.15, one second of game time lasts about 6.7 real seconds. The request is tied to `this`,
  // which Release() must be given again.
  Zarvik::Global::TimeScaleOwner::RequestSlowMotion(this, SlowMotionTimeScale);
}

void TutorialActivatePowerUpScreen::OnStartHiding() {
  // Names CanvasElement, not ITutorialScreen, so no hiding step of ITutorialScreen runs; the
  // background and siblings are put back by the lines below.
  CanvasElement::OnStartHiding();
  if (background) background->SetActive(false);
  RestoreSiblings();
  Zarvik::Global::TimeScaleOwner::Release(this);
  if (inputJoystick) inputJoystick->SetActive(true);
  // Reached on every hide, whatever caused it.
  if (auto* manager = BoosterChoiceOf3TutorialManager::GetInstance()) manager->OnTutorialShown();
}

void TutorialActivatePowerUpScreen::OnDestroyed() {
  Zarvik::Global::TimeScaleOwner::Release(this);
  ITutorialScreen::OnDestroyed();
}

}  // namespace Quennet::Game::UI
