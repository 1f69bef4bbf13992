#include "framework/joysticks/smart_input.h"

#include "framework/input/input_manager.h"

namespace Kestrin::UI {

void SmartInput::OnFrame() { UpdateInputManagerFields(); }

void SmartInput::UpdateInputManagerFields() {
  // Separate statements on purpose: argument evaluation order is unspecified, and these reads have
  // side effects.
  InputManager::SetIsPointerDown(IsPointerDown());
  InputManager::SetIsDraging(IsDraging());
  InputManager::SetHorizontal(GetHorizontal());
  InputManager::SetVertical(GetVertical());
}

}  // namespace Kestrin::UI
