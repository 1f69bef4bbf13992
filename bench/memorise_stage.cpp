// A memorise stage switch on a 400-tile level: every tile of the stage returned to its pool, the next
// stage's contents reset and given the question texture, 400 tiles lent again at newly shuffled points, the
// islands rebuilt and the memorise routine started, then one frame of the engine. Goal below 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/tile_field.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "framework/testing/framework_host.h"
#include "game/flow/game_settings.h"
#include "game/game_types.h"
#include "game/levels/level_tile_islands_calculator.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"

namespace {

constexpr int kTiles = 400;
using bench_tiles::kFrame;


struct World {
  World() : host(bench_tiles::HostOptions()) {
    Zarvik::RegisterGameTypes();
    auto* settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
    settings->gamePerfectMatchSettings.tileQuestionTexture = &question;
    bench_tiles::AddTileRect(resources);
    for (const auto& [path, count] : {std::pair{"Tiles/Three", 3}, std::pair{"Tiles/Four", 4}}) {
      auto* s = resources.AddForTests(path, std::make_unique<Zarvik::Game::TilesContentSettings>());
      for (int i = 0; i < count; ++i) s->tilesContent.emplace_back();
      s->OnEditorValidate();
    }
    const eng::Template* tpl =
        bench_tiles::AddLevel(resources, bench_tiles::LevelJson("LevelPerfectMatch", R"(["Tiles/Three", "Tiles/Four"])", kTiles));
    host.GetEngine().Start();
    auto& engine = host.GetEngine();
    bench_tiles::AddTileServices(engine);
    level = eng::Instantiate(*tpl)->GetComponent<Zarvik::Game::LevelPerfectMatch>();
    host.Step(2, kFrame);
  }
  // The level goes before the contents it reads on the way out: the assets die before the engine.
  ~World() { host.GetEngine().DestroyImmediate(level->GetGameObject()); }

  Kestrin::FrameworkHost host;
  eng::Resources resources;
  eng::Texture2D question{4, 4};
  Zarvik::Game::LevelPerfectMatch* level = nullptr;
};

void BM_StageSwitchFrame(benchmark::State& state) {
  World w;
  int stage = 0;
  for (auto _ : state) {
    // Back and forth between the two stages: each switch returns and relends all 400 tiles.
    stage = 1 - stage;
    w.level->nextTileContentSettingsIndex = stage;
    w.level->TryRunNextTilesForMemorise();
    w.host.Step(1, kFrame);
  }
  state.counters["tiles"] = static_cast<double>(w.level->GetAllTiles().size());
}
BENCHMARK(BM_StageSwitchFrame)->Unit(benchmark::kMicrosecond);

// The islands of the 400 spawned tiles alone, the part of the switch that is the level's own work.
void BM_IslandRebuild(benchmark::State& state) {
  World w;
  for (auto _ : state) benchmark::DoNotOptimize(Zarvik::Game::LevelTileIslandsCalculator(*w.level).IslandsCount());
}
BENCHMARK(BM_IslandRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
