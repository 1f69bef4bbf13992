/*
 * Adds the audio component to the engine's type registry.
 */
#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"

namespace eng {

void RegisterAudioTypes() { ENG_REGISTER_COMPONENT(AudioSource); }

}  // namespace eng
