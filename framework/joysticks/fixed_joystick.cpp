/*
 * Limits the stick to a fixed radius around the touch start and derives both axes from where the
 * graphics were placed. A drag stores the finger's point and calls UpdateVisual, which sets the
 * positions that the axis getters read, so the axes change only once the visuals are updated.
 */
#include "framework/joysticks/fixed_joystick.h"

#include "engine/assets/fields.h"

namespace Kestrin::UI {

float FixedJoystick::GetHorizontal() {
  // Both graphics are needed for an offset, and the radius check avoids dividing by zero.
  if (maxValueInRect <= 0 || !joystickBase || !joystickStick) return 0;
  return (joystickStick->GetAnchoredPositionX() - joystickBase->GetAnchoredPositionX()) / maxValueInRect;
}

float FixedJoystick::GetVertical() {
  if (maxValueInRect <= 0 || !joystickBase || !joystickStick) return 0;
  return (joystickStick->GetAnchoredPositionY() - joystickBase->GetAnchoredPositionY()) / maxValueInRect;
}

void FixedJoystick::OnDrag(const eng::PointerEventData& data) {
  isDraging = true;
  currentPositionPixels = data.position;
  UpdateVisual();
}

void FixedJoystick::UpdateVisual() {
  const eng::Vector2 start = GetRectPosition(startPositionPixels);
  eng::Vector2 stick = GetRectPosition(currentPositionPixels);
  // With radius 50, start (0, 0) and finger (60, 80), the distance is 100, so the stick goes to
  // (30, 40) and the axes read 0.6 and 0.8.
  if (eng::Vector2::Distance(start, stick) > maxValueInRect)
    stick = start + Direction(stick - start) * maxValueInRect;
  // The axes are read back from the graphics, so each one may be missing without the other breaking.
  if (joystickBase) joystickBase->SetAnchoredPosition(start);
  if (joystickStick) joystickStick->SetAnchoredPosition(stick);
}

void FixedJoystick::DescribeFields(eng::Fields<FixedJoystick>& f) {
  f("maxValueInRect", &FixedJoystick::maxValueInRect)("showVisualWhenTouch", &FixedJoystick::showVisualWhenTouch)(
      "joystickBase", &FixedJoystick::joystickBase)("joystickStick", &FixedJoystick::joystickStick);
}

}  // namespace Kestrin::UI
