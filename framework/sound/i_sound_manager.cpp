/*
 * Puts one stored switch between the game and its audio sources. The switch is read from the prefs
 * on each request, so a flip counts from the next call on.
 */
#include "framework/sound/i_sound_manager.h"

#include "engine/assets/fields.h"
#include "framework/events/events.h"
#include "framework/persistence/prefs_keys.h"
#include "framework/persistence/prefs_x.h"
#include "framework/pools/pools_manager.h"
#include "framework/sound/i_audio_source.h"
#include "framework/sound/i_poolable_audio_source.h"

namespace Kestrin {

bool ISoundManager::IsEnabled() const { return Utils::PrefsX::GetBool(PrefsKeys::SoundKey, defaultEnabled); }

void ISoundManager::ToogleSound() {
  // Stored before the event goes out, so a handler that asks IsEnabled gets the new value.
  Utils::PrefsX::SetBool(PrefsKeys::SoundKey, !IsEnabled());
  if (IsEnabled()) {
    Events::SoundEnabled.Call();
  } else {
    Events::SoundDisabled.Call();
  }
}

void ISoundManager::PlaySound(const eng::Ref<IAudioSource>& source) {
  if (source && IsEnabled()) source->Play();
}

void ISoundManager::PlaySound(const eng::Ref<IPoolableAudioSource>& source) {
  if (!source) return;
  if (IsEnabled()) {
    source->Play();
  } else {
    // An element that is not played never starts its return countdown, so it has to be handed back
    // here.
    PoolsManager::ReturnElement(source.Get());
  }
}

void ISoundManager::StopSound(const eng::Ref<IAudioSource>& source) {
  if (source && IsEnabled()) source->Stop();
}

void ISoundManager::DescribeFields(eng::Fields<ISoundManager>& f) {
  f("defaultEnabled", &ISoundManager::defaultEnabled);
}

}  // namespace Kestrin
