#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/core/custom_fade_all.h"
#include "framework/core/framework_types.h"
#include "framework/core/services.h"

namespace Kestrin {

void RegisterCoreTypes() {
  ENG_REGISTER_ASSET(KestrinLogTypeScriptable);
  // Screens point animated targets, knobs and joystick parts at plain Base components.
  ENG_REGISTER_COMPONENT(Core::Base);
  ENG_REGISTER_COMPONENT(Core::CustomFadeAll);
}

}  // namespace Kestrin
