#include "meta/meta_types.h"

#include "engine/assets/type_registry.h"
#include "meta/meta_manager.h"

namespace Orlesk {

void RegisterMetaTypes() {
  // The main scene carries it beside the game's managers.
  ENG_REGISTER_COMPONENT(::MetaManager);
}

}  // namespace Orlesk
