#include "framework/core/framework_types.h"

#include "engine/assets/type_registry.h"
#include "framework/core/services.h"

namespace Kestrin {

void RegisterFrameworkTypes() { ENG_REGISTER_ASSET(KestrinLogTypeScriptable); }

}  // namespace Kestrin
