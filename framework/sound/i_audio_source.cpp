/*
 * Gives a sound component its engine audio source and its switch subscriptions between creation
 * and destruction.
 */
#include "framework/sound/i_audio_source.h"

#include "engine/core/game_object.h"
#include "framework/events/events.h"

namespace Kestrin {

eng::AudioSource* RequireAudioSource(eng::Component& owner) {
  eng::GameObject* go = owner.GetGameObject();
  if (auto* existing = go->GetComponent<eng::AudioSource>()) return existing;
  return go->AddComponent<eng::AudioSource>();
}

// An override in a derived class has to call this, or audioSource stays empty and the switch hooks
// are not reached.
void IAudioSource::OnCreated() {
  audioSource = RequireAudioSource(*this);
  subscriptions_.Add(Events::SoundEnabled, Bind<&IAudioSource::OnSoundEnabled>(this));
  subscriptions_.Add(Events::SoundDisabled, Bind<&IAudioSource::OnSoundDisabled>(this));
}

void IAudioSource::OnDestroyed() {
  subscriptions_.Clear();
}

}  // namespace Kestrin
