#pragma once
// The sound service: one stored on/off switch, and the only way the game's sounds are played, so that
// nothing sounds while the player has turned sound off. The game derives its own service from it.
#include "engine/assets/fields_fwd.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"

namespace Kestrin {

class IAudioSource;
class IPoolableAudioSource;

/// Registered under ISoundManager: reach the game's service through BaseSingleton<ISoundManager>::GetInstance.
class ISoundManager : public BaseSingleton<ISoundManager> {
 public:
  /// The switch while the player has never flipped it (no "sound" key stored yet).
  bool defaultEnabled = true;

  /// The stored "sound" switch, `defaultEnabled` when it was never stored. Read afresh every time.
  bool IsEnabled() const;
  /// Stores the opposite of the switch, then raises Events::SoundEnabled or Events::SoundDisabled to match.
  void ToogleSound();
  /// Plays the source while sound is on; a missing or destroyed source, or sound off, does nothing.
  void PlaySound(const eng::Ref<IAudioSource>& source);
  /// Plays the pooled source while sound is on; with sound off it goes back to its pool at once (it must
  /// have come from one). A missing or destroyed source does nothing.
  void PlaySound(const eng::Ref<IPoolableAudioSource>& source);
  /// Stops the source while sound is on. With sound off it does nothing, so a clip that is already
  /// playing goes on.
  void StopSound(const eng::Ref<IAudioSource>& source);

  static void DescribeFields(eng::Fields<ISoundManager>& f);

 protected:
  ISoundManager() = default;
};

}  // namespace Kestrin
