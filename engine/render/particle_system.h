#pragma once
// A particle effect: a cycle of Duration() seconds that plays once or loops, and an emitter (see
// particle_emitter.h) that sends particles out while it plays. Particles live in world space on scaled time
// and are drawn by the back end as camera-facing quads over everything opaque, one draw per material; a
// headless run simulates them all the same.
//   {"$type": "ParticleSystem", "duration": 1, "looping": false, "playOnAwake": false,
//    "material": "Materials/Confetti", "emitter": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]}}
// The material is optional: without one the particles are soft round dots of their own colour; with one
// they take its "_Color" and its "_MainTex".
#include <cstddef>
#include <span>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"

namespace eng {

/// One live particle, in world space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  /// Seconds since it was emitted; it dies when this reaches its lifetime.
  float age = 0;
  float lifetime = 0;
  float size = 0;
  Color startColor;
  float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Renderer {
 public:
  ENG_COMPONENT(ParticleSystem)

  /// Starts a cycle from the beginning; does nothing while already playing. The time only advances
  /// while the object is active and the component enabled. Particles still alive from before stay.
  void Play();
  /// Stops emitting at once and rewinds; particles already out live out their lifetimes. The next Play
  /// starts from the beginning.
  void Stop();
  /// Removes every live particle (emission goes on if playing).
  void Clear();
  /// Sends out `count` particles now, playing or not (as many as fit under maxParticles).
  void Emit(int count);
  /// Advances the cycle, the emission and every particle by `seconds` of scaled time, as one frame of
  /// that length does (OnFrame calls it with the frame's delta).
  void Simulate(float seconds);

  /// Whether a cycle is running (a non-looping effect stops by itself at the end of its duration).
  bool IsPlaying() const { return playing_; }
  /// Seconds into the current cycle (0 when stopped).
  float ElapsedTime() const { return time_; }
  /// Live particles, oldest first.
  std::span<const Particle> Particles() const { return particles_; }
  std::size_t ParticleCount() const { return particles_.size(); }
  /// A live particle's colour now: its start colour times the colour over its life.
  Color ColorOf(const Particle& p) const { return emitter_.ColorAt(p.startColor, p.NormalizedAge()); }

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
  /// What it emits and how particles age; changes apply to the next emission (the seed at the next Play).
  ParticleEmitter& Emitter() { return emitter_; }
  const ParticleEmitter& Emitter() const { return emitter_; }

  /// Enabled on an active object with at least one live particle; no material is needed.
  bool IsDrawable() const override;
  /// Around every live particle's quad.
  Bounds GetBounds() const override;

  /// Content fields: those of Renderer ("material", "sortingOrder"), "duration", "looping", "playOnAwake",
  /// "emitter".
  static void DescribeFields(Fields<ParticleSystem>& f);

 protected:
  void OnEnabled() override;
  /// An inactive effect cannot advance, so it stops and drops its particles rather than showing stale
  /// ones when shown again.
  void OnDisabled() override;
  void OnFrame() override;

 private:
  // Cycle time [from, to) of this step's emission; a particle emitted at cycle time t is
  // `ageAtFrom - (t - from)` old at the end of the step.
  void EmitOver(float from, float to, float ageAtFrom);
  void EmitAged(int count, float age);

  float duration_ = 5.0f;
  bool looping_ = true;
  bool playOnAwake_ = true;
  ParticleEmitter emitter_;

  bool playing_ = false;
  float time_ = 0;
  // Fractional particles owed by the rate, carried between steps so that rates below the frame rate emit.
  float rateDebt_ = 0;
  Random rng_;
  std::vector<Particle> particles_;
};

}  // namespace eng
