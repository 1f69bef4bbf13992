/*
 * Keeps one engine audio source in step with the sound switch. Creation finds or adds the source
 * and subscribes to both switch events, the first frame sets the opening state, and the two
 * handlers then start or stop the clip until destruction drops the subscriptions.
 */
#include "framework/sound/ambient_audio_source.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/events/events.h"
#include "framework/persistence/prefs_keys.h"
#include "framework/persistence/prefs_x.h"
#include "framework/sound/i_audio_source.h"
#include "framework/sound/i_sound_manager.h"

namespace Kestrin {

void AmbientAudioSource::OnCreated() {
  source = RequireAudioSource(*this);
  subscriptions_.Add(Events::SoundDisabled, Bind<&AmbientAudioSource::OnSoundDisabled>(this));
  subscriptions_.Add(Events::SoundEnabled, Bind<&AmbientAudioSource::OnSoundEnabled>(this));
}

void AmbientAudioSource::OnFirstFrame() {
  bool enabled = true;
  if (const ISoundManager* service = BaseSingleton<ISoundManager>::GetInstance()) {
    enabled = service->IsEnabled();
  } else {
    // A scene without the service is a set-up mistake, but not one worth silencing or crashing over.
    eng::Log::Error("AmbientAudioSource on \"" + GetGameObject()->GetName() +
                        "\" found no sound service; following the stored sound switch (on by default)",
                    GetGameObject());
    // With no service there is no defaultEnabled to consult, so a key that was never stored counts
    // as on.
    enabled = Utils::PrefsX::GetBool(PrefsKeys::SoundKey, true);
  }
  // The engine source can be destroyed on its own, so the reference is tested before use.
  if (!source) return;
  if (enabled) {
    source->Play();
  } else {
    source->Stop();
  }
}

void AmbientAudioSource::OnSoundEnabled() {
  if (source) source->Play();
}

void AmbientAudioSource::OnSoundDisabled() {
  if (source) source->Stop();
}

void AmbientAudioSource::OnDestroyed() {
  subscriptions_.Clear();
}

}  // namespace Kestrin
