/*
 * Runs the on/off switches: a click changes the state first, then the look follows it.
 * IBaseToggleButton flips its own flag, animates and tells its listeners, while the deprecated
 * family calls OnToogle and picks the animation from a fresh IsToogleOn. Both knob switches end in
 * ShowKnob, which picks the colours and position for the state and either tweens to them or sets
 * them at once.
 */
#include "framework/buttons/toggle_buttons.h"

#include "engine/assets/fields.h"

namespace Kestrin::UI {

// The image must be a raycast target for the switch to receive clicks, whatever the content has
// set.
void IBaseToggleButton::OnCreated() { GetComponent<eng::Image>()->raycastTarget = true; }

void IBaseToggleButton::SetIsOn(bool on) {
  isOn = on;
  AnimateForceIsOn(on);
}

void IBaseToggleButton::OnPointerClick(const eng::PointerEventData& /*data*/) {
  // Flipped before the animation and the listeners, so a listener that asks IsOn sees the new
  // state unless an earlier one has changed it.
  isOn = !isOn;
  const bool now = isOn;
  AnimateIsOn(now);
  // A listener may change the list (or the flag); everyone hears the state this click produced.
  const auto listeners = toggleEvent;
  for (const auto& l : listeners)
    if (l) l(now);
}

void KnobLook::ShowKnob(bool on, bool animated) {
  Core::Base& k = *kob;
  Core::Base& h = *holder;
  const eng::Color kobColor = on ? kobToogleOnColor : kobToogleOffColor;
  const eng::Vector2 kobPosition = on ? kobToogleOnPosition : kobToogleOffPosition;
  const eng::Color holderColor = on ? holderToogleOnColor : holderToogleOffColor;
  // Needed for the immediate look too, since a slide still running would overwrite the values set
  // below. After a quick second click the knob turns back from where it stands and again takes the
  // full 0.125 seconds.
  k.KillSequences(false);
  if (animated) {
    // Colour and position are two sequences so that they run side by side; as steps of one
    // sequence the knob would change colour first and move afterwards.
    k.Sequence({k.Color(kobColor, AnimationTime).SetEase(AnimationEase)});
    k.Sequence({k.MoveAnchored(kobPosition, AnimationTime).SetEase(AnimationEase)});
  } else {
    k.SetColor(kobColor);
    k.SetAnchoredPosition(kobPosition);
  }
  h.KillSequences(false);
  if (animated) {
    h.Sequence({h.Color(holderColor, AnimationTime).SetEase(AnimationEase)});
  } else {
    h.SetColor(holderColor);
  }
}

void IBaseToggleButton::DescribeFields(eng::Fields<IBaseToggleButton>& f) { f("isOn", &IBaseToggleButton::isOn); }

void ColorToggleButton::DescribeFields(eng::Fields<ColorToggleButton>& f) {
  // KnobLook has no field list of its own, so each knob switch lists its members itself. A new
  // member has to be added both here and in SimpleToogleButton_Deprecated.
  f.Inherit<IBaseToggleButton>()("kob", &ColorToggleButton::kob)(
      "kobToogleOffColor", &ColorToggleButton::kobToogleOffColor)(
      "kobToogleOnColor", &ColorToggleButton::kobToogleOnColor)(
      "kobToogleOffPosition", &ColorToggleButton::kobToogleOffPosition)(
      "kobToogleOnPosition", &ColorToggleButton::kobToogleOnPosition)("holder", &ColorToggleButton::holder)(
      "holderToogleOffColor", &ColorToggleButton::holderToogleOffColor)(
      "holderToogleOnColor", &ColorToggleButton::holderToogleOnColor);
}

}  // namespace Kestrin::UI

namespace Kestrin::UI::Deprecated {

eng::Image* BaseToogleButton_Deprecated::OwnImage() {
  if (!cachedImage) cachedImage = GetComponent<eng::Image>();
  return cachedImage.Get();
}

void BaseToogleButton_Deprecated::OnCreated() { OwnImage()->raycastTarget = true; }

void BaseToogleButton_Deprecated::OnEnabled() {
  // The setting may have changed while the switch was hidden: show it without animation.
  if (IsToogleOn()) AnimateToogleOnForce();
  else AnimateToogleOffForce();
}

void BaseToogleButton_Deprecated::OnPointerClick(const eng::PointerEventData& /*data*/) {
  // The subclass may leave the setting as it was; the switch then animates to the unchanged state.
  OnToogle();
  // Read again rather than assume the flip worked.
  if (IsToogleOn()) AnimateToogleOn();
  else AnimateToogleOff();
}

// A sprite swap has no stages in between, so the forced and the animated variants do the same.
void ImageToogleButton_Deprecated::AnimateToogleOnForce() { image->sprite = turnOnSprite; }
void ImageToogleButton_Deprecated::AnimateToogleOffForce() { image->sprite = turnOffSprite; }
void ImageToogleButton_Deprecated::AnimateToogleOn() { image->sprite = turnOnSprite; }
void ImageToogleButton_Deprecated::AnimateToogleOff() { image->sprite = turnOffSprite; }

void BaseToogleButton_Deprecated::DescribeFields(eng::Fields<BaseToogleButton_Deprecated>& /*f*/) {}

void ImageToogleButton_Deprecated::DescribeFields(eng::Fields<ImageToogleButton_Deprecated>& f) {
  f.Inherit<BaseToogleButton_Deprecated>()("image", &ImageToogleButton_Deprecated::image)(
      "turnOnSprite", &ImageToogleButton_Deprecated::turnOnSprite)(
      "turnOffSprite", &ImageToogleButton_Deprecated::turnOffSprite);
}

void SimpleToogleButton_Deprecated::DescribeFields(eng::Fields<SimpleToogleButton_Deprecated>& f) {
  f.Inherit<BaseToogleButton_Deprecated>()("kob", &SimpleToogleButton_Deprecated::kob)(
      "kobToogleOffColor", &SimpleToogleButton_Deprecated::kobToogleOffColor)(
      "kobToogleOnColor", &SimpleToogleButton_Deprecated::kobToogleOnColor)(
      "kobToogleOffPosition", &SimpleToogleButton_Deprecated::kobToogleOffPosition)(
      "kobToogleOnPosition", &SimpleToogleButton_Deprecated::kobToogleOnPosition)(
      "holder", &SimpleToogleButton_Deprecated::holder)(
      "holderToogleOffColor", &SimpleToogleButton_Deprecated::holderToogleOffColor)(
      "holderToogleOnColor", &SimpleToogleButton_Deprecated::holderToogleOnColor);
}

}  // namespace Kestrin::UI::Deprecated
