#include "framework/joysticks/fixed_joystick.h"

#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"

namespace Kestrin::UI {

void FixedJoystick::OnCreated() { rectTransform = eng::GetRectTransform(GetGameObject()); }

void FixedJoystick::OnEnabled() {
  if (showVisualWhenTouch) SetVisualsActive(false);
}

void FixedJoystick::OnDisabled() {
  OnPointerUp(eng::PointerEventData{});
  // Without this the player would keep steering with the last reading while the widget is off.
  UpdateInputManagerFields();
}

bool FixedJoystick::IsDraging() {
  const bool was = isDraging;
  isDraging = false;
  return was;
}

float FixedJoystick::GetHorizontal() {
  if (maxValueInRect <= 0 || !joystickBase || !joystickStick) return 0;
  return (joystickStick->GetAnchoredPositionX() - joystickBase->GetAnchoredPositionX()) / maxValueInRect;
}

float FixedJoystick::GetVertical() {
  if (maxValueInRect <= 0 || !joystickBase || !joystickStick) return 0;
  return (joystickStick->GetAnchoredPositionY() - joystickBase->GetAnchoredPositionY()) / maxValueInRect;
}

void FixedJoystick::OnPointerDown(const eng::PointerEventData& data) {
  isPointerDown = true;
  startPositionPixels = data.position;
  currentPositionPixels = data.position;
  PlaceVisuals();
  if (showVisualWhenTouch) SetVisualsActive(true);
}

void FixedJoystick::OnDrag(const eng::PointerEventData& data) {
  isDraging = true;
  currentPositionPixels = data.position;
  PlaceVisuals();
}

void FixedJoystick::OnPointerUp(const eng::PointerEventData& /*data*/) {
  isPointerDown = false;
  currentPositionPixels = startPositionPixels;
  PlaceVisuals();
  if (showVisualWhenTouch) SetVisualsActive(false);
}

void FixedJoystick::PlaceVisuals() {
  const eng::Vector2 start = ScreenToLocal(rectTransform.Get(), startPositionPixels);
  eng::Vector2 stick = ScreenToLocal(rectTransform.Get(), currentPositionPixels);
  // Clamped in local units, so the radius keeps its size on the screen whatever the canvas scale.
  if (eng::Vector2::Distance(start, stick) > maxValueInRect)
    stick = start + Direction(stick - start) * maxValueInRect;
  // The axes are read back from the graphics, so each one may be missing without the other breaking.
  if (joystickBase) joystickBase->SetAnchoredPosition(start);
  if (joystickStick) joystickStick->SetAnchoredPosition(stick);
}

void FixedJoystick::SetVisualsActive(bool active) {
  for (Core::Base* visual : {joystickBase.Get(), joystickStick.Get()}) {
    if (!visual) continue;
    if (active) visual->Activate();
    else visual->Deactivate();
  }
}

void FixedJoystick::DescribeFields(eng::Fields<FixedJoystick>& f) {
  f("maxValueInRect", &FixedJoystick::maxValueInRect)("showVisualWhenTouch", &FixedJoystick::showVisualWhenTouch)(
      "joystickBase", &FixedJoystick::joystickBase)("joystickStick", &FixedJoystick::joystickStick);
}

}  // namespace Kestrin::UI
