/*
 * Limits how often a clip can start by using a pending delay sequence as the lock.
 */
#include "framework/sound/delay_audio_source.h"

#include "engine/assets/fields.h"

namespace Kestrin {

void DelayAudioSource::Play() {
  if (ContainsSequence(DelayStringId)) return;
  DelaySequence(delay).SetId(DelayStringId);
  if (audioSource) audioSource->Play();
}

void DelayAudioSource::Pause() {}

// The wait keeps running, so a Play soon after can still be ignored.
void DelayAudioSource::Stop() {
  if (audioSource) audioSource->Stop();
}

void DelayAudioSource::DescribeFields(eng::Fields<DelayAudioSource>& f) { f("delay", &DelayAudioSource::delay); }

}  // namespace Kestrin
