#include <initializer_list>

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_types.h"
#include "engine/core/transform.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace eng {

namespace {
void RegisterCoreTypes() { ENG_REGISTER_COMPONENT(Transform); }
}  // namespace

// The areas of eng_core. The physics library registers its own (eng::RegisterPhysicsTypes): eng_core
// cannot reach it.
void RegisterEngineTypes() {
  for (auto area : {RegisterCoreTypes, RegisterRenderTypes, RegisterUiTypes, RegisterAudioTypes}) area();
}

}  // namespace eng
