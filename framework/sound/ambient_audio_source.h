#pragma once
// Background sound (a looping ambience): it starts on its first frame when sound is on and then follows
// every flip of the sound switch.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"

namespace Kestrin {

/// Needs an engine audio source on its object (one is added when there is none).
class AmbientAudioSource : public eng::Component {
 public:
  ENG_COMPONENT(AmbientAudioSource)

  /// The engine audio source it plays; none before its creation hook.
  eng::AudioSource* GetAudioSource() const { return source.Get(); }

 protected:
  void OnCreated() override;
  /// Plays when the switch is on, stops otherwise. The switch's default comes from the sound service;
  /// without one the error is logged and the stored switch is read with sound on by default.
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void OnSoundEnabled();
  void OnSoundDisabled();

  eng::Ref<eng::AudioSource> source;
  SubscriptionSet subscriptions_;  // the switch events, from creation to destruction
};

}  // namespace Kestrin
