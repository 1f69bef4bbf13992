#include "engine/assets/type_registry.h"
#include "framework/buttons/base_button.h"
#include "framework/buttons/toggle_buttons.h"
#include "framework/core/framework_types.h"

namespace Kestrin {

// Buttons and switches are placed on screens; the activated-look entries are records in their lists.
void RegisterButtonsTypes() {
  ENG_REGISTER_RECORD(UI::StateDependableGraphic);
  ENG_REGISTER_RECORD(UI::StateDependableImageGraphic);
  ENG_REGISTER_RECORD(UI::StateDependableObject);
  ENG_REGISTER_COMPONENT(UI::ButtonColor);
  ENG_REGISTER_COMPONENT(UI::ButtonImage);
  ENG_REGISTER_COMPONENT(UI::ButtonPress);
  ENG_REGISTER_COMPONENT(UI::ButtonScale);
  ENG_REGISTER_COMPONENT(UI::InactiveButtonColor);
  ENG_REGISTER_COMPONENT(UI::ColorToggleButton);
}

}  // namespace Kestrin
