// Ragdoll puppets of the racer model (12 jointed capsule bodies each) over 36 tile boxes, one engine frame of
// one physics step per iteration (the puppets' step hooks, the sync, Bullet's step and the read-back):
//   BM_RagdollActivePinned    8 puppets active at pin and muscle weight 1, standing on the tiles;
//   BM_RagdollActiveLimp      8 puppets active at 0, knocked over again every 2 s so they keep tumbling;
//   BM_RagdollKinematicAndOne 8 kinematic puppets on their model's pose and one of them active and limp.
// The time of an iteration is the time of one step; read the median line.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/physics/ragdoll/racer_model.h"
#include "engine/testing/test_host.h"

namespace {

constexpr int kPuppets = 8;
constexpr int kKnockEvery = 128;  // steps of 1/64 s

struct Scene {
  eng::TestHost host;
  std::vector<eng::RagdollPuppet*> puppets;

  Scene() {
    eng::Layers::SetName(14, "Ragdoll");
    for (int x = 0; x < 6; ++x)
      for (int z = 0; z < 6; ++z) {
        auto* tile = eng::CreateGameObject("Tile");
        tile->GetTransform()->SetPosition({(x - 2.5f) * 2, -0.25f, (z - 2.5f) * 2});
        tile->AddComponent<eng::BoxCollider>()->SetSize({1.96f, 0.5f, 1.96f});
      }
    for (int i = 0; i < kPuppets; ++i) {
      auto* racer = eng::CreateGameObject("Racer");
      racer->GetTransform()->SetPosition({(i % 4 - 1.5f) * 2.5f, 0.01f, (i / 4 - 0.5f) * 4});
      puppets.push_back(eng::BuildRacerModel(*racer->GetTransform()).puppet);
    }
    host.Step(2);
  }

  static void Knock(eng::RagdollPuppet& p, float pin, int i) {
    p.SetMode(eng::RagdollMode::Kinematic);
    p.SetPinWeight(pin);
    p.SetMuscleWeight(pin);
    p.SetMode(eng::RagdollMode::Active);
    for (eng::Rigidbody* b : p.GetMuscleBodies()) b->SetVelocity({i % 2 ? 2.0f : -2.0f, 1, i % 3 ? 2.5f : -2.5f});
  }
};

void BM_RagdollActivePinned(benchmark::State& state) {
  Scene scene;
  for (auto* p : scene.puppets) p->SetMode(eng::RagdollMode::Active);
  scene.host.Step(64);
  for (auto _ : state) scene.host.Step(1);
}

void BM_RagdollActiveLimp(benchmark::State& state) {
  Scene scene;
  int step = 0;
  for (auto _ : state) {
    if (step++ % kKnockEvery == 0) {
      state.PauseTiming();
      for (int i = 0; i < kPuppets; ++i) Scene::Knock(*scene.puppets[static_cast<std::size_t>(i)], 0, i + step);
      state.ResumeTiming();
    }
    scene.host.Step(1);
  }
}

void BM_RagdollKinematicAndOne(benchmark::State& state) {
  Scene scene;
  int step = 0;
  for (auto _ : state) {
    if (step++ % kKnockEvery == 0) {
      state.PauseTiming();
      Scene::Knock(*scene.puppets.front(), 0, step);
      state.ResumeTiming();
    }
    scene.host.Step(1);
  }
}

BENCHMARK(BM_RagdollActivePinned)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RagdollActiveLimp)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RagdollKinematicAndOne)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
