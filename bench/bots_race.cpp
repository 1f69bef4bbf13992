// A whole tiles race raced headless by the three bots on the shipped content, the player idle at the start:
// from Play (the fade, the countdown and the bots' show) to the full podium. Reported as simulated seconds
// per wall second (sim_x_real); goal at least 100x real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/flow/finish_pedestal_manager.h"
#include "game/racers/finish_pedestal.h"
#include "tests/apps/game_run.h"

namespace {

constexpr float kFrame = 1.0f / 64;

bool PodiumFull() {
  auto* pedestals = Zarvik::Game::FinishPedestalManager::GetInstance();
  auto* podium = pedestals ? pedestals->GetFinishPedestal() : nullptr;
  return podium && !podium->HasAvailablePlaces();
}

void BM_BotsRaceDefaultLevel(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    road_test::GameRun run;
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    if (!run.driver->Play()) {
      state.SkipWithError("Play was refused");
      return;
    }
    const int frames = run.host.StepUntil([] { return PodiumFull(); }, 64 * 300, "the full podium", kFrame);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    simulated += frames * static_cast<double>(kFrame);
    state.PauseTiming();  // the run's teardown is not the race
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_x_real"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_BotsRaceDefaultLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
