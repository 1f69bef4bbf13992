#include "engine/assets/type_registry.h"
#include "framework/core/framework_types.h"
#include "framework/ui/canvas_element.h"
#include "framework/ui/canvas_manager.h"

namespace Kestrin {

// Screens and their canvas roots are placed in scenes.
void RegisterUiTypes() {
  ENG_REGISTER_COMPONENT(UI::CanvasElement);
  ENG_REGISTER_COMPONENT(UI::CanvasManager);
}

}  // namespace Kestrin
