#pragma once
// The sound output the audio sources drive. Sources keep the playing state themselves (so it can be
// checked without a device); a back end only turns their requests into sound. The null back end is the
// default, and what tests use; the game adds an AudioModule with the SDL one.
#include <cstdint>
#include <memory>

#include "engine/core/engine_module.h"

namespace eng {

class AudioClip;
class NullAudioBackend;

class AudioBackend {
 public:
  /// One playing instance of a clip; 0 is none. Ids are never reused within a back end.
  using VoiceId = std::uint64_t;

  virtual ~AudioBackend() = default;
  /// Starts `clip` from its beginning at `volume` (0 to 1), once or looping until stopped.
  virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
  /// Holds the voice where it is; UnPause goes on from there.
  virtual void Pause(VoiceId voice) = 0;
  virtual void UnPause(VoiceId voice) = 0;
  /// Ends the voice. A voice that ended on its own, or an unknown one, is ignored.
  virtual void Stop(VoiceId voice) = 0;
  /// 0 to 1, for a voice that is still playing.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// For logs: "null", "SDL2_mixer".
  virtual const char* Name() const = 0;
};

/// An engine's sound back end; it goes with the engine, so the device closes before the process ends.
class AudioModule : public EngineModule {
 public:
  /// Null takes a null back end.
  explicit AudioModule(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioModule() override;
  std::string_view ModuleName() const override { return "AudioModule"; }

  AudioBackend& Backend() { return *backend_; }
  /// See Audio::SetBackend.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

 private:
  std::unique_ptr<AudioBackend> backend_;
};

/// The back end of the current engine (its AudioModule, made on first use). Main thread only.
class Audio {
 public:
  /// The installed back end; a null back end until another is installed. Without an engine, a null one
  /// that a fresh run resets.
  static AudioBackend& Backend();
  /// Installs `backend` (null installs a fresh null back end). The previous one is destroyed, so its
  /// voices fall silent; sources that still hold their ids talk to the new back end, which ignores them.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  /// Installs a fresh null back end and returns it, for tests to read what was played.
  static NullAudioBackend& UseNullBackend();
};

}  // namespace eng
