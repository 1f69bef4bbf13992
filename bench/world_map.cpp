// The world map's refresh on every lobby entry: each of 100 tiles asks the levels manager for its level and
// sets its number, lock layout, mode material and markers. Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "framework/layout/layout_groups.h"
#include "framework/testing/framework_host.h"
#include "framework/texts/base_mesh_text.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/game_settings.h"
#include "game/flow/levels_manager.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_tile.h"
#include "game/game_types.h"

namespace {

constexpr int kTiles = 100;

// Fixture for the benchmark: a booted framework with test assets, the two managers and a generator
// whose tiles are built by hand. The constructor's order matters: types and assets are in place
// before the engine starts, and the generator exists before AddTile uses its transform and its
// list.
struct World {
  World() : host(Options()) {
    Zarvik::RegisterGameTypes();
    const eng::Template* level = resources.AddForTests(
        "Levels/Level", eng::Template::FromJson(eng::ParseJson(R"({"name": "Level", "components": [{"$type": "LevelDefault"}]})", "Level"),
                                                "Level.tpl.json"));
    auto* settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
    // The same template fills all 100 places of the one group, so each tile index has a level
    // without a hundred assets.
    settings->levelSettingsGroups.push_back({1, {}});
    for (int i = 0; i < kTiles; ++i) settings->levelSettingsGroups.front().levels.push_back(level);
    auto* modes = resources.AddForTests("Settings/GameModeSettings", std::make_unique<Zarvik::Game::GameModeSettings>());
    auto* material = resources.AddForTests("Materials/Mode", std::make_unique<eng::Material>());
    // Both modes get an entry with the same material, so either one has a material to give a tile.
    for (auto mode : {Zarvik::Game::GameModeType::GameDefault, Zarvik::Game::GameModeType::RandomInfo}) {
      modes->gameModes.emplace_back();
      modes->gameModes.back().gameModeType = mode;
      modes->gameModes.back().tileLobbySharedMaterial = material;
    }
    host.GetEngine().Start();
    // 100 / 2 = 50, stored before the managers are created so that the value is there whenever
    // they first read it.
    host.Store().SetInt("level", kTiles / 2);
    eng::GameObject* managers = host.GetEngine().CreateGameObject("Managers");
    managers->AddComponent<Zarvik::Game::LevelsManager>();
    managers->AddComponent<Zarvik::Lobby::WorldMapManager>();
    generator = host.GetEngine().CreateGameObject("World Map")->AddComponent<Zarvik::Lobby::WorldMapGenerator>();
    for (int k = 0; k < kTiles; ++k) AddTile(k);
  }
  // Boots the framework but leaves the engine unstarted; the World constructor calls Start itself
  // once its assets are added.
  static Kestrin::FrameworkHost::Options Options() {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    o.start = false;
    return o;
  }
  // Builds one tile by hand and appends it to the generator's list. No prefab is loaded, so the
  // view references the tile needs are set here one by one.
  void AddTile(int k) {
    eng::GameObject* g = eng::CreateGameObject("Tile");
    g->GetTransform()->SetParent(generator->GetTransform());
    // Two units apart along z: tile 0 at 0, tile 3 at 6, the last one at 198.
    g->GetTransform()->SetPosition({0, 0, 2.0f * static_cast<float>(k)});
    auto* tile = g->AddComponent<Zarvik::Lobby::WorldMapTile>();
    auto marker = [g](const char* name) {
      eng::GameObject* o = eng::CreateGameObject(name);
      o->GetTransform()->SetParent(g->GetTransform(), false);
      return eng::Ref<eng::GameObject>(o);
    };
    eng::GameObject* body = marker("Body").Get();
    tile->viewRenderer = eng::Ref<eng::Renderer>(body->AddComponent<eng::MeshRenderer>());
    tile->viewSelected = marker("Selected");
    tile->viewLocked = marker("Locked");
    tile->viewLastMark = marker("LastMark");
    tile->viewCompleted = marker("Completed");
    tile->viewAds = marker("Ads");
    // The number and the lock are both children of the label, which carries the layout group, so
    // both fall under that group.
    eng::GameObject* label = eng::CreateUiObject("Label", g->GetTransform());
    label->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    tile->viewTextLayoutGroup = eng::Ref<Kestrin::UI::IBaseLayoutGroup>(label->AddComponent<Kestrin::UI::BaseHorizontalLayoutGroup>());
    eng::GameObject* number = eng::CreateUiObject("Number", label->GetTransform());
    number->AddComponent<eng::RichText>();
    tile->viewText = eng::Ref<Kestrin::UI::BaseMeshText>(number->AddComponent<Kestrin::UI::BaseMeshText>());
    eng::GameObject* lock = eng::CreateUiObject("Lock", label->GetTransform());
    lock->AddComponent<eng::Image>();
    tile->viewTextLock = eng::Ref<Kestrin::Core::Base>(lock->AddComponent<Kestrin::Core::Base>());
    // True for tiles 9, 19 and so on up to 99, ten in all; tile 99 is the finish as well.
    tile->isLocationFinish = k % 10 == 9;
    tile->isFinish = k == kTiles - 1;
    generator->generatedTiles.emplace_back(tile);
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  Kestrin::FrameworkHost host;
  eng::Resources resources;
  Zarvik::Lobby::WorldMapGenerator* generator = nullptr;
};

// Every tile's view, as a lobby entry refreshes them; half the levels passed, so all three statuses show.
void BM_UpdateTiles(benchmark::State& state) {
  // Built outside the loop, so the setup is not timed. The timed passes refresh the same tiles
  // with the stored level unchanged.
  World w;
  for (auto _ : state) w.generator->UpdateTiles();
  state.counters["tiles"] = kTiles;
  // Only reported beside the result; nothing here compares it with the measured time. Times print
  // in microseconds, so the goal of 1 ms reads as 1000 there.
  state.counters["goal_ms"] = 1;
}
BENCHMARK(BM_UpdateTiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
