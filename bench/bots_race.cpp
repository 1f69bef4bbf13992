// A whole race raced headless by the bots on the shipped content, the player idle at the start: from Play
// (the fade, the countdown and the bots' show) to the full podium, on the first tiles race and on the first
// fuel race. Reported as simulated seconds per wall second (sim_x_real); goal at least 100x real time. In the
// tiles race the bots are sure-footed (see tests/apps/sure_footed_bots.h), so the race has an end and each
// run races the same; the fuel race's bots play their own shipped configuration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "game/flow/finish_pedestal_manager.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/bots/bot_manager.h"
#include "tests/apps/game_run.h"
#include "tests/apps/sure_footed_bots.h"

namespace {

constexpr float kFrame = 1.0f / 64;

bool PodiumFull() {
  auto* pedestals = Zarvik::Game::FinishPedestalManager::GetInstance();
  auto* podium = pedestals ? pedestals->GetFinishPedestal() : nullptr;
  return podium && !podium->HasAvailablePlaces();
}

// `level`: the stored level the lobby offers next (0 the first tiles race). `sureFooted`: the bots never
// choose a wrong tile.
void RaceToTheFullPodium(benchmark::State& state, int level, bool sureFooted) {
  double simulated = 0, wall = 0;
  eng::MemoryKeyValueStore saved;
  saved.SetInt("level", level);
  for (auto _ : state) {
    state.PauseTiming();
    auto owned = std::make_unique<road_test::GameRun>(&saved);
    road_test::GameRun& run = *owned;
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    if (!run.driver->Play()) {
      state.SkipWithError("Play was refused");
      return;
    }
    int frames = run.host.StepUntil([&run] { return run.driver->IsRaceRunning(); }, 64 * 20, "the race's start", kFrame);
    auto managers = run.host.GetEngine().FindObjectsOfType<Zarvik::Game::BotManager>(true);
    state.PauseTiming();
    const auto sure = bots_test::SureFooted(managers);
    if (sureFooted) bots_test::UseSettings(managers, sure);
    state.ResumeTiming();
    try {
      frames += run.host.StepUntil([] { return PodiumFull(); }, 64 * 300, "the full podium", kFrame);
    } catch (const std::runtime_error& e) {
      state.SkipWithError(e.what());
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    simulated += frames * static_cast<double>(kFrame);
    state.PauseTiming();  // the run's teardown is not the race
    owned.reset();
    state.ResumeTiming();
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_x_real"] = wall > 0 ? simulated / wall : 0;
}
void BM_BotsRaceDefaultLevel(benchmark::State& state) { RaceToTheFullPodium(state, 0, true); }
BENCHMARK(BM_BotsRaceDefaultLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first fuel race of the list (stored level 8): fuel pick-ups, flights over the gaps, one podium place.
void BM_BotsRaceFuelRace(benchmark::State& state) { RaceToTheFullPodium(state, 8, false); }
BENCHMARK(BM_BotsRaceFuelRace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
