// Particle simulation: 10 looping effects of about 200 live particles each (rate 200/s, a one-second life,
// random start values, gravity), stepped by one 1/60 s frame. per_particle is the frame's cost over the live
// particles, emission included; the goal is well under a frame for all of them (2,000 particles).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/testing/test_host.h"

namespace {

void BM_ParticleSimulate(benchmark::State& state) {
  constexpr int kEffects = 10;
  constexpr float kFrame = 1 / 60.0f;
  eng::TestHost host;
  std::vector<eng::ParticleSystem*> effects;
  for (int i = 0; i < kEffects; ++i) {
    auto* object = eng::CreateGameObject("effect");
    object->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
    auto* p = object->AddComponent<eng::ParticleSystem>();
    eng::ParticleEmitter& e = p->Emitter();
    e.rateOverTime = 200;
    e.startLifetime = {0.9f, 1.1f};
    e.startSpeed = {2, 5};
    e.startSize = {0.1f, 0.3f};
    e.startColor = {eng::Color{1, 0.8f, 0, 1}, eng::Color{1, 0.2f, 0.4f, 1}};
    e.colorOverLifetime.SetKeys({{eng::Color::White(), 0}}, {{1, 0}, {0, 1}});
    e.gravityModifier = 1;
    e.maxParticles = 220;
    p->SetDuration(1);
    p->SetLooping(true);
    p->Play();
    effects.push_back(p);
  }
  for (int f = 0; f < 120; ++f)
    for (auto* p : effects) p->Simulate(kFrame);  // to the steady count
  double live = 0;
  for (auto _ : state) {
    for (auto* p : effects) p->Simulate(kFrame);
    benchmark::ClobberMemory();
  }
  for (auto* p : effects) live += static_cast<double>(p->ParticleCount());
  state.counters["particles"] = live;
  state.counters["per_particle"] =
      benchmark::Counter(live, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ParticleSimulate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
