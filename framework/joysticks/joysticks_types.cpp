#include "engine/assets/type_registry.h"
#include "framework/core/framework_types.h"
#include "framework/joysticks/fixed_joystick.h"
#include "framework/joysticks/follow_joystick.h"
#include "framework/joysticks/touchpad.h"

namespace Kestrin {

// Screens pick their steering widget in scene data.
void RegisterJoysticksTypes() {
  ENG_REGISTER_COMPONENT(UI::FixedJoystick);
  ENG_REGISTER_COMPONENT(UI::FollowJoystick);
  ENG_REGISTER_COMPONENT(UI::Touchpad);
}

}  // namespace Kestrin
