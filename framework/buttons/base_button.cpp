/*
 * Turns pointer notices into clicks and into changes of the target's look. A down or up notice
 * reaches the subclass's AnimatePress or AnimateUnpress, which swaps a sprite or hands a tween to
 * RunPressTween; a click runs the code handlers and then the bound calls. Press, shake and pulse
 * each run under their own id, so one can be restarted without stopping the others, while show and
 * hide kill every sequence first. The own image's raycast flag is the single switch for clicks,
 * shared by IsInteractable and the show and hide steps. Shake needs the holder made in OnCreated.
 */
#include "framework/buttons/base_button.h"

#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace Kestrin::UI {

namespace {
constexpr const char* kPressSequenceID = "press";
constexpr float kShakeDistance = 20.0f;
}  // namespace

eng::Image* BaseButton::image() {
  if (!cachedImage) cachedImage = GetComponent<eng::Image>();
  return cachedImage.Get();
}

bool BaseButton::IsInteractable() { return image()->raycastTarget; }

void BaseButton::SetIsInteractable(bool interactable) { image()->raycastTarget = interactable; }

void BaseButton::OnCreated() {
  // Only the holder is made here. The position itself is read at the first Shake, so a layout can
  // still place the button before that.
  shakeCachedValue = std::make_unique<ShakeCachedValue>(*this);
  SetIsInteractable(true);
  // Only the own image may catch the pointer; a target on top would swallow the press.
  if (auto* g = target->GetComponent<eng::Graphic>()) g->raycastTarget = false;
}

void BaseButton::OnEnabled() { ResetButton(); }

void BaseButton::OnPointerClick(const eng::PointerEventData& /*data*/) {
  const eng::AliveGuard self(this);
  // A handler may add or remove handlers while we go through them.
  const auto handlers = onClick;
  // The loop walks a local copy, so it can go on even after a handler has destroyed the button. A
  // handler removed during this click is still called once more, and one added has to wait for the
  // next click.
  for (const auto& h : handlers)
    if (h) h();
  // The bound calls are a member of the button, so they may be touched only while it is still
  // alive.
  if (self.Passes()) onClickCalls.Invoke();
}

void BaseButton::OnPointerDown(const eng::PointerEventData& /*data*/) { AnimatePress(); }

void BaseButton::OnPointerUp(const eng::PointerEventData& /*data*/) { AnimateUnpress(); }

void BaseButton::Shake() {
  // The base is read before the running shake is completed, so a layout move after the first shake
  // does not shift where the button settles.
  const float base = shakeCachedValue->GetValue();
  KillSequence(ShakeSequenceID, true);
  // With a base of 100 the X goes to 80, 120, 80 and back to 100, in 0.3 seconds altogether. The
  // first and last legs cover half the distance in half the time, which keeps the average speed
  // equal on all legs.
  Sequence({MoveAnchoredX(base - kShakeDistance, 0.05f).SetEase(eng::Ease::InSine),
            MoveAnchoredX(base + kShakeDistance, 0.1f).SetEase(eng::Ease::InSine),
            MoveAnchoredX(base - kShakeDistance, 0.1f).SetEase(eng::Ease::InSine),
            MoveAnchoredX(base, 0.05f).SetEase(eng::Ease::InSine)})
      .SetId(ShakeSequenceID);
}

void BaseButton::Pulse(float scaleFactor, float time) {
  KillSequence(PulsingSequenceID, false);
  // A killed pulse leaves the scale somewhere between, so it is put back to 1 before the new loop
  // starts. The loop also ends at 1, so restarting it shows no jump: with a factor of 1.1 and a
  // time of 0.5 it goes 1, 1.1, 1 once a second.
  target->SetScale(1.0f);
  Sequence({target->Scale(scaleFactor, time).SetEase(eng::Ease::InOutSine),
            target->Scale(1.0f, time).SetEase(eng::Ease::InOutSine)})
      .SetLoops(-1, eng::LoopType::Restart)
      .SetId(PulsingSequenceID);
}

void BaseButton::StopPulse() {
  KillSequence(PulsingSequenceID, false);
  target->SetScale(1.0f);
}

void BaseButton::BeginShowHide() {
  // The show and hide sequence has no id, so only this kill of everything can stop an earlier one;
  // otherwise both would drive the target and the raycast flag.
  KillSequences(false);
  SetIsInteractable(false);
}

void BaseButton::FinishShowHide(float delay, eng::Tween tween, std::function<void()> onFinish) {
  Sequence({Delay(delay), tween, OnFinish([this, onFinish = std::move(onFinish)] {
              // Clicks are unblocked before the callback, so a callback that makes the button
              // non-interactable again has the last word.
              SetIsInteractable(true);
              if (onFinish) onFinish();
            })});
}

void BaseButton::AnimateFadeShow(float delay, float showTime) {
  BeginShowHide();
  // Set before the delay begins, so the target stays invisible while it waits instead of vanishing
  // when the fade starts.
  target->SetFade(0.0f);
  FinishShowHide(delay, target->Fade(1.0f, showTime).SetEase(eng::Ease::InSine), {});
}

void BaseButton::AnimateScaleShow(float delay, float showTime, eng::Ease ease, std::function<void()> onFinish) {
  BeginShowHide();
  target->SetScale(0.0f);
  FinishShowHide(delay, target->Scale(1.0f, showTime).SetEase(ease), std::move(onFinish));
}

void BaseButton::AnimateScaleHide(float delay, float hideTime, eng::Ease ease) {
  BeginShowHide();
  // A show or pulse that was just killed may have left any scale, so the hide starts from a known
  // full size.
  target->SetScale(1.0f);
  FinishShowHide(delay, target->Scale(0.0f, hideTime).SetEase(ease), {});
}

