// One physics step of a race with the racers' own work in it: 8 racers running over 400 tile boxes (20 x 20),
// each with its movement's velocity and ground test and its character's push detection, in a frame that
// holds exactly one step. Goal: under 0.25 ms; step_pct is the share of a 20 ms step it takes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "framework/testing/framework_host.h"
#include "game/game_types.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/jetpack/character_jetpack.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kGrid = 20;
constexpr float kTile = 2.0f;
constexpr int kRacers = 8;

struct Racer {
  Zarvik::Game::Character* character;
  eng::Vector3 run;
};

void BM_RacersStep(benchmark::State& state) {
  Kestrin::FrameworkHost::Options options;
  options.fixedDeltaTime = kStep;
  Kestrin::FrameworkHost host(options);
  Zarvik::RegisterGameTypes();
  eng::Layers::SetName(8, "Ground");
  eng::Layers::SetName(9, "CharacterCapsule");
  auto& engine = host.GetEngine();
  for (int x = 0; x < kGrid; ++x) {
    for (int z = 0; z < kGrid; ++z) {
      auto* tile = engine.CreateGameObject("tile");
      tile->SetLayer(8);
      tile->GetTransform()->SetPosition({x * kTile, -0.25f, z * kTile});
      tile->AddComponent<eng::BoxCollider>()->SetSize({kTile * 0.98f, 0.5f, kTile * 0.98f});
    }
  }
  std::vector<Racer> racers;
  for (int i = 0; i < kRacers; ++i) {
    auto* g = engine.CreateGameObject("racer");
    g->SetLayer(9);
    g->GetTransform()->SetPosition({4.0f + 4.0f * i, 0, 4.0f + 3.0f * (i % 4)});
    g->AddComponent<eng::Rigidbody>()->SetConstraints(eng::FreezeRotation);
    auto* capsule = g->AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    g->AddComponent<Zarvik::Game::CharacterJetpack>();
    auto* movement = g->AddComponent<Zarvik::Game::CharacterMovement>();
    movement->groundCheckOffset = 0.5f;
    movement->groundCheckLength = 0.6f;
    movement->groundLayerMask = 1 << 8;
    g->AddComponent<Zarvik::Game::CharacterGroundPoint>();
    g->AddComponent<Zarvik::Game::BaseballBat>();
    g->AddComponent<Zarvik::Game::BombThrower>();
    auto* c = g->AddComponent<Zarvik::Game::Character>();
    // Every other racer may be pushed, so every racer that may push finds candidates now and then.
    c->isPushableByCharacters = i % 2 == 1;
    c->OnReset(g->GetTransform()->GetPosition(), eng::Quaternion::Identity());
    c->EnterMoveState();
    racers.push_back({c, {i % 2 ? 1.0f : -1.0f, 0, i % 3 ? 0.7f : -0.7f}});
  }
  // As a driver would: run, and turn back at the edges so the scene stays the same however long it runs.
  auto drive = [&racers] {
    for (auto& r : racers) {
      const eng::Vector3 p = r.character->GetTransform()->GetPosition();
      if (p.x < 2 || p.x > (kGrid - 1) * kTile - 2) r.run.x = p.x < 2 ? 1.0f : -1.0f;
      if (p.z < 2 || p.z > (kGrid - 1) * kTile - 2) r.run.z = p.z < 2 ? 0.7f : -0.7f;
      r.character->SetDirectionInput(r.run);
      r.character->SetIsMoving(true);
    }
  };
  for (int i = 0; i < 100; ++i) {
    drive();
    host.Step(1, kStep);
  }
  for (auto _ : state) {
    drive();
    host.Step(1, kStep);
  }
  state.counters["step_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStep / 100.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  int running = 0;
  for (const auto& r : racers) running += r.character->GetCharacterMovement()->GetSpeed01() > 0 ? 1 : 0;
  state.counters["running"] = running;
}

BENCHMARK(BM_RacersStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
