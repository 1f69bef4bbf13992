#include "framework/core/framework_types.h"

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_types.h"
#include "framework/core/services.h"
#include "framework/input/input_manager.h"
#include "framework/sound/ambient_audio_source.h"
#include "framework/sound/delay_audio_source.h"
#include "framework/sound/simple_audio_source.h"
#include "framework/utils/utils_types.h"

namespace Kestrin {

void RegisterFrameworkTypes() {
  ENG_REGISTER_ASSET(KestrinLogTypeScriptable);
  // The engine registers only its core types by itself; the render types come in with the framework's.
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();
  // Sound and pointer input; the engine's audio source comes in here too, like the render types.
  ENG_REGISTER_COMPONENT(eng::AudioSource);
  ENG_REGISTER_COMPONENT(InputManager);
  ENG_REGISTER_COMPONENT(SimpleAudioSource);
  ENG_REGISTER_COMPONENT(DelayAudioSource);
  ENG_REGISTER_COMPONENT(AmbientAudioSource);
  // Saved points and layer records live in content files.
  Utils::RegisterUtilsTypes();
}

}  // namespace Kestrin
