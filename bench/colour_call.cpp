// The colour call's cost on a 400-tile default level of four contents (about 300 tiles of the other
// colours). BM_CallEndFrame: the end of a call as its frame sees it, the end event (colliders off, the hide
// sequence made) and one frame of the engine; goal below 1 ms. BM_IdleFrame: a frame with every tile solid.
// BM_StayFrame and BM_FadeFrame: a frame while the other colours are away, and one in the middle of a fade;
// the fade animates one tween per content and one shared material, so it must cost less than 0.05 ms over
// the stay frame (the same colliders off) whatever the tile count: both run on 100, 400 and 1,600 tiles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/tile_field.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/testing/framework_host.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/game_types.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"

namespace {

constexpr int kTiles = 400;
using bench_tiles::kFrame;

struct World {
  explicit World(int tiles = kTiles) : host(bench_tiles::HostOptions()) {
    Zarvik::RegisterGameTypes();
    auto* settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
    settings->tileSettings.hideTileTime = 2;
    bench_tiles::AddTileRect(resources);
    four = resources.AddForTests("Tiles/Four", std::make_unique<Zarvik::Game::TilesContentSettings>());
    for (int i = 0; i < 4; ++i) four->tilesContent.emplace_back();
    four->OnEditorValidate();
    const eng::Template* tpl =
        bench_tiles::AddLevel(resources, bench_tiles::LevelJson("LevelDefault", R"("Tiles/Four")", tiles));
    host.GetEngine().Start();
    auto& engine = host.GetEngine();
    bench_tiles::AddTileServices(engine);
    level = eng::Instantiate(*tpl)->GetComponent<Zarvik::Game::LevelDefault>();
    host.Step(2, kFrame);
  }
  /// The hide sequence ended at once and every tile solid on its own material again.
  void Settle() {
    level->KillSequences(true);
    for (Zarvik::Game::ITile* tile : level->GetAllTiles()) {
      tile->ActivateCollider();
      tile->UpdateSharedMaterialToTileContentSharedMaterial();
    }
  }
  int Hidden() const {
    int n = 0;
    for (Zarvik::Game::ITile* tile : level->GetAllTiles()) n += !tile->IsColliderActive();
    return n;
  }

  Kestrin::FrameworkHost host;
  eng::Resources resources;
  Zarvik::Game::TilesContentSettings* four = nullptr;
  Zarvik::Game::LevelDefault* level = nullptr;
};

void BM_CallEndFrame(benchmark::State& state) {
  World w;
  const Zarvik::Game::TileContent* called = &w.four->tilesContent[0];
  int hidden = 0;
  for (auto _ : state) {
    Zarvik::Game::GameEvents::FinishTrackNextTileWithContent.Call(called);
    w.host.Step(1, kFrame);
    state.PauseTiming();
    hidden = w.Hidden();
    w.Settle();
    state.ResumeTiming();
  }
  state.counters["colliders_off"] = hidden;
}
BENCHMARK(BM_CallEndFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) w.host.Step(1, kFrame);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// The same frame without a fade: the other colours away (their colliders off, as during the fades), only
// the sequence's wait running. What the fade frame costs beyond this is the fade's own work.
void BM_StayFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  const Zarvik::Game::TileContent* called = &w.four->tilesContent[0];
  int frame = 0;
  for (auto _ : state) {
    if (frame == 0) {
      state.PauseTiming();
      w.Settle();
      Zarvik::Game::GameEvents::FinishTrackNextTileWithContent.Call(called);
      w.host.Step(30, kFrame);
      state.ResumeTiming();
    }
    w.host.Step(1, kFrame);
    frame = (frame + 1) % 60;
  }
}
BENCHMARK(BM_StayFrame)->Unit(benchmark::kMicrosecond)->Arg(100)->Arg(kTiles)->Arg(1600);

void BM_FadeFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  const Zarvik::Game::TileContent* called = &w.four->tilesContent[0];
  int frame = 0;
  for (auto _ : state) {
    if (frame == 0) {
      // Into the fade-out (0.15 to 0.30 s after the end): the flash is done, the shared material fades.
      state.PauseTiming();
      w.Settle();
      Zarvik::Game::GameEvents::FinishTrackNextTileWithContent.Call(called);
      w.host.Step(10, kFrame);
      state.ResumeTiming();
    }
    w.host.Step(1, kFrame);
    frame = (frame + 1) % 8;
  }
}
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMicrosecond)->Arg(100)->Arg(kTiles)->Arg(1600);

}  // namespace

BENCHMARK_MAIN();
