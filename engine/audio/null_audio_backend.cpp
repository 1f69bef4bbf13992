/*
 * Turns each back end request into an entry in one growing log that can be filtered or counted by
 * kind. Play hands out the voice id and files the clip's name under it, because the later calls
 * carry only the id and Record needs the name for their entries.
 */
#include "engine/audio/null_audio_backend.h"

#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"

namespace eng {

const char* AudioCallKindName(AudioCall::Kind kind) {
  switch (kind) {
    case AudioCall::Kind::Play: return "Play";
    case AudioCall::Kind::Pause: return "Pause";
    case AudioCall::Kind::UnPause: return "UnPause";
    case AudioCall::Kind::Stop: return "Stop";
    case AudioCall::Kind::SetVolume: return "SetVolume";
  }
  return "?";
}

AudioBackend::VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
  const VoiceId voice = next_++;
  // Must come before Record, which looks the name up; otherwise the Play entry would have an empty
  // clip.
  clipOf_[voice] = clip.GetName();
  Record(AudioCall::Kind::Play, voice, volume, loop);
  return voice;
}

void NullAudioBackend::Pause(VoiceId voice) { Record(AudioCall::Kind::Pause, voice); }
void NullAudioBackend::UnPause(VoiceId voice) { Record(AudioCall::Kind::UnPause, voice); }
void NullAudioBackend::Stop(VoiceId voice) { Record(AudioCall::Kind::Stop, voice); }
void NullAudioBackend::SetVolume(VoiceId voice, float volume) { Record(AudioCall::Kind::SetVolume, voice, volume); }

void NullAudioBackend::Record(AudioCall::Kind kind, VoiceId voice, float volume, bool loop) {
  AudioCall call;
  call.kind = kind;
  call.voice = voice;
  // An id that Play did not hand out is still logged, with an empty clip. Clear leaves this map
  // alone, so voices started before it keep their names.
  if (auto it = clipOf_.find(voice); it != clipOf_.end()) call.clip = it->second;
  call.volume = volume;
  call.loop = loop;
  call.frame = Time::frameCount();
  call.time = Time::unscaledTime();
  calls_.push_back(std::move(call));
}

std::vector<AudioCall> NullAudioBackend::OfKind(AudioCall::Kind kind) const {
  std::vector<AudioCall> out;
  for (const auto& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

int NullAudioBackend::Count(AudioCall::Kind kind, std::string_view clip) const {
  int n = 0;
  for (const auto& c : calls_)
    if (c.kind == kind && (clip.empty() || c.clip == clip)) ++n;
  return n;
}

}  // namespace eng
