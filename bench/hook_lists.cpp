// The per-frame hook walk: one whole frame of 1,000 or 5,000 ticking components, each on its own object
// among as many objects that do not tick. per_ticking is the frame's cost divided by the ticking
// components; the goal is at most 20 ns at 5,000. The toggling variant switches a tenth of them off and a
// tenth back on every frame, so the list also settles every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_host.h"

namespace {

struct Ticker : eng::Component {
  ENG_COMPONENT(Ticker)
  std::uint64_t ticks = 0;
  void OnFrame() override { ++ticks; }
};

struct Idle : eng::Component {
  ENG_COMPONENT(Idle)
};

void Walk(benchmark::State& state, bool toggling) {
  const int n = static_cast<int>(state.range(0));
  eng::TestHost host;
  std::vector<Ticker*> tickers;
  tickers.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Interleaved with idle objects, so the tickers lie apart in memory as they would in a level.
    eng::CreateGameObject("idle")->AddComponent<Idle>();
    tickers.push_back(eng::CreateGameObject("ticker")->AddComponent<Ticker>());
  }
  host.Step();  // first-frame hooks
  std::size_t next = 0;
  const std::size_t step = 10;
  for (auto _ : state) {
    if (toggling) {
      // A tenth off, and the tenth switched off last frame back on (it rejoins in its old place).
      for (std::size_t i = next; i < tickers.size(); i += step) tickers[i]->SetEnabled(true);
      next = (next + 1) % step;
      for (std::size_t i = next; i < tickers.size(); i += step) tickers[i]->SetEnabled(false);
    }
    host.Step();
  }
  benchmark::DoNotOptimize(tickers.front()->ticks);
  state.counters["per_ticking"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HookListWalk(benchmark::State& state) { Walk(state, false); }
void BM_HookListWalkToggling(benchmark::State& state) { Walk(state, true); }

}  // namespace

BENCHMARK(BM_HookListWalk)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HookListWalkToggling)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
