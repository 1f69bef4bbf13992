// One frame of the tween engine under a busy scene: 500 value tweens and 100 looping sequences.
// The frame_pct counter is the share of a 16.6 ms frame one Update takes; the goal is below 0.5.
// BM_TweenVersusPlainArray puts the 500 value tweens beside a plain array doing the same work; the
// goal for its ratio is at most 2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace {

// Steps a tween manager by hand at a fixed 60 frames a second and times what each step costs. Both
// benchmarks add the same 500 endless value tweens, warm up, then time further steps; the first
// also adds sequences, the second steps a plain array in the same iteration. The tweens read and
// write floats and vectors through raw pointers, so those buffers get their full size before a
// tween is added and are not resized afterwards.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFloatTweens = 250;
constexpr int kVectorTweens = 250;
constexpr int kSequences = 100;
// 120 frames are 2 s, longer than the longest one-way tween (1.04 s) and the longest sequence pass
// (about 1.19 s).
constexpr int kWarmUpFrames = 120;

// Runs from 0.5 s to 0.99 s and repeats from i = 50, so the tweens turn round on different frames.
float FloatDuration(int i) { return 0.5f + 0.01f * static_cast<float>(i % 50); }
float VectorDuration(int i) { return 0.75f + 0.01f * static_cast<float>(i % 30); }
const eng::Vector3 kVectorEnd{1, 2, 3};

// Endless loops keep the scene steady however long the benchmark runs.
void AddValueTweens(eng::TweenManager& tm, std::vector<float>& floats, std::vector<eng::Vector3>& vectors) {
  // No ease is set here, so the float tweens take the manager's default; the plain array has to
  // copy that default to do equal work.
  for (int i = 0; i < kFloatTweens; ++i) {
    float* f = &floats[static_cast<std::size_t>(i)];
    tm.To([f] { return *f; }, [f](float v) { *f = v; }, 10.0f, FloatDuration(i)).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (int i = 0; i < kVectorTweens; ++i) {
    eng::Vector3* v = &vectors[static_cast<std::size_t>(i)];
    tm.To([v] { return *v; }, [v](eng::Vector3 x) { *v = x; }, kVectorEnd, VectorDuration(i))
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
}

// frame_pct is an inverted rate, so it grows with the time per Update: 83 us gives 0.5.
void BM_TweenUpdate(benchmark::State& state) {
  eng::Random rng(42);
  eng::TweenManager tm(rng);
  tm.SetCapacity(kFloatTweens + kVectorTweens + kSequences * 3, kSequences);
  // The extra elements belong to the sequences: sequence i uses floats 250 + 2i and 251 + 2i, up
  // to 449 for i = 99, and vector 250 + i.
  std::vector<float> floats(kFloatTweens + kSequences * 2, 0.0f);
  std::vector<eng::Vector3> vectors(kVectorTweens + kSequences, eng::Vector3{});
  long callbacks = 0;

  AddValueTweens(tm, floats, vectors);
  for (int i = 0; i < kSequences; ++i) {
    float* a = &floats[static_cast<std::size_t>(kFloatTweens + 2 * i)];
    float* b = a + 1;
    eng::Vector3* v = &vectors[static_cast<std::size_t>(kVectorTweens + i)];
    // The closing tween brings a back to 0, so the next pass has the same distance to cover.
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
  for (int i = 0; i < kWarmUpFrames; ++i) tm.Update(eng::UpdateType::Normal, kDt, kDt);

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

// The least a hand-written loop does for the same tweens: advance, bounce back and forth, ease, write.
template <class T>
struct PlainTween {
  T start, end;
  // elapsed is the place in a there-and-back cycle and stays below twice the duration.
  float duration, elapsed;
  eng::Ease ease;
  T* target;
};

template <class T>
void UpdatePlain(std::vector<PlainTween<T>>& tweens, float dt) {
  for (PlainTween<T>& p : tweens) {
    p.elapsed += dt;
    // Subtracting keeps the overshoot, so no time is lost at the wrap. Once is enough because dt
    // is far shorter than a cycle.
    if (p.elapsed >= 2 * p.duration) p.elapsed -= 2 * p.duration;
    // With duration 0.5, elapsed 0.75 gives 2 - 1.5 = 0.5, halfway back.
    const float linear = p.elapsed < p.duration ? p.elapsed / p.duration : 2 - p.elapsed / p.duration;
    *p.target = p.start + (p.end - p.start) * eng::Evaluate(p.ease, linear);
  }
}

void BM_TweenVersusPlainArray(benchmark::State& state) {
  eng::Random rng(42);
  eng::TweenManager tm(rng);
  tm.SetCapacity(kFloatTweens + kVectorTweens, 0);
  std::vector<float> floats(kFloatTweens, 0.0f);
  std::vector<eng::Vector3> vectors(kVectorTweens, eng::Vector3{});
  AddValueTweens(tm, floats, vectors);

  // Separate buffers, so neither side overwrites the other's values.
  std::vector<float> plainFloats(kFloatTweens, 0.0f);
  std::vector<eng::Vector3> plainVectors(kVectorTweens, eng::Vector3{});
  std::vector<PlainTween<float>> plainFloatTweens;
  std::vector<PlainTween<eng::Vector3>> plainVectorTweens;
  for (int i = 0; i < kFloatTweens; ++i)
    plainFloatTweens.push_back({0.0f, 10.0f, FloatDuration(i), 0.0f, tm.Defaults().ease,
                                &plainFloats[static_cast<std::size_t>(i)]});
  for (int i = 0; i < kVectorTweens; ++i)
    plainVectorTweens.push_back({eng::Vector3{}, kVectorEnd, VectorDuration(i), 0.0f, eng::Ease::InOutSine,
                                 &plainVectors[static_cast<std::size_t>(i)]});

  // Equal warm-up leaves both sides at the same point of their cycles.
  for (int i = 0; i < kWarmUpFrames; ++i) {
    tm.Update(eng::UpdateType::Normal, kDt, kDt);
    UpdatePlain(plainFloatTweens, kDt);
    UpdatePlain(plainVectorTweens, kDt);
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration tweenTime{}, plainTime{};
  // The benchmark's own time covers both halves; only the clock readings tell them apart.
  for (auto _ : state) {
    const auto t0 = Clock::now();
    tm.Update(eng::UpdateType::Normal, kDt, kDt);
    benchmark::DoNotOptimize(floats.data());
    benchmark::DoNotOptimize(vectors.data());
    const auto t1 = Clock::now();
    UpdatePlain(plainFloatTweens, kDt);
    UpdatePlain(plainVectorTweens, kDt);
    benchmark::DoNotOptimize(plainFloats.data());
    benchmark::DoNotOptimize(plainVectors.data());
    const auto t2 = Clock::now();
    tweenTime += t1 - t0;
    plainTime += t2 - t1;
  }
  // Counts single tween updates, not frames: 10 us a frame over 500 tweens reads as 20 ns.
  const double perFrame = static_cast<double>(state.iterations()) * (kFloatTweens + kVectorTweens);
  const double tweenNs = std::chrono::duration<double, std::nano>(tweenTime).count() / perFrame;
  const double plainNs = std::chrono::duration<double, std::nano>(plainTime).count() / perFrame;
  state.counters["tween_ns"] = tweenNs;
  state.counters["plain_ns"] = plainNs;
  state.counters["ratio"] = plainNs > 0 ? tweenNs / plainNs : 0;
}

BENCHMARK(BM_TweenVersusPlainArray)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
