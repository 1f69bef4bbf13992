#include "framework/joysticks/follow_joystick.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"

namespace Kestrin::UI {

void FollowJoystick::OnCreated() { rectTransform = eng::GetRectTransform(GetGameObject()); }

void FollowJoystick::OnEnabled() {
  if (showVisualWhenTouch) HideVisual();
}

void FollowJoystick::OnDisabled() {
  OnPointerUp(eng::PointerEventData{});
  // Without this the player would keep steering with the last reading while the widget is off.
  UpdateInputManagerFields();
}

bool FollowJoystick::IsDraging() {
  const bool was = isDraging;
  isDraging = false;
  return was;
}

float FollowJoystick::Axis(float offset) const {
  if (maxValueInPixels <= 0) return 0;
  // Each axis on its own: the ring already keeps the finger within the radius, so this only trims
  // rounding and a radius changed in the middle of a drag.
  return std::clamp(offset / maxValueInPixels, -1.0f, 1.0f);
}

float FollowJoystick::GetHorizontal() { return Axis(currentPositionPixels.x - startPositionPixels.x); }

float FollowJoystick::GetVertical() { return Axis(currentPositionPixels.y - startPositionPixels.y); }

void FollowJoystick::OnPointerDown(const eng::PointerEventData& data) {
  isPointerDown = true;
  startPositionPixels = data.position;
  currentPositionPixels = data.position;
  UpdateVisual();
  if (showVisualWhenTouch) ShowVisual();
}

void FollowJoystick::OnDrag(const eng::PointerEventData& data) {
  isDraging = true;
  currentPositionPixels = data.position;
  if (eng::Vector2::Distance(startPositionPixels, currentPositionPixels) > maxValueInPixels)
    startPositionPixels =
        currentPositionPixels + Direction(startPositionPixels - currentPositionPixels) * maxValueInPixels;
  UpdateVisual();
}

void FollowJoystick::OnPointerUp(const eng::PointerEventData& /*data*/) {
  isPointerDown = false;
  currentPositionPixels = startPositionPixels;
  UpdateVisual();
  if (showVisualWhenTouch) HideVisual();
}

eng::Vector2 FollowJoystick::GetRectPosition(eng::Vector2 screenPoint) {
  return ScreenToLocal(rectTransform.Get(), screenPoint);
}

void FollowJoystick::HideVisual() {
  if (joystickBase) joystickBase->Deactivate();
  if (joystickStick) joystickStick->Deactivate();
}

void FollowJoystick::ShowVisual() {
  if (joystickBase) joystickBase->Activate();
  if (joystickStick) joystickStick->Activate();
}

void FollowJoystick::UpdateVisual() {
  if (joystickBase) joystickBase->SetAnchoredPosition(GetRectPosition(startPositionPixels));
  if (joystickStick) joystickStick->SetAnchoredPosition(GetRectPosition(currentPositionPixels));
}

void FollowJoystick::DescribeFields(eng::Fields<FollowJoystick>& f) {
  f("maxValueInPixels", &FollowJoystick::maxValueInPixels)(
      "showVisualWhenTouch", &FollowJoystick::showVisualWhenTouch)("joystickBase", &FollowJoystick::joystickBase)(
      "joystickStick", &FollowJoystick::joystickStick);
}

}  // namespace Kestrin::UI
