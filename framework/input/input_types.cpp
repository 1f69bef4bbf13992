/*
 * Registers InputManager as an engine component when RegisterInputTypes is called.
 */
#include "engine/assets/type_registry.h"
#include "framework/core/framework_types.h"
#include "framework/input/input_manager.h"

namespace Kestrin {

void RegisterInputTypes() { ENG_REGISTER_COMPONENT(InputManager); }

}  // namespace Kestrin
