#pragma once
// Plays clips through SDL2_mixer: each clip file is loaded once as a chunk, each voice takes a mixer
// channel. The device opens on the first Play; when it cannot be opened the back end logs one warning and
// plays nothing from then on, so a machine without sound still runs the game.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace eng {

class SdlAudioBackend : public AudioBackend {
 public:
  struct Options {
    int frequency = 44100;
    int outputChannels = 2;
    /// Bytes per mixing buffer: smaller means less delay before a click is heard.
    int chunkSize = 1024;
    /// Voices that can sound at once; a new voice beyond them takes the oldest one's channel.
    int mixChannels = 32;
  };

  SdlAudioBackend();
  explicit SdlAudioBackend(Options options);
  /// Halts every voice, frees the chunks and closes the device.
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Pause(VoiceId voice) override;
  void UnPause(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  const char* Name() const override { return "SDL2_mixer"; }

  /// Whether the device is open (false before the first Play and after a failed open).
  bool IsOpen() const;
  /// Whether opening the device failed; the back end is silent for the rest of its life.
  bool Failed() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace eng
