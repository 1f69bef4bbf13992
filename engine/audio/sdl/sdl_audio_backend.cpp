#include "engine/audio/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace eng {

struct SdlAudioBackend::State {
  Options options;
  enum class Device { Closed, Open, Failed } device = Device::Closed;
  // Null for a file that failed to load, so it is reported once and not retried every Play.
  std::map<std::string, Mix_Chunk*> chunks;
  // The voice each channel was last given. A channel freed by a voice that ended on its own may go to a
  // new voice, and then the old id must no longer reach it.
  std::vector<VoiceId> channelVoice;
  std::map<VoiceId, int> voiceChannel;
  VoiceId next = 1;

  bool EnsureOpen() {
    if (device == Device::Open) return true;
    if (device == Device::Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(std::string("cannot start SDL audio: ") + SDL_GetError(), false);
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.outputChannels, options.chunkSize) != 0)
      return Fail(std::string("cannot open the audio device: ") + Mix_GetError(), true);
    // Ogg support is optional: WAV clips play without it, and an Ogg clip reports its own load failure.
    Mix_Init(MIX_INIT_OGG);
    const int allocated = Mix_AllocateChannels(std::max(1, options.mixChannels));
    channelVoice.assign(static_cast<std::size_t>(std::max(0, allocated)), 0);
    device = Device::Open;
    return true;
  }

  bool Fail(const std::string& why, bool subsystemUp) {
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = Device::Failed;
    Log::Warning("No sound for this run: " + why);
    return false;
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    const std::string& file = clip.GetFile();
    if (file.empty()) return nullptr;
    auto it = chunks.find(file);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Warning("Cannot load the sound file " + file + ": " + Mix_GetError());
    chunks.emplace(file, chunk);
    return chunk;
  }

  /// The channel still playing `voice`'s sound, or -1.
  int ChannelOf(VoiceId voice) const {
    auto it = voiceChannel.find(voice);
    if (it == voiceChannel.end()) return -1;
    const int ch = it->second;
    return channelVoice[static_cast<std::size_t>(ch)] == voice ? ch : -1;
  }

  static int MixVolume(float volume) {
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
  }

  void Close() {
    if (device != Device::Open) return;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks)
      if (chunk) Mix_FreeChunk(chunk);
    chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = Device::Closed;
  }
};

SdlAudioBackend::SdlAudioBackend() : SdlAudioBackend(Options{}) {}

SdlAudioBackend::SdlAudioBackend(Options options) : state_(std::make_unique<State>()) {
  state_->options = options;
}

SdlAudioBackend::~SdlAudioBackend() { state_->Close(); }

bool SdlAudioBackend::IsOpen() const { return state_->device == State::Device::Open; }
bool SdlAudioBackend::Failed() const { return state_->device == State::Device::Failed; }

AudioBackend::VoiceId SdlAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
  State& s = *state_;
  const VoiceId voice = s.next++;
  if (!s.EnsureOpen()) return voice;
  Mix_Chunk* chunk = s.ChunkFor(clip);
  if (!chunk) return voice;
  int ch = Mix_GroupAvailable(-1);
  if (ch < 0) ch = Mix_GroupOldest(-1);  // every channel busy: the oldest sound gives way
  if (ch < 0 || ch >= static_cast<int>(s.channelVoice.size())) return voice;
  // The volume goes on the channel before the sound starts, so no buffer is mixed at the old one.
  Mix_Volume(ch, State::MixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return voice;
  if (const VoiceId previous = s.channelVoice[static_cast<std::size_t>(ch)]) s.voiceChannel.erase(previous);
  s.channelVoice[static_cast<std::size_t>(ch)] = voice;
  s.voiceChannel[voice] = ch;
  return voice;
}

void SdlAudioBackend::Pause(VoiceId voice) {
  if (const int ch = state_->ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::UnPause(VoiceId voice) {
  if (const int ch = state_->ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::Stop(VoiceId voice) {
  State& s = *state_;
  if (const int ch = s.ChannelOf(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    s.channelVoice[static_cast<std::size_t>(ch)] = 0;
  }
  s.voiceChannel.erase(voice);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (const int ch = state_->ChannelOf(voice); ch >= 0) Mix_Volume(ch, State::MixVolume(volume));
}

}  // namespace eng
