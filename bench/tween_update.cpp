// One frame of the tween engine under a busy scene: 500 value tweens and 100 looping sequences.
// The frame_pct counter is the share of a 16.6 ms frame one Update takes; the goal is below 0.5.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFloatTweens = 250;
constexpr int kVectorTweens = 250;
constexpr int kSequences = 100;

void BM_TweenUpdate(benchmark::State& state) {
  eng::Random rng(42);
  eng::TweenManager tm(rng);
  tm.SetCapacity(kFloatTweens + kVectorTweens + kSequences * 3, kSequences);
  std::vector<float> floats(kFloatTweens + kSequences * 2, 0.0f);
  std::vector<eng::Vector3> vectors(kVectorTweens + kSequences, eng::Vector3{});
  long callbacks = 0;

  // Endless loops keep the scene steady however long the benchmark runs.
  for (int i = 0; i < kFloatTweens; ++i) {
    float* f = &floats[static_cast<std::size_t>(i)];
    tm.To([f] { return *f; }, [f](float v) { *f = v; }, 10.0f, 0.5f + 0.01f * static_cast<float>(i % 50))
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (int i = 0; i < kVectorTweens; ++i) {
    eng::Vector3* v = &vectors[static_cast<std::size_t>(i)];
    tm.To([v] { return *v; }, [v](eng::Vector3 x) { *v = x; }, eng::Vector3{1, 2, 3},
          0.75f + 0.01f * static_cast<float>(i % 30))
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (int i = 0; i < kSequences; ++i) {
    float* a = &floats[static_cast<std::size_t>(kFloatTweens + 2 * i)];
    float* b = a + 1;
    eng::Vector3* v = &vectors[static_cast<std::size_t>(kVectorTweens + i)];
    tm.CreateSequence()
        .Append(tm.To([a] { return *a; }, [a](float x) { *a = x; }, 1.0f, 0.3f))
        .Join(tm.To([b] { return *b; }, [b](float x) { *b = x; }, 2.0f, 0.2f))
        .Append(tm.To([v] { return *v; }, [v](eng::Vector3 x) { *v = x; }, eng::Vector3{0, 1, 0}, 0.4f))
        .AppendInterval(0.1f + 0.01f * static_cast<float>(i % 10))
        .AppendCallback([&callbacks] { ++callbacks; })
        .Append(tm.To([a] { return *a; }, [a](float x) { *a = x; }, 0.0f, 0.3f))
        .SetLoops(-1);
  }
  // Warm up past every start so the timed frames are steady-state.
  for (int i = 0; i < 120; ++i) tm.Update(eng::UpdateType::Normal, kDt, kDt);

  for (auto _ : state) {
    tm.Update(eng::UpdateType::Normal, kDt, kDt);
    benchmark::DoNotOptimize(floats.data());
    benchmark::DoNotOptimize(vectors.data());
  }
  benchmark::DoNotOptimize(callbacks);
  // Seconds per frame / 16.6 ms, as a percentage.
  state.counters["frame_pct"] = benchmark::Counter(static_cast<double>(state.iterations()) * 16.6e-3 / 100.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["active"] = tm.TotalActive();
}

BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
