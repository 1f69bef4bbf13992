#include "engine/render/particle_system.h"

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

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

void RegisterRenderTypes() {
  ENG_REGISTER_COMPONENT(ParticleSystem);
  ENG_REGISTER_COMPONENT(Camera);
  ENG_REGISTER_COMPONENT(SkyGradient);
  ENG_REGISTER_COMPONENT(MeshFilter);
  ENG_REGISTER_COMPONENT(MeshRenderer);
  ENG_REGISTER_COMPONENT(SpriteRenderer);
  ENG_REGISTER_ASSET(Material);
  ENG_REGISTER_ASSET(Texture2D);
  ENG_REGISTER_ASSET(Sprite);
}

void ParticleSystem::DescribeFields(Fields<ParticleSystem>& f) {
  f("duration", &ParticleSystem::duration_)("looping", &ParticleSystem::looping_)(
      "playOnAwake", &ParticleSystem::playOnAwake_);
}

}  // namespace eng
