/*
 * Runs the effect's clock and moves its particles. Each step first ages and moves the living, then
 * hands the stretch of cycle time just covered to EmitOver, which works out the bursts and rate
 * particles due in it and has EmitAged create them. New particles get the age they have reached by
 * the end of the step, so a long frame does not bunch them together. Stop ends emission only.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
// A looping cycle far shorter than a frame would otherwise be walked once per cycle.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  rateDebt_ = 0;
  std::uint64_t seed = emitter_.randomSeed;
  // Seed 0 takes a number from the engine's generator, moving it on by one draw; with no current
  // engine a fixed seed is used.
  if (seed == 0) {
    Engine* engine = Engine::Current();
    seed = engine ? engine->GetRandom().NextU64() : 0x5EEDu;
  }
  rng_.InitState(seed);
}

void ParticleSystem::Stop() {
  playing_ = false;
  time_ = 0;
  rateDebt_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { EmitAged(count, 0); }

void ParticleSystem::OnEnabled() {
  if (playOnAwake_) Play();
}

void ParticleSystem::OnDisabled() {
  Stop();
  Clear();
}

void ParticleSystem::OnFrame() {
  if (!playing_ && particles_.empty()) return;
  Simulate(eng::Time::deltaTime());
}

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0)) return;
  // The living first, so particles born in this step are not moved twice.
  const Vector3 gravity{0, -ParticleEmitter::kGravity * emitter_.gravityModifier, 0};
  const Vector3 pull = gravity * seconds;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) continue;
    p.velocity += pull;
    p.position += p.velocity * seconds;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
  if (!playing_) return;

  const float from = time_;
  float to = time_ + seconds;
  if (to < duration_) {
    EmitOver(from, to, seconds);
    time_ = to;
    return;
  }
  EmitOver(from, duration_, seconds);
  if (!looping_) {
    Stop();
    return;
  }
  // Without this exit a zero duration would run the loop below to its limit and then store fmod by
  // zero, a NaN, as the time.
  if (duration_ <= 0) {
    time_ = 0;
    return;
  }
  // Whole cycles that fit in the step, then the start of the one it ends in.
  float age = seconds - (duration_ - from);
  // With duration 1, time 0.75 and a step of 2.5, the old cycle's last 0.25 leaves both age and to
  // at 2.25; two whole cycles follow, and the final call covers 0 to 0.25.
  to -= duration_;
  int cycles = 0;
  while (to >= duration_) {
    if (++cycles > kMaxCyclesPerStep) {
      to = std::fmod(to, duration_);
      break;
    }
    EmitOver(0, duration_, age);
    age -= duration_;
    to -= duration_;
  }
  EmitOver(0, to, age);
  time_ = to;
}

void ParticleSystem::EmitOver(float from, float to, float ageAtFrom) {
  if (!(to > from)) return;
  // The half-open test fires a burst on a step boundary once, in the later step.
  for (const ParticleBurst& burst : emitter_.bursts)
    if (burst.time >= from && burst.time < to) EmitAged(burst.count, ageAtFrom - (burst.time - from));
  const float rate = emitter_.rateOverTime;
  if (!(rate > 0)) return;
  // The k-th particle owed is due when the debt reaches k; each is emitted at the instant it falls due.
  const float owed = rateDebt_ + rate * (to - from);
  // The cap bounds the loop and keeps the conversion to int in range after a huge step.
  const int due = static_cast<int>(std::min(owed, static_cast<float>(emitter_.maxParticles) + 1.0f));
  // At rate 10 with debt 0.5, a 0.1 s step owes 1.5: one particle, due 0.05 s in and so 0.05 s old
  // at the end.
  for (int k = 1; k <= due; ++k) EmitAged(1, ageAtFrom - (static_cast<float>(k) - rateDebt_) / rate);
  rateDebt_ = std::max(0.0f, owed - std::floor(owed));
}

void ParticleSystem::EmitAged(int count, float age) {
  const Transform* t = GetTransform();
  const Vector3 origin = t ? t->GetPosition() : Vector3{};
  const Quaternion rotation = t ? t->GetRotation() : Quaternion::Identity();
  const Vector3 gravity{0, -ParticleEmitter::kGravity * emitter_.gravityModifier, 0};
  age = std::max(0.0f, age);
  for (int i = 0; i < count; ++i) {
    if (particles_.size() >= static_cast<std::size_t>(std::max(0, emitter_.maxParticles))) return;
    Vector3 position, direction;
    emitter_.shape.Sample(rng_, position, direction);
    Particle p;
    p.lifetime = emitter_.startLifetime.Pick(rng_);
    const float speed = emitter_.startSpeed.Pick(rng_);
    p.size = emitter_.startSize.Pick(rng_);
    p.startColor = emitter_.startColor.Pick(rng_);
    // Tested after the picks, so a particle that has already expired still uses up its draws.
    if (age >= p.lifetime) continue;
    p.age = age;
    p.velocity = rotation * direction * speed + gravity * age;
    p.position = origin + rotation * position + p.velocity * age;
    particles_.push_back(p);
  }
}

bool ParticleSystem::IsDrawable() const { return IsActiveAndEnabled() && !particles_.empty(); }

Bounds ParticleSystem::GetBounds() const {
  if (particles_.empty()) return Renderer::GetBounds();
  // Starting from a particle's position keeps the world origin out of the box; the empty case has
  // to return first, as front() needs an element.
  Bounds out{particles_.front().position, {}};
  for (const Particle& p : particles_) {
    const Vector3 half{p.size / 2, p.size / 2, p.size / 2};
    out.Encapsulate(p.position - half);
    out.Encapsulate(p.position + half);
  }
  return out;
}

void ParticleSystem::DescribeFields(Fields<ParticleSystem>& f) {
  f.Inherit<Renderer>()("duration", &ParticleSystem::duration_)
      .Range(0, 1e6)("looping", &ParticleSystem::looping_)("playOnAwake", &ParticleSystem::playOnAwake_)(
          "emitter", &ParticleSystem::emitter_);
}

}  // namespace eng
