// Building a 400-tile level from its loaded template with warm pools: the copy of the template, then its
// creation (contents reset, 400 tiles lent, placed, coloured and indexed, islands grouped). It runs inside
// the fade, so the goal is below 2 ms. The second case draws such a level, four contents on square tiles,
// offscreen: the median frame and its draw calls (about one per content and shape).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/offscreen_frames.h"
#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/pools/pools_manager.h"
#include "framework/testing/framework_host.h"
#include "game/game_types.h"
#include "game/levels/mode_levels.h"
#include "game/levels/tile_content.h"

namespace {

constexpr int kTiles = 400;

// As level-tool writes a 20 x 20 field: one row of tiles every 2 units along +z.
std::string LevelJson() {
  std::string points;
  for (int i = 0; i < kTiles; ++i)
    points += std::string(i ? ", " : "") + R"({"position": [)" + std::to_string((i % 20) * 2 - 19) + ", 0, " +
              std::to_string((i / 20) * 2) + R"(], "rotation": [0, 0, 0, 1]})";
  return R"({"name": "Level", "components": [{"$type": "LevelDefault", "endPoint": {"$ref": "End"},
    "tileContentSettings": "Tiles/Four", "tilesPoints": [)" +
         points + R"(]}], "children": [{"name": "End", "position": [0, 0.3, 42]}]})";
}

const char* const kTile = R"({"name": "TileRect", "components": [
  {"$type": "TileRect", "colliderObj": {"$ref": "Collider"}, "tileRenderer": {"$ref": "renderer"}}], "children": [
  {"name": "View", "components": [{"$type": "MeshFilter", "shape": "box", "size": [1.9, 0.3, 1.9]}, {"$type": "MeshRenderer", "$id": "renderer"}]},
  {"name": "Collider", "components": [{"$type": "BoxCollider", "size": [1.9, 0.3, 1.9]}]}]})";

struct World {
  World() : host(Options()) {
    Zarvik::RegisterGameTypes();
    resources.AddForTests("Levels/Parts/TileRect", eng::Template::FromJson(eng::ParseJson(kTile, "TileRect"), "TileRect.tpl.json"));
    auto* four = resources.AddForTests("Tiles/Four", std::make_unique<Zarvik::Game::TilesContentSettings>());
    const eng::Color colors[] = {{0.95f, 0.3f, 0.3f, 1}, {0.2f, 0.55f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.85f, 0.35f, 1}};
    for (const eng::Color& c : colors) {
      four->tilesContent.emplace_back();
      four->tilesContent.back().color = c;
    }
    four->OnEditorValidate();
    level = resources.AddForTests("Levels/Level", eng::Template::FromJson(eng::ParseJson(LevelJson(), "Level"), "Level.tpl.json"));
    host.GetEngine().Start();
  }
  static Kestrin::FrameworkHost::Options Options() {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    o.start = false;
    return o;
  }
  Zarvik::Game::LevelDefault* Build() { return eng::Instantiate(*level)->GetComponent<Zarvik::Game::LevelDefault>(); }
  void TearDown(Zarvik::Game::LevelDefault* built) {
    Kestrin::PoolsManager::ReturnAllElements();
    eng::DestroyImmediate(built->GetGameObject());
  }

  Kestrin::FrameworkHost host;
  eng::Resources resources;
  const eng::Template* level = nullptr;
};

void BM_LevelBuild(benchmark::State& state) {
  World w;
  w.TearDown(w.Build());  // the pools now hold 400 tiles
  int lent = 0;
  int islands = 0;
  for (auto _ : state) {
    auto* built = w.Build();
    state.PauseTiming();
    lent = static_cast<int>(built->GetAllTiles().size());
    islands = built->GetTileIslandsCalculator()->IslandsCount();
    w.TearDown(built);
    state.ResumeTiming();
  }
  state.counters["lent_tiles"] = lent;
  state.counters["islands"] = islands;
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
  World w;
  bench::OffscreenFrames frames;
  if (!frames.Open(state, 720, 1280, 4)) return;
  bench::MakeLevelCamera();
  w.Build();
  frames.TimeFrames(state, "LEVEL_FRAME_SCREENSHOT");
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
