// One headless frame of the first tiles race on the shipped content, with its physics steps, while a colour
// call runs: the three bots deciding and walking their paths (sure-footed, so the race replays the same
// level: the idle player loses it); goal at most 0.5 ms. Also the navigation bake of that spawned level (done once per level, inside the fade; goal
// below 20 ms) and one path query from the start to the finish. bench_nav_bake holds the 400-tile figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_game_manager.h"
#include "game/levels/colour_call/next_tile_content_select_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/racers/bots/bots_navigation.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"
#include "game/racers/bots/bot_manager.h"
#include "tests/apps/game_run.h"
#include "tests/apps/sure_footed_bots.h"

namespace {

constexpr float kFrame = 1.0f / 64;

bool CallRunning() {
  auto* call = Zarvik::Game::NextTileContentSelectManager::GetInstance();
  return call && call->IsCountdownRunning();
}

bool Decided() {
  auto* game = Zarvik::Global::GlobalGameManager::GetInstance()->TryGetGameState();
  return game->IsGameSucceed() || game->IsGameLosed();
}

Zarvik::Game::ILevel* Level() { return Zarvik::Game::GenerationManager::GetInstance()->TryGetSpawnedLevel(); }

/// A run at the start of the first race, its bots sure-footed.
struct RaceAtTheStart {
  RaceAtTheStart() { Start(); }
  void Start() {
    run.PlayToTheStart();
    managers = run.host.GetEngine().FindObjectsOfType<Zarvik::Game::BotManager>(true);
    if (sure.empty()) sure = bots_test::SureFooted(managers);
    bots_test::UseSettings(managers, sure);
  }
  road_test::GameRun run;
  std::vector<Zarvik::Game::BotManager*> managers;
  std::vector<std::unique_ptr<Zarvik::Game::BotSettings>> sure;
};

void BM_HeadlessFrameDuringACall(benchmark::State& state) {
  RaceAtTheStart race;
  auto& host = race.run.host;
  for (auto _ : state) {
    if (!CallRunning()) {
      state.PauseTiming();
      // Between calls, and once the bots have decided the race, the same level again.
      if (Decided()) {
        race.run.BackToTheLobby();
        race.Start();
      }
      host.StepUntil([] { return CallRunning() || Decided(); }, 64 * 30, "a colour call", kFrame);
      state.ResumeTiming();
      if (!CallRunning()) continue;
    }
    host.Step(1, kFrame);
  }
  auto* tiled = dynamic_cast<Zarvik::Game::ILevelWithTiles*>(Level());
  state.counters["tiles"] = tiled ? static_cast<double>(tiled->GetAllTiles().size()) : 0;
  state.counters["racers"] = 4;
}
BENCHMARK(BM_HeadlessFrameDuringACall)->Unit(benchmark::kMicrosecond);

void BM_SpawnedLevelBake(benchmark::State& state) {
  RaceAtTheStart race;
  auto* nav = Zarvik::Game::BotsNavigation::Instance();
  for (auto _ : state)
    if (nav->Bake(*Level()->GetGameObject()) != eng::NavBakeResult::Baked) state.SkipWithError("bake failed");
  state.counters["polygons"] = nav->GetMesh().PolygonCount();
}
BENCHMARK(BM_SpawnedLevelBake)->Unit(benchmark::kMillisecond);

void BM_SpawnedLevelPathToTheFinish(benchmark::State& state) {
  RaceAtTheStart race;
  auto* nav = Zarvik::Game::BotsNavigation::Instance();
  const eng::Vector3 from = Zarvik::Game::PlayerManager::GetInstance()->GetCharacter()->GetTransform()->GetPosition();
  const eng::Vector3 to = Level()->GetLevelFinishPosition();
  std::size_t corners = 0;
  for (auto _ : state) {
    auto path = nav->TryCalculatePath(from, to);
    if (!path) state.SkipWithError("no path");
    corners = path ? path->size() : 0;
    benchmark::DoNotOptimize(corners);
  }
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_SpawnedLevelPathToTheFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
