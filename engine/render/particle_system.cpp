#include "engine/render/particle_system.h"

#include "engine/assets/fields.h"
#include "engine/core/time.h"

namespace eng {

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
  time_ = 0;
}

void ParticleSystem::OnEnabled() {
  if (playOnAwake_) Play();
}

// An inactive effect cannot advance, so it stops rather than resuming half-way when shown again.
void ParticleSystem::OnDisabled() { Stop(); }

void ParticleSystem::OnFrame() {
  if (!playing_) return;
  time_ += eng::Time::deltaTime();
  if (time_ < duration_) return;
  if (!looping_) {
    Stop();
  } else if (duration_ > 0) {
    while (time_ >= duration_) time_ -= duration_;
  } else {
    time_ = 0;
  }
}

void ParticleSystem::DescribeFields(Fields<ParticleSystem>& f) {
  f("duration", &ParticleSystem::duration_)("looping", &ParticleSystem::looping_)(
      "playOnAwake", &ParticleSystem::playOnAwake_);
}

}  // namespace eng
