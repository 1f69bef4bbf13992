#include "framework/joysticks/smart_input.h"

#include "engine/ui/rect_transform.h"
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

eng::Vector2 SmartInput::ScreenToLocal(const eng::RectTransform* rect, eng::Vector2 screenPoint) {
  eng::Vector2 local{};
  // The widgets sit on screen-overlay canvases, which need no camera.
  if (rect) eng::RectTransform::ScreenPointToLocalPointInRectangle(*rect, screenPoint, nullptr, local);
  return local;
}

eng::Vector2 SmartInput::Direction(eng::Vector2 v) {
  const float length = v.Magnitude();
  if (length < 0.00001f) return {};
  return {v.x / length, v.y / length};
}

}  // namespace Kestrin::UI
