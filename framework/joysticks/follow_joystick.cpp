#include "framework/joysticks/follow_joystick.h"

#include <algorithm>

#include "engine/assets/fields.h"

namespace Kestrin::UI {

float FollowJoystick::Axis(float offset) const {
  if (maxValueInPixels <= 0) return 0;
  // Each axis on its own: the ring already keeps the finger within the radius, so this only trims
  // rounding and a radius changed in the middle of a drag.
  return std::clamp(offset / maxValueInPixels, -1.0f, 1.0f);
}

float FollowJoystick::GetHorizontal() { return Axis(currentPositionPixels.x - startPositionPixels.x); }

float FollowJoystick::GetVertical() { return Axis(currentPositionPixels.y - startPositionPixels.y); }

void FollowJoystick::OnDrag(const eng::PointerEventData& data) {
  isDraging = true;
  currentPositionPixels = data.position;
  if (eng::Vector2::Distance(startPositionPixels, currentPositionPixels) > maxValueInPixels)
    startPositionPixels =
        currentPositionPixels + Direction(startPositionPixels - currentPositionPixels) * maxValueInPixels;
  UpdateVisual();
}

void FollowJoystick::DescribeFields(eng::Fields<FollowJoystick>& f) {
  f("maxValueInPixels", &FollowJoystick::maxValueInPixels)(
      "showVisualWhenTouch", &FollowJoystick::showVisualWhenTouch)("joystickBase", &FollowJoystick::joystickBase)(
      "joystickStick", &FollowJoystick::joystickStick);
}

}  // namespace Kestrin::UI
