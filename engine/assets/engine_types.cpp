#include <initializer_list>

#include "engine/assets/type_registry.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
void RegisterCoreTypes() { ENG_REGISTER_COMPONENT(Transform); }
}  // namespace

// The areas of eng_core. The physics library registers its own (eng::RegisterPhysicsTypes), which eng_core
// cannot reach.
void RegisterEngineTypes() {
  for (auto area : {RegisterCoreTypes, RegisterRenderTypes, RegisterUiTypes, RegisterAudioTypes, RegisterAnimationTypes,
                    RegisterCameraRigTypes})
    area();
}

}  // namespace eng
