#pragma once
// A back end that plays nothing and writes down every request, with the frame and time it came in.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

struct AudioCall {
  enum class Kind { Play, Pause, UnPause, Stop, SetVolume };
  Kind kind = Kind::Play;
  AudioBackend::VoiceId voice = 0;
  /// The name of the voice's clip.
  std::string clip;
  /// The volume asked for (Play, SetVolume).
  float volume = 0;
  /// Play only.
  bool loop = false;
  /// Time::frameCount() and Time::unscaledTime() when the call came in.
  std::int64_t frame = 0;
  double time = 0;
};

const char* AudioCallKindName(AudioCall::Kind kind);

class NullAudioBackend : public AudioBackend {
 public:
  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Pause(VoiceId voice) override;
  void UnPause(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  const char* Name() const override { return "null"; }

  /// Every call so far, oldest first; voices get ids 1, 2, 3... in Play order.
  const std::vector<AudioCall>& Calls() const { return calls_; }
  /// The calls of one kind, oldest first.
  std::vector<AudioCall> OfKind(AudioCall::Kind kind) const;
  /// Calls of `kind`, only those of the clip named `clip` when one is given.
  int Count(AudioCall::Kind kind, std::string_view clip = {}) const;
  void Clear() { calls_.clear(); }

 private:
  void Record(AudioCall::Kind kind, VoiceId voice, float volume = 0, bool loop = false);

  std::vector<AudioCall> calls_;
  std::map<VoiceId, std::string> clipOf_;
  VoiceId next_ = 1;
};

}  // namespace eng
