#pragma once
// A particle effect as data: how long one cycle lasts, whether it loops and whether it starts by itself.
// Nothing is drawn yet; game code reads the play state and the timing.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace eng {

/// A particle effect: a cycle of Duration() seconds that plays once or loops.
class ParticleSystem : public Component {
 public:
  ENG_COMPONENT(ParticleSystem)

  /// Starts a cycle from the beginning; does nothing while already playing. The time only advances
  /// while the object is active and the component enabled.
  void Play();
  /// Stops at once and rewinds; the next Play starts from the beginning.
  void Stop();
  /// Whether a cycle is running (a non-looping effect stops by itself at the end of its duration).
  bool IsPlaying() const { return playing_; }
  /// Seconds into the current cycle (0 when stopped).
  float ElapsedTime() const { return time_; }

  /// Length of one cycle of the main module, in seconds of scaled time.
  float Duration() const { return duration_; }
  /// Negative values count as 0.
  void SetDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
  /// Whether a cycle starts over at its end rather than stopping.
  bool Looping() const { return looping_; }
  /// Takes effect at the end of the current cycle.
  void SetLooping(bool looping) { looping_ = looping; }
  /// Whether the effect starts each time the component becomes enabled in an active object.
  bool PlayOnAwake() const { return playOnAwake_; }
  /// Takes effect at the next enable.
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  /// Content fields: "duration", "looping", "playOnAwake".
  static void DescribeFields(Fields<ParticleSystem>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  float duration_ = 5.0f;
  bool looping_ = true;
  bool playOnAwake_ = true;
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace eng
