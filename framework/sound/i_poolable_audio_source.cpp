#include "framework/sound/i_poolable_audio_source.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/events/events.h"
#include "framework/pools/pools_manager.h"
#include "framework/sound/i_audio_source.h"

namespace Kestrin {

void IPoolableAudioSource::OnCreated() {
  audioSource = RequireAudioSource(*this);
  subscriptions_.Add(Events::SoundEnabled, Bind<&IPoolableAudioSource::OnSoundEnabled>(this));
  subscriptions_.Add(Events::SoundDisabled, Bind<&IPoolableAudioSource::OnSoundDisabled>(this));
}

void IPoolableAudioSource::OnDestroyed() {
  subscriptions_.Clear();
}

void IPoolableAudioSource::Play() {
  if (!audioSource) return;
  audioSource->Play();
  const eng::AudioClip* clip = audioSource->GetClip();
  // One countdown at a time: a replayed sound must not go back twice, nor be cut by the first countdown.
  KillSequence(kReturnSequenceId, false);
  DelaySequence(clip ? clip->GetLength() : 0.0f, [this] { ReturnToPool(); }).SetId(kReturnSequenceId);
}

void IPoolableAudioSource::ReturnToPool() {
  // This runs inside the tween update, where an escaping error would stop every other animation.
  try {
    PoolsManager::ReturnElement(this);
  } catch (const std::exception& e) {
    eng::Log::Error("\"" + GetGameObject()->GetName() + "\" cannot go back to a pool: " + e.what(), GetGameObject());
  }
}

}  // namespace Kestrin
