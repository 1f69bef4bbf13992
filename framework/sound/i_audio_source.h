#pragma once
// Base of the framework's sound components: each drives the engine audio source on its own object and
// hears the sound switch flip from its creation to its destruction, also while inactive.
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Kestrin {

/// Play it through ISoundManager::PlaySound, which respects the sound switch.
class IAudioSource : public Core::Base {
 public:
  /// Called by ISoundManager only while sound is on; call these directly to bypass the switch.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;

  /// The engine audio source it drives; none before its creation hook.
  eng::AudioSource* GetAudioSource() const { return audioSource.Get(); }

 protected:
  IAudioSource() = default;
  /// Takes the object's audio source (adding one when there is none) and subscribes to the switch events.
  void OnCreated() override;
  void OnDestroyed() override;
  /// Hooks for derived sources; the framework's own sources ignore the switch events.
  virtual void OnSoundEnabled() {}
  virtual void OnSoundDisabled() {}

  eng::Ref<eng::AudioSource> audioSource;

 private:
  SubscriptionSet subscriptions_;  // the switch events, from creation to destruction
};

/// The object's audio source, added when the object has none (each sound component needs one).
eng::AudioSource* RequireAudioSource(eng::Component& owner);

}  // namespace Kestrin
