// One physics step of a tiles race: 10 dynamic capsule racers running over 400 static tile boxes (20 x 20).
// The step_pct counter is the share of a 20 ms physics step one step takes; read the median line.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "framework/testing/framework_host.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kGrid = 20;
constexpr float kTile = 2.0f;
constexpr int kRacers = 10;

struct Racer {
  eng::Rigidbody* body;
  eng::Vector3 run;
};

void BM_PhysicsStep(benchmark::State& state) {
  Kestrin::FrameworkHost::Options options;
  options.fixedDeltaTime = kStep;
  Kestrin::FrameworkHost host(options);
  auto& engine = host.GetEngine();
  for (int x = 0; x < kGrid; ++x) {
    for (int z = 0; z < kGrid; ++z) {
      auto* tile = engine.CreateGameObject("tile");
      tile->SetLayer(8);
      tile->GetTransform()->SetPosition({x * kTile, -0.25f, z * kTile});
      tile->AddComponent<eng::BoxCollider>()->SetSize({kTile, 0.5f, kTile});
    }
  }
  std::vector<Racer> racers;
  for (int i = 0; i < kRacers; ++i) {
    auto* g = engine.CreateGameObject("racer");
    g->SetLayer(9);
    g->GetTransform()->SetPosition({2.0f + 3.5f * i, 1.0f, 4.0f + 2.5f * (i % 4)});
    auto* capsule = g->AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2.0f);
    auto* rb = g->AddComponent<eng::Rigidbody>();
    rb->SetConstraints(eng::FreezeRotation);
    racers.push_back({rb, {i % 2 ? 4.0f : -4.0f, 0, i % 3 ? 3.0f : -3.0f}});
  }
  auto world = eng::PhysicsWorld::Current();

  // As the racers' movement does every step: horizontal velocity written, vertical kept; they turn back at
  // the edges so the scene stays the same however long the benchmark runs.
  auto drive = [&racers] {
    for (auto& r : racers) {
      const eng::Vector3 p = r.body->GetPosition();
      if (p.x < 1 || p.x > (kGrid - 1) * kTile - 1) r.run.x = p.x < 1 ? 4.0f : -4.0f;
      if (p.z < 1 || p.z > (kGrid - 1) * kTile - 1) r.run.z = p.z < 1 ? 3.0f : -3.0f;
      r.body->SetVelocity({r.run.x, r.body->GetVelocity().y, r.run.z});
    }
  };
  // Settle onto the tiles first, so the timed steps are steady running.
  for (int i = 0; i < 100; ++i) {
    drive();
    world->Step(kStep);
  }

  for (auto _ : state) {
    drive();
    world->Step(kStep);
  }
  // Seconds per step / 20 ms, as a percentage.
  state.counters["step_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStep / 100.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["racer_y"] = racers[0].body->GetPosition().y;
}

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
