/*
 * Registers the sound components that can be created as they stand; their base class has a
 * protected constructor and is left out.
 */
#include "engine/assets/type_registry.h"
#include "framework/core/framework_types.h"
#include "framework/sound/ambient_audio_source.h"
#include "framework/sound/delay_audio_source.h"
#include "framework/sound/simple_audio_source.h"

namespace Kestrin {

void RegisterSoundTypes() {
  ENG_REGISTER_COMPONENT(SimpleAudioSource);
  ENG_REGISTER_COMPONENT(DelayAudioSource);
  ENG_REGISTER_COMPONENT(AmbientAudioSource);
}

}  // namespace Kestrin
