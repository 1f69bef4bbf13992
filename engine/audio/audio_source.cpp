/*
 * Runs sounds as a list of voices and judges from the unscaled clock alone whether each one still
 * plays; the back end gets orders and is not asked for progress. Play and PlayOneShot both check
 * CanPlay, prune, then append what Start returns. Ended voices stay listed until the next Prune,
 * so IsPlaying and GetTime, which are const, test Finished themselves.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

std::string AudioSource::GetClipPath() const {
  const AudioClip* c = clip_.Get();
  return c ? c->GetContentPath() : std::string();
}

void AudioSource::SetClipPath(const std::string& contentPath) {
  clip_ = contentPath.empty() ? nullptr : AudioClips::Load(contentPath);
}

void AudioSource::SetVolume(float volume) {
  // std::clamp would let a NaN through, so it is turned into silence first.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  Prune();
  for (const auto& v : voices_) Audio::Backend().SetVolume(v.id, volume_ * v.volumeScale);
}

// Started at 10, paused at 12 and resumed at 20, a voice reads 2 + (21 - 20) = 3 at time 21: the
// held seconds do not count.
double AudioSource::Elapsed(const Voice& v) const {
  return v.playedBefore + (v.paused ? 0.0 : Time::unscaledTime() - v.resumedAt);
}

// A looping voice never ends by time, and one of length 0 that does not loop has ended as soon as
// it starts.
bool AudioSource::Finished(const Voice& v) const { return !v.loop && Elapsed(v) >= v.length; }

void AudioSource::Prune() {
  std::erase_if(voices_, [this](const Voice& v) { return Finished(v); });
}

AudioSource::Voice AudioSource::Start(const AudioClip& clip, float volumeScale, bool loop, bool mainClip) {
  Voice v;
  v.id = Audio::Backend().Play(clip, volume_ * volumeScale, loop);
  v.length = clip.GetLength();
  v.loop = loop;
  v.volumeScale = volumeScale;
  v.resumedAt = Time::unscaledTime();
  v.mainClip = mainClip;
  return v;
}

bool AudioSource::CanPlay() const {
  // A source on an inactive object would otherwise sound from somewhere the scene no longer shows.
  if (IsActiveAndEnabled()) return true;
  Log::Warning("Can not play a disabled audio source", GetGameObject());
  return false;
}

void AudioSource::Play() {
  const AudioClip* clip = clip_.Get();
  if (!clip || !CanPlay()) return;
  Prune();
  // Play removes the earlier main voice before adding its own, so there is at most one to find.
  // The loop must also leave here because erase invalidates the iterator.
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (!it->mainClip) continue;
    Audio::Backend().Stop(it->id);
    voices_.erase(it);
    break;
  }
  voices_.push_back(Start(*clip, 1.0f, loop_, true));
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip || !CanPlay()) return;
  Prune();
  // A negative or NaN scale becomes 0; one above 1 is passed on.
  voices_.push_back(Start(*clip, std::max(0.0f, volumeScale), false, false));
}

void AudioSource::Pause() {
  Prune();
  const double now = Time::unscaledTime();
  for (auto& v : voices_) {
    // Without this skip, a second Pause would add the held time to playedBefore.
    if (v.paused) continue;
    v.playedBefore += now - v.resumedAt;
    v.paused = true;
    Audio::Backend().Pause(v.id);
  }
}

void AudioSource::UnPause() {
  const double now = Time::unscaledTime();
  for (auto& v : voices_) {
    if (!v.paused) continue;
    v.paused = false;
    v.resumedAt = now;
    Audio::Backend().UnPause(v.id);
  }
}

void AudioSource::Stop() {
  Prune();
  for (const auto& v : voices_) Audio::Backend().Stop(v.id);
  voices_.clear();
}

bool AudioSource::IsPlaying() const {
  return std::any_of(voices_.begin(), voices_.end(), [this](const Voice& v) { return !v.paused && !Finished(v); });
}

float AudioSource::GetTime() const {
  for (const auto& v : voices_) {
    if (!v.mainClip || Finished(v)) continue;
    const double t = Elapsed(v);
    // A loop of length 3 with 7.5 seconds elapsed reads 1.5; the length test keeps fmod from a
    // zero divisor.
    return static_cast<float>(v.loop && v.length > 0 ? std::fmod(t, static_cast<double>(v.length)) : t);
  }
  return 0;
}

void AudioSource::OnEnabled() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

void AudioSource::DescribeFields(Fields<AudioSource>& f) {
  f.Property("clip", &AudioSource::GetClipPath, &AudioSource::SetClipPath)
      .Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume)("loop", &AudioSource::loop_)(
          "playOnAwake", &AudioSource::playOnAwake_);
}

}  // namespace eng
