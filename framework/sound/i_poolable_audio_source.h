#pragma once
// A pooled sound: lent by its pool for one play, it goes back by itself once its clip has had time to
// finish, so short overlapping sounds need no scene object each.
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/pools/poolable_element.h"

namespace Kestrin {

/// Play it through ISoundManager::PlaySound, which returns it unplayed while sound is off.
class IPoolableAudioSource : public PoolableElement {
 public:
  /// Id of the owned sequence that gives the element back.
  static constexpr const char* kReturnSequenceId = "autoReturn";

  /// Plays the clip, then returns the element to its pool one clip length later. Playing again restarts
  /// that countdown, so the element goes back once. Returning or deactivating it first cancels the return.
  virtual void Play();

  /// The engine audio source it drives; none before its creation hook.
  eng::AudioSource* GetAudioSource() const { return audioSource.Get(); }

 protected:
  IPoolableAudioSource() = default;
  /// Takes the object's audio source (adding one when there is none) and subscribes to the switch events.
  void OnCreated() override;
  void OnDestroyed() override;
  /// Hooks for derived sources; the framework's own sources ignore the switch events.
  virtual void OnSoundEnabled() {}
  virtual void OnSoundDisabled() {}

  eng::Ref<eng::AudioSource> audioSource;

 private:
  void ReturnToPool();
  SubscriptionSet subscriptions_;  // the switch events, from creation to destruction
};

}  // namespace Kestrin
