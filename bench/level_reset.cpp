// The reset a level goes through each time it is entered: every pool takes its elements back, the old level
// is switched off and left to the frame's end, the new one is built from its template and lends its tiles.
// With a level of 400 template objects that lends 400 pooled tiles, the reset and the frame that destroys
// the old level must fit in one 16.6 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "framework/pools/pools_manager.h"
#include "framework/testing/framework_host.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/level_reward_manager.h"
#include "game/flow/levels_manager.h"
#include "game/game_types.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/jetpack_fuel_pool_manager.h"

namespace {

constexpr int kTemplateObjects = 400;  // the root, the finish, the podium with its three places and the props
constexpr int kTiles = 400;

std::string LevelJson() {
  std::string points;
  for (int i = 0; i < kTiles; ++i) {
    if (i) points += ", ";
    points += R"({"position": [)" + std::to_string((i % 20) * 2) + ", 0, " + std::to_string((i / 20) * 2) +
              R"(], "rotation": [0, 0, 0, 1]})";
  }
  std::string children = R"({"name": "End", "position": [0, 0, 42]},
    {"name": "Podium", "position": [0, 0, 44], "components": [{"$type": "FinishPedestal",
      "pedestalPoints1": {"points": [{"$ref": "Podium/A"}]}, "pedestalPoints123": {"points": [{"$ref": "Podium/A"}, {"$ref": "Podium/B"}, {"$ref": "Podium/C"}]}}],
     "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})";
  for (int i = 6; i < kTemplateObjects; ++i)
    children += R"(, {"name": "Prop", "position": [)" + std::to_string(i % 40) + ", 1, " + std::to_string(i / 40) +
                R"(], "components": [{"$type": "MeshFilter", "shape": "box"}, {"$type": "MeshRenderer"}]})";
  return R"({"name": "Level", "components": [{"$type": "LevelDefault", "endPoint": {"$ref": "End"}, "tilesPoints": [)" +
         points + R"(]}], "children": [)" + children + "]}";
}

const char* const kTile = R"({"name": "Tile", "components": [{"$type": "MeshFilter", "shape": "box"},
  {"$type": "MeshRenderer"}, {"$type": "TileRect"}]})";

// The main scene's managers in a game state, the fade switching at once.
struct World {
  World() : host(Options()) {
    Zarvik::RegisterGameTypes();
    resources.AddForTests("Pools/TileRect", eng::Template::FromJson(eng::ParseJson(kTile, "TileRect"), "TileRect.tpl.json"));
    level = resources.AddForTests("Levels/Level",
                                  eng::Template::FromJson(eng::ParseJson(LevelJson(), "Level"), "Level.tpl.json"));
    auto* settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
    settings->rewardSettings.rewardsForPlace = {3, 2, 1};
    settings->rewardSettings.brickRewardForPlace = {3, 2, 1};
    settings->levelSettingsGroups.push_back({1, {level}});
    host.GetEngine().Start();
    fade.Add(Zarvik::Global::GlobalEvents::RequestSplashTransitionToAction,
             Kestrin::Callback<Zarvik::Global::Action>::Of<&World::RunAtOnce>(this));
    eng::GameObject* managers = host.GetEngine().CreateGameObject("Managers");
    managers->AddComponent<Zarvik::Game::CoinsManager>();
    managers->AddComponent<Zarvik::Game::GemsManager>();
    managers->AddComponent<Zarvik::Game::BricksManager>();
    managers->AddComponent<Zarvik::Game::LevelsManager>();
    generation = managers->AddComponent<Zarvik::Game::GenerationManager>();
    managers->AddComponent<Zarvik::Game::LevelRewardManager>();
    managers->AddComponent<Zarvik::Game::FinishPedestalManager>();
    manager = managers->AddComponent<Zarvik::Global::GlobalGameManager>();
    Zarvik::Global::GlobalEvents::ScenePostLoadedAfterSplash.Call();
    manager->GetLobbyStart()->PlayLevel();
    host.Step(2);  // the first level has lived its first frames, as a played one would
  }
  static Kestrin::FrameworkHost::Options Options() {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    o.start = false;
    return o;
  }
  void RunAtOnce(Zarvik::Global::Action action) { action(); }
  void Reset() { manager->TryGetGameState()->ForceReset(); }
  int LentTiles() const {
    auto* tiles = dynamic_cast<Zarvik::Game::ILevelWithTiles*>(generation->TryGetSpawnedLevel());
    return tiles ? static_cast<int>(tiles->GetAllTiles().size()) : 0;
  }

  Kestrin::FrameworkHost host;
  eng::Resources resources;
  const eng::Template* level = nullptr;
  Kestrin::SubscriptionSet fade;
  Zarvik::Game::GenerationManager* generation = nullptr;
  Zarvik::Global::GlobalGameManager* manager = nullptr;
};

// ForceReset alone: the pools, the reset events, the old level off and the new one built with its tiles.
void BM_ForceReset(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    w.Reset();
    state.PauseTiming();
    w.host.Step();
    state.ResumeTiming();
  }
  state.counters["lent_tiles"] = w.LentTiles();
}
BENCHMARK(BM_ForceReset)->Unit(benchmark::kMillisecond);

// The whole reset frame: ForceReset and the frame that runs the new level's first hooks and destroys the old one.
void BM_ResetFrame(benchmark::State& state) {
  World w;
  using Clock = std::chrono::steady_clock;
  Clock::duration worst{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w.Reset();
    w.host.Step();
    worst = std::max(worst, Clock::now() - t0);
  }
  state.counters["lent_tiles"] = w.LentTiles();
  state.counters["worst_ms"] = std::chrono::duration<double, std::milli>(worst).count();
  state.counters["goal_ms"] = 16.6;
}
BENCHMARK(BM_ResetFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
