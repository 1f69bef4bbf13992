// The shipped racers in motion: eight of the racer template on the shipped project and content, running
// (their controllers in the running states, the character animator setting the speed every step):
//   BM_RacerAnimatorsFrame   one update of the eight animators (sampling, blending, writing twelve bones);
//                            goal below 0.05 ms;
//   BM_RacerPuppetsStep      one engine frame of one physics step with the eight puppets kinematic on
//                            their model's pose and one of the racers knocked over (active and limp);
//                            goal below 0.4 ms.
// Read the median line of each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "game/racers/character.h"
#include "framework/testing/framework_host.h"
#include "game/game_types.h"

namespace {

constexpr int kRacers = 8;

Kestrin::FrameworkHost::Options Unstarted() {
  Kestrin::FrameworkHost::Options o;
  o.start = false;
  return o;
}

struct Racers {
  Kestrin::FrameworkHost host{Unstarted()};
  std::unique_ptr<eng::Resources> resources;
  std::vector<Zarvik::Game::Character*> racers;

  Racers() {
    Zarvik::RegisterGameTypes();
    const std::string content = std::string(GAME_SOURCE_DIR) + "/content";
    eng::ApplyProject(host.GetEngine(), eng::LoadProject(content));
    resources = std::make_unique<eng::Resources>(content);
    host.GetEngine().Start();
    eng::GameObject* floor = host.GetEngine().CreateGameObject("Floor");
    floor->SetLayer(eng::Layers::NameToLayer("Ground"));
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<eng::BoxCollider>()->SetSize({400, 1, 400});
    const auto* tpl = resources->Load<eng::Template>("Racers/Racer");
    for (int i = 0; i < kRacers; ++i) {
      auto* c = eng::Instantiate(*tpl)->GetComponent<Zarvik::Game::Character>();
      c->OnReset({(i - 3.5f) * 3, 0, 0}, eng::Quaternion::Identity());
      c->EnterMoveState();
      c->SetDirectionInput({0, 0, 0.8f});
      c->SetIsMoving(true);
      racers.push_back(c);
    }
    host.Step(32);
  }
};

void BM_RacerAnimatorsFrame(benchmark::State& state) {
  Racers scene;
  std::vector<eng::Animator*> animators;
  for (auto* c : scene.racers) animators.push_back(c->animator.Get());
  for (auto _ : state)
    for (eng::Animator* a : animators) a->Update(1.0f / 60);
}

void BM_RacerPuppetsStep(benchmark::State& state) {
  Racers scene;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 128 == 0) {
      state.PauseTiming();
      // Knocked over again every two seconds, so one racer keeps tumbling while the others run.
      Zarvik::Game::Character* c = scene.racers.front();
      if (!c->IsRagdoll()) c->TryPushRagdoll({0, 0.2f, 1}, 2);
      state.ResumeTiming();
    }
    scene.host.Step(1);
  }
}

}  // namespace

BENCHMARK(BM_RacerAnimatorsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RacerPuppetsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
