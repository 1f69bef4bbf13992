/*
 * Passes each request straight to the engine audio source, and does nothing when that source is
 * gone.
 */
#include "framework/sound/simple_audio_source.h"

namespace Kestrin {

void SimpleAudioSource::Play() {
  if (audioSource) audioSource->Play();
}

void SimpleAudioSource::Pause() {
  if (audioSource) audioSource->Pause();
}

void SimpleAudioSource::Stop() {
  if (audioSource) audioSource->Stop();
}

}  // namespace Kestrin