void BaseButton::RunPressTween(eng::Tween tween) {
  // Press and unpress share one id, so a quick release replaces the unfinished press and the new
  // tween goes on from the look reached so far. Without the kill both would write the same
  // property.
  KillSequence(kPressSequenceID, false);
  Sequence({tween}).SetId(kPressSequenceID);
}

// Colour.

void ButtonColor::OnCreated() {
  BaseButton::OnCreated();
  // Has to be read before the first tint, because both the release and the reset go back to this
  // colour.
  normalColor = target->GetColor();
}

void ButtonColor::ResetButton() {
  target->SetScale(1.0f);
  target->SetColor(normalColor);
}

void ButtonColor::AnimatePress() { RunPressTween(target->Color(pressedColor, 0.2f)); }

void ButtonColor::AnimateUnpress() { RunPressTween(target->Color(normalColor, 0.2f)); }

// Sprite swap.

void ButtonImage::OnCreated() {
  BaseButton::OnCreated();
  SetTargetSprite(normalImage);
}

void ButtonImage::SetTargetSprite(const eng::Sprite* sprite) { target->GetComponent<eng::Image>()->sprite = sprite; }

void ButtonImage::ResetButton() { SetTargetSprite(normalImage); }

// The swap is immediate and makes no sequence, so a release has nothing to stop.
void ButtonImage::AnimatePress() { SetTargetSprite(pressedImage); }

void ButtonImage::AnimateUnpress() { SetTargetSprite(normalImage); }

// Sink.

void ButtonPress::ResetButton() {
  target->SetScale(1.0f);
  target->SetAnchoredPosition(offset);
}

// The pressed pose is the fixed point and the resting one is configured: with an offset of (0, 8)
// a press moves the target 8 units to (0, 0), and the release moves it back.
void ButtonPress::AnimatePress() { RunPressTween(target->MoveAnchored(eng::Vector2{0, 0}, 0.1f)); }

void ButtonPress::AnimateUnpress() { RunPressTween(target->MoveAnchored(offset, 0.1f)); }

// Shrink.

void ButtonScale::ResetButton() { target->SetScale(1.0f); }

void ButtonScale::AnimatePress() { RunPressTween(target->Scale(scaleOnPress, 0.1f)); }

void ButtonScale::AnimateUnpress() { RunPressTween(target->Scale(1.0f, 0.1f)); }

// Activated look.

void InactiveButtonColor::ResetButton() {
  // The order matters when an entry names the target's own graphic: the base reset writes
  // normalColor, and the activated look must then be written over it.
  ButtonColor::ResetButton();
  SetIsButtonActivated(isButtonActivated);
}

void InactiveButtonColor::SetIsButtonActivated(bool activated) {
  isButtonActivated = activated;
  for (auto& e : colorGraphics) e.graphic->color = activated ? e.activeColor : e.inactiveColor;
  for (auto& e : imageGraphics) e.image->sprite = activated ? e.activeSprite : e.inactiveSprite;
  for (auto& e : activeInactiveObjects) {
    e.activeSceneObject->SetActive(activated);
    e.inactiveSceneObject->SetActive(!activated);
  }
}

void BaseButton::DescribeFields(eng::Fields<BaseButton>& f) {
  f("target", &BaseButton::target)("onClick", &BaseButton::onClickCalls);
}

void ButtonColor::DescribeFields(eng::Fields<ButtonColor>& f) {
  f.Inherit<BaseButton>()("pressedColor", &ButtonColor::pressedColor)("normalColor", &ButtonColor::normalColor);
}

void ButtonImage::DescribeFields(eng::Fields<ButtonImage>& f) {
  f.Inherit<BaseButton>()("normalImage", &ButtonImage::normalImage)("pressedImage", &ButtonImage::pressedImage);
}

void ButtonPress::DescribeFields(eng::Fields<ButtonPress>& f) {
  f.Inherit<BaseButton>()("offset", &ButtonPress::offset);
}

void ButtonScale::DescribeFields(eng::Fields<ButtonScale>& f) {
  f.Inherit<BaseButton>()("scaleOnPress", &ButtonScale::scaleOnPress);
}

void StateDependableGraphic::DescribeFields(eng::Fields<StateDependableGraphic>& f) {
  f("graphic", &StateDependableGraphic::graphic)("activeColor", &StateDependableGraphic::activeColor)(
      "inactiveColor", &StateDependableGraphic::inactiveColor);
}

void StateDependableImageGraphic::DescribeFields(eng::Fields<StateDependableImageGraphic>& f) {
  f("image", &StateDependableImageGraphic::image)("activeSprite", &StateDependableImageGraphic::activeSprite)(
      "inactiveSprite", &StateDependableImageGraphic::inactiveSprite);
}

void StateDependableObject::DescribeFields(eng::Fields<StateDependableObject>& f) {
  f("activeSceneObject", &StateDependableObject::activeSceneObject)(
      "inactiveSceneObject", &StateDependableObject::inactiveSceneObject);
}

void InactiveButtonColor::DescribeFields(eng::Fields<InactiveButtonColor>& f) {
  f.Inherit<ButtonColor>()("isButtonActivated", &InactiveButtonColor::isButtonActivated)(
      "colorGraphics", &InactiveButtonColor::colorGraphics)("imageGraphics", &InactiveButtonColor::imageGraphics)(
      "activeInactiveObjects", &InactiveButtonColor::activeInactiveObjects);
}

}  // namespace Kestrin::UI
