/*
 * Keeps the pointer flags and axis values in statics and, on each frame, steps a two-state machine
 * that turns the pressed flag into pointer events. Only that flag drives the machine; the drag
 * flag and both axes are just stored for readers. Because the flag is polled, a press and release
 * written between two updates raises no event.
 */
#include "framework/input/input_manager.h"

#include "engine/core/static_reset.h"
#include "framework/events/events.h"

namespace Kestrin {

bool InputManager::isDraging = false;
bool InputManager::isPointerDown = false;
float InputManager::horizontal = 0;
float InputManager::vertical = 0;

namespace {
const bool kReset = eng::StaticResets::Add([] {
  InputManager::SetIsDraging(false);
  InputManager::SetIsPointerDown(false);
  InputManager::SetHorizontal(0);
  InputManager::SetVertical(0);
});
}  // namespace

bool InputManager::IsDraging() { return isDraging; }
bool InputManager::IsPointerDown() { return isPointerDown; }
float InputManager::GetHorizontal() { return horizontal; }
float InputManager::GetVertical() { return vertical; }

bool InputManager::SetIsDraging(bool value) {
  (void)kReset;
  return isDraging = value;
}
bool InputManager::SetIsPointerDown(bool value) { return isPointerDown = value; }
float InputManager::SetHorizontal(float value) { return horizontal = value; }
float InputManager::SetVertical(float value) { return vertical = value; }

void InputManager::OnCreated() {
  BaseSingleton<InputManager>::OnCreated();
  // Both states are built before the machine gets a raw pointer to one; the unique_ptr members own
  // them.
  statePointerUp = std::make_unique<InputManagerStatePointerUp>(this);
  statePointerStay = std::make_unique<InputManagerStatePointerStay>(this);
  ChangeState(statePointerUp.get());
}

void InputManager::OnFrame() { machine.Update(); }

void InputManager::InputManagerStatePointerUp::OnUpdate() {
  if (!isPointerDown) return;
  Events::PointerDown.Call();
  host->ChangeState(host->statePointerStay.get());
}

void InputManager::InputManagerStatePointerStay::OnUpdate() {
  // Flag readings of true, true, false, starting from the up state, raise PointerDown, PointerStay
  // and PointerUp.
  if (isPointerDown) {
    Events::PointerStay.Call();
    return;
  }
  Events::PointerUp.Call();
  host->ChangeState(host->statePointerUp.get());
}

}  // namespace Kestrin
