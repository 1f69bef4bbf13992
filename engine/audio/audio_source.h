#pragma once
// A component that plays clips. It keeps its own playing state, timed by the frame loop's real (unscaled)
// time, so whether a clip still plays reads the same with or without a sound device: a clip that does not
// loop stops playing once its length has passed.
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
 public:
  ENG_COMPONENT(AudioSource)

  /// None when no clip is set or its library was cleared.
  AudioClip* GetClip() const { return clip_.Get(); }
  /// Takes effect on the next Play; a clip already playing goes on.
  void SetClip(AudioClip* clip) { clip_ = clip; }
  /// The clip's content path ("assets/audio/click.wav"); empty without a clip or for a clip made in code.
  std::string GetClipPath() const;
  /// Loads the clip through AudioClips ("" clears it). Throws ContentError for a bad path or file.
  void SetClipPath(const std::string& contentPath);

  /// 0 to 1; 1 by default.
  float GetVolume() const { return volume_; }
  /// Clamped to 0..1; applies to what is playing too.
  void SetVolume(float volume);
  /// Whether Play repeats the clip until Stop; off by default.
  bool GetLoop() const { return loop_; }
  /// Takes effect on the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  /// Whether enabling the source (its first activation included) plays its clip. Off by default, so a
  /// source placed for later Play calls stays quiet when its scene loads.
  bool GetPlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  /// Plays the clip from its start, ending the clip this source played before (not its one-shots).
  /// Without a clip it does nothing; on a source that is not active and enabled it logs a warning instead.
  void Play();
  /// Plays `clip` once on top of whatever plays, at volume times `volumeScale`. Null does nothing; the
  /// source must be active and enabled, as for Play.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  /// Holds everything this source plays where it is; IsPlaying reads false until UnPause.
  void Pause();
  /// Goes on with what Pause held; nothing when nothing is held.
  void UnPause();
  /// Ends everything this source plays, paused clips included.
  void Stop();
  /// True while the clip or a one-shot plays: not paused, and looping or within its length.
  bool IsPlaying() const;
  /// Seconds into the clip started by Play (within the current loop), held while paused; 0 once it ended.
  float GetTime() const;

  static void DescribeFields(Fields<AudioSource>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Voice {
    AudioBackend::VoiceId id = 0;
    float length = 0;
    bool loop = false;
    float volumeScale = 1;
    bool paused = false;
    double playedBefore = 0;  // seconds played up to the last pause
    double resumedAt = 0;     // unscaled time of the last start or resume
    bool mainClip = false;
  };
  double Elapsed(const Voice& v) const;
  bool Finished(const Voice& v) const;
  bool CanPlay() const;
  /// Forgets voices that ended on their own.
  void Prune();
  Voice Start(const AudioClip& clip, float volumeScale, bool loop, bool mainClip);

  Ref<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  std::vector<Voice> voices_;
};

}  // namespace eng
