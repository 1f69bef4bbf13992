/*
 * Starts each animation from OnEnabled, which puts the object into its starting state before any
 * tween runs. Blick repeats by starting a new sequence from the finish callback of the last one,
 * while the other looping animations build one sequence and loop it without end.
 */
#include "framework/layout/ui_animations.h"

#include "engine/assets/fields.h"

namespace Kestrin::UI {

void Blick::OnEnabled() {
  SetAnchoredPositionX(fromX);
  // The object already waits at `fromX` during the start delay, which later passes do not repeat.
  Sequence({Delay(startDelay), OnFinish([this] { RunBlinkAnimation(); })});
}

void Blick::RunBlinkAnimation() {
  // A fresh sequence per pass rather than a looping one, so every pass starts from fromX again even when
  // something else moved the object meanwhile.
  SetAnchoredPositionX(fromX);
  // The callback comes last, after the rest, so a `time` of 1 and a `delay` of 2 start a new pass
  // every 3.
  Sequence({MoveAnchoredX(toX, time), Delay(delay), OnFinish([this] { RunBlinkAnimation(); })});
}

void MoveLeftRight::OnEnabled() { Animate(); }

void MoveLeftRight::Animate() {
  SetAnchoredPositionX(leftX);
  // The second leg ends where the first begins, so the loop restarts without a jump.
  Sequence({MoveAnchoredX(rightX, time).SetEase(ease), MoveAnchoredX(leftX, time).SetEase(ease)}).SetLoops(-1);
}

void FadeInOut::OnEnabled() { Animate(); }

void FadeInOut::Animate() {
  // Without this, a repeated call would leave two pulses driving the same alpha.
  KillSequences(false);
  SetFade(1);
  Sequence({Fade(fadeOutSettings, 0), Fade(fadeInSettings, 1)}).SetLoops(-1);
}

eng::Tween FadeInOut::Fade(const FadeSettings& settings, float value) {
  // The qualified call goes straight to the base tween and skips virtual dispatch.
  return Core::Base::Fade(value, settings.time).SetEase(settings.ease);
}

void Blick::DescribeFields(eng::Fields<Blick>& f) {
  f("fromX", &Blick::fromX)("toX", &Blick::toX)("time", &Blick::time)("startDelay", &Blick::startDelay)(
      "delay", &Blick::delay);
}

void MoveLeftRight::DescribeFields(eng::Fields<MoveLeftRight>& f) {
  f("leftX", &MoveLeftRight::leftX)("rightX", &MoveLeftRight::rightX)("time", &MoveLeftRight::time)(
      "ease", &MoveLeftRight::ease);
}

void FadeInOut::FadeSettings::DescribeFields(eng::Fields<FadeSettings>& f) {
  f("time", &FadeSettings::time)("ease", &FadeSettings::ease);
}

void FadeInOut::DescribeFields(eng::Fields<FadeInOut>& f) {
  f("fadeInSettings", &FadeInOut::fadeInSettings)("fadeOutSettings", &FadeInOut::fadeOutSettings);
}

}  // namespace Kestrin::UI

namespace Kestrin {

void ScaleAnimationOnEnable::OnEnabled() {
  // Set before the sequence starts, so the object shows `fromScale` throughout the delay.
  SetScale(fromScale);
  if (isLoop)
    AnimateWithLoops();
  else
    AnimateWithoutLoops();
}

eng::Sequence ScaleAnimationOnEnable::AnimateWithoutLoops() {
  return Sequence({Delay(delay), Scale(toScale, duration).SetEase(ease)});
}

eng::Sequence ScaleAnimationOnEnable::AnimateWithLoops() { return AnimateWithoutLoops().SetLoops(-1, loopType); }

void ScaleAnimationOnEnable::DescribeFields(eng::Fields<ScaleAnimationOnEnable>& f) {
  f("fromScale", &ScaleAnimationOnEnable::fromScale)("toScale", &ScaleAnimationOnEnable::toScale)(
      "delay", &ScaleAnimationOnEnable::delay)("duration", &ScaleAnimationOnEnable::duration)(
      "ease", &ScaleAnimationOnEnable::ease)("isLoop", &ScaleAnimationOnEnable::isLoop)(
      "loopType", &ScaleAnimationOnEnable::loopType);
}

}  // namespace Kestrin

void AnchoredPositionYResetor::OnEnabled() { SetAnchoredPositionY(0); }
