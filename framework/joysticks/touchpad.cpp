#include "framework/joysticks/touchpad.h"

#include "engine/assets/fields.h"

namespace Kestrin::UI {

float Touchpad::Reading(float current, float& previous, float sensitivity) {
  // The event system sends no notice while the finger rests, so the last delta would otherwise keep
  // steering; an equal delta in two frames in a row is taken for that and reads 0.
  const bool repeated = current == previous;
  previous = current;
  return repeated ? 0.0f : current * sensitivity;
}

float Touchpad::GetHorizontal() { return Reading(currentDelta.x, previousDelta.x, horizontalSensitivity); }

float Touchpad::GetVertical() { return Reading(currentDelta.y, previousDelta.y, verticalSensitivity); }

void Touchpad::OnPointerDown(const eng::PointerEventData& /*data*/) {
  isPointerDown = true;
  currentDelta = {};
}

void Touchpad::OnDrag(const eng::PointerEventData& data) {
  isDraging = true;
  currentDelta = data.delta;
}

void Touchpad::OnPointerUp(const eng::PointerEventData& /*data*/) {
  isPointerDown = false;
  currentDelta = {};
}

void Touchpad::OnDisabled() {
  OnPointerUp(eng::PointerEventData{});
  UpdateInputManagerFields();
}

void Touchpad::DescribeFields(eng::Fields<Touchpad>& f) {
  f("horizontalSensitivity", &Touchpad::horizontalSensitivity)("verticalSensitivity", &Touchpad::verticalSensitivity);
}

}  // namespace Kestrin::UI
