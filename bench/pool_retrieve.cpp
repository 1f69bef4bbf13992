// Lending a pooled element and giving it back, against making the same object from its template and
// destroying it. The pools exist because the second is too slow to do many times a frame; the goal is a
// pool at least 20 times cheaper.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/assets/content_error.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "framework/pools/pools_manager.h"
#include "framework/testing/framework_host.h"

namespace {

class BenchBrick : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(BenchBrick)
  int value = 0;
  float spin = 0;
  static void DescribeFields(eng::Fields<BenchBrick>& f) { f("value", &BenchBrick::value)("spin", &BenchBrick::spin); }
  void OnRetrieved() override { ++retrieved; }
  int retrieved = 0;
};

class BenchGlow : public eng::Component {
 public:
  ENG_COMPONENT(BenchGlow)
  float strength = 1;
  static void DescribeFields(eng::Fields<BenchGlow>& f) { f("strength", &BenchGlow::strength); }
};

// A root with the element, an effect and a glow, and a child with its own glow.
const char* const kBrick = R"({"name": "brick", "components": [
  {"$type": "BenchBrick", "value": 5, "spin": 1.5},
  {"$type": "ParticleSystem", "duration": 0.5, "looping": false, "playOnAwake": false},
  {"$type": "BenchGlow", "strength": 2}],
  "children": [{"name": "shine", "position": {"x": 0, "y": 1, "z": 0}, "components": [{"$type": "BenchGlow"}]}]})";

struct World {
  World() : host(Options()) {
    ENG_REGISTER_COMPONENT(BenchBrick);
    ENG_REGISTER_COMPONENT(BenchGlow);
    brick = resources.AddForTests(
        "Pools/Brick", eng::Template::FromJson(eng::ParseJson(kBrick, "Brick.tpl.json"), "Brick.tpl.json"));
    host.GetEngine().Start();
    // Warm the pool as a level would: the element has lived a frame (so the engine knows which per-frame
    // hooks it uses) and every measured retrieve reuses it.
    BenchBrick* b = Kestrin::PoolsManager::RetrieveElement<BenchBrick>();
    host.Step(2);
    Kestrin::PoolsManager::ReturnElement(b);
  }
  static Kestrin::FrameworkHost::Options Options() {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    o.start = false;
    return o;
  }
  void PoolCycle() {
    BenchBrick* b = Kestrin::PoolsManager::RetrieveElement<BenchBrick>();
    benchmark::DoNotOptimize(b);
    Kestrin::PoolsManager::ReturnElement(b);
  }
  void CreateCycle() {
    eng::GameObject* g = eng::Instantiate(*brick);
    benchmark::DoNotOptimize(g);
    eng::DestroyImmediate(g);
    host.Step();  // frees the destroyed objects
  }

  Kestrin::FrameworkHost host;
  eng::Resources resources;
  const eng::Template* brick = nullptr;
};

void BM_PoolRetrieveAndReturn(benchmark::State& state) {
  World w;
  for (auto _ : state) w.PoolCycle();
}
BENCHMARK(BM_PoolRetrieveAndReturn);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  World w;
  for (auto _ : state) w.CreateCycle();
}
BENCHMARK(BM_InstantiateAndDestroy);

// The floor under the pool: waking and hiding the same object, which every retrieve and return does.
void BM_ActivateAndDeactivate(benchmark::State& state) {
  World w;
  BenchBrick* b = Kestrin::PoolsManager::RetrieveElement<BenchBrick>();
  eng::GameObject* g = b->GetGameObject();
  for (auto _ : state) {
    g->SetActive(false);
    g->SetActive(true);
  }
}
BENCHMARK(BM_ActivateAndDeactivate);

// Both in one run, so the ratio comes out as a figure of its own.
void BM_PoolSpeedup(benchmark::State& state) {
  World w;
  using Clock = std::chrono::steady_clock;
  constexpr int kCycles = 200;
  Clock::duration pool{}, create{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kCycles; ++i) w.PoolCycle();
    auto t1 = Clock::now();
    for (int i = 0; i < kCycles; ++i) w.CreateCycle();
    auto t2 = Clock::now();
    pool += t1 - t0;
    create += t2 - t1;
  }
  const double poolNs = std::chrono::duration<double, std::nano>(pool).count();
  const double createNs = std::chrono::duration<double, std::nano>(create).count();
  const double cycles = static_cast<double>(state.iterations()) * kCycles;
  state.counters["pool_ns"] = poolNs / cycles;
  state.counters["create_ns"] = createNs / cycles;
  state.counters["speedup"] = poolNs > 0 ? createNs / poolNs : 0;
  state.counters["goal_speedup"] = 20;
}
BENCHMARK(BM_PoolSpeedup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
