/*
 * Tracks a touch as two screen points, its start and its current position, and places the ring and
 * stick graphics from them. The pointer handlers change the points first and then call the virtual
 * UpdateVisual, so a derived joystick can alter the placement. Mapping to local units relies on
 * the rectangle cached in OnCreated.
 */
#include "framework/joysticks/base_joystick.h"

#include "engine/ui/rect_transform.h"

namespace Kestrin::UI {

void BaseJoystick::OnCreated() { rectTransform = eng::GetRectTransform(GetGameObject()); }

void BaseJoystick::OnEnabled() {
  if (showVisualWhenTouch) HideVisual();
}

void BaseJoystick::OnDisabled() {
  // An empty event will do, as OnPointerUp ignores its argument.
  OnPointerUp(eng::PointerEventData{});
  // Without this the player would keep steering with the last reading while the widget is off.
  UpdateInputManagerFields();
}

void BaseJoystick::OnPointerDown(const eng::PointerEventData& data) {
  isPointerDown = true;
  startPositionPixels = data.position;
  currentPositionPixels = data.position;
  UpdateVisual();
  if (showVisualWhenTouch) ShowVisual();
}

void BaseJoystick::OnPointerUp(const eng::PointerEventData& /*data*/) {
  isPointerDown = false;
  // With both points equal, the stick lands on the ring centre and the offset between them is
  // zero.
  currentPositionPixels = startPositionPixels;
  UpdateVisual();
  if (showVisualWhenTouch) HideVisual();
}

eng::Vector2 BaseJoystick::GetRectPosition(eng::Vector2 screenPoint) {
  eng::Vector2 local{};
  if (const eng::RectTransform* rect = rectTransform.Get())
    eng::RectTransform::ScreenPointToLocalPointInRectangle(*rect, screenPoint, nullptr, local);
  return local;
}

void BaseJoystick::HideVisual() {
  if (joystickBase) joystickBase->Deactivate();
  if (joystickStick) joystickStick->Deactivate();
}

void BaseJoystick::ShowVisual() {
  if (joystickBase) joystickBase->Activate();
  if (joystickStick) joystickStick->Activate();
}

void BaseJoystick::UpdateVisual() {
  if (joystickBase) joystickBase->SetAnchoredPosition(GetRectPosition(startPositionPixels));
  if (joystickStick) joystickStick->SetAnchoredPosition(GetRectPosition(currentPositionPixels));
}

eng::Vector2 BaseJoystick::Direction(eng::Vector2 v) {
  const float length = v.Magnitude();
  // Keeps a zero length out of the division; (3, 4) has length 5 and gives (0.6, 0.8).
  if (length < 0.00001f) return {};
  return {v.x / length, v.y / length};
}

}  // namespace Kestrin::UI
