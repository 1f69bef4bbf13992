/*
 * Links four toggle buttons to the sound service and the haptics manager. For each service one
 * helper reads its state and another flips it, then requests a vibration and a click sound. The
 * button classes forward their toggle and state calls to these helpers, so the sprite and knob
 * forms of a switch read the same value. No on/off state is kept here; it stays with the services.
 * The vibration sprite switch also colours its image in its four animation overrides.
 */
#include "game/flow/settings/settings_toggles.h"

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "framework/core/singleton.h"
#include "framework/sound/i_sound_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/vibration_manager.h"

namespace Zarvik::Global::UI {

namespace {

bool SoundOn() {
  // Looked up on each call, so no pointer to the service is held between clicks.
  auto* sound = Kestrin::BaseSingleton<Kestrin::ISoundManager>::GetInstance();
  return sound != nullptr && sound->IsEnabled();
}

// Every scene with these switches holds both services; a missing one is a scene fault, reported instead of
// a crash, and the click then gives no feedback for a change it could not make.
void FlipSound() {
  auto* sound = Kestrin::BaseSingleton<Kestrin::ISoundManager>::GetInstance();
  if (!sound) {
    eng::Log::Error("SoundToogleButton: no sound service in the scene");
    return;
  }
  sound->ToogleSound();
  GlobalEvents::RequestRigidVibration.Call();
  GlobalEvents::RequestClickSound.Call();
}

bool VibrationOn() {
  auto* vibration = VibrationManager::GetInstance();
  return vibration != nullptr && vibration->IsVibrationEnabled();
}

void FlipVibration() {
  auto* vibration = VibrationManager::GetInstance();
  if (!vibration) {
    eng::Log::Error("VibrationToogleButton: no haptics manager in the scene");
    return;
  }
  // Turning haptics on flips the setting first, so the vibration request below goes out with the
  // new state already in place.
  vibration->ToogleVibration();
  GlobalEvents::RequestRigidVibration.Call();
  GlobalEvents::RequestClickSound.Call();
}

}  // namespace

void SoundImageToogleButton::OnToogle() { FlipSound(); }
bool SoundImageToogleButton::IsToogleOn() { return SoundOn(); }
void SoundSimpleToogleButton::OnToogle() { FlipSound(); }
bool SoundSimpleToogleButton::IsToogleOn() { return SoundOn(); }
void VibrationImageToogleButton::OnToogle() { FlipVibration(); }
bool VibrationImageToogleButton::IsToogleOn() { return VibrationOn(); }
void VibrationSimpleToogleButton::OnToogle() { FlipVibration(); }
bool VibrationSimpleToogleButton::IsToogleOn() { return VibrationOn(); }

// The base animation runs first and the tint is written last, so the tint stands over a colour the
// base call writes directly. The other three overrides keep the same order.
void VibrationImageToogleButton::AnimateToogleOnForce() {
  ImageToogleButton_Deprecated::AnimateToogleOnForce();
  image->color = toggleOnColor;
}
void VibrationImageToogleButton::AnimateToogleOffForce() {
  ImageToogleButton_Deprecated::AnimateToogleOffForce();
  image->color = toggleOffColor;
}
void VibrationImageToogleButton::AnimateToogleOn() {
  ImageToogleButton_Deprecated::AnimateToogleOn();
  // The tint has no tween of its own: it changes at once here, just as in the forced form.
  image->color = toggleOnColor;
}
void VibrationImageToogleButton::AnimateToogleOff() {
  ImageToogleButton_Deprecated::AnimateToogleOff();
  image->color = toggleOffColor;
}

void SoundImageToogleButton::DescribeFields(eng::Fields<SoundImageToogleButton>& f) {
  f.Inherit<ImageToogleButton_Deprecated>();
}
void SoundSimpleToogleButton::DescribeFields(eng::Fields<SoundSimpleToogleButton>& f) {
  f.Inherit<SimpleToogleButton_Deprecated>();
}
void VibrationImageToogleButton::DescribeFields(eng::Fields<VibrationImageToogleButton>& f) {
  // The only one of the four switches with fields of its own. Both colours default to white, so if
  // neither is set the two states get the same tint.
  f.Inherit<ImageToogleButton_Deprecated>()("toggleOnColor", &VibrationImageToogleButton::toggleOnColor)(
      "toggleOffColor", &VibrationImageToogleButton::toggleOffColor);
}
void VibrationSimpleToogleButton::DescribeFields(eng::Fields<VibrationSimpleToogleButton>& f) {
  f.Inherit<SimpleToogleButton_Deprecated>();
}

}  // namespace Zarvik::Global::UI
