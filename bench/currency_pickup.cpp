// One gem picked up on a warm pool, from the player's touch to the flying icon's return to its pool: the
// silent credit (one read and one write of the store), the pick-up event, the icon lent and its three
// flights, the gem given back, and the frame in which the icon lands and goes back. Goal: under 20 us on the
// memory store. On the SQLite store each credit is a committed, synced write, so that figure is the disk's
// sync cost more than the code's; compare it only with figures from the same machine.
//   BM_GemPickUp/memory   BM_GemPickUp/sqlite
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/render/camera.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/pools/pools_manager.h"
#include "framework/ui/canvas_manager.h"
#include "game/economy/course_pick_ups.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/soft_currency_pick_up_animation.h"
#include "game/economy/soft_currency_screens.h"
#include "game/game_types.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"

namespace {

const char* const kGem = R"({"name": "Gem", "components": [{"$type": "Rigidbody", "isKinematic": true},
  {"$type": "SphereCollider", "isTrigger": true, "radius": 0.4}, {"$type": "Gem"}]})";
const char* const kIcon = R"({"name": "InGameGemImage", "layer": "UI", "components": [{"$type": "RectTransform"},
  {"$type": "Image"}, {"$type": "InGameGemImage"}]})";

struct World {
  explicit World(std::shared_ptr<eng::KeyValueStore> store) {
    eng::TestHost::ResetStatics();
    eng::RegisterPhysicsTypes();
    Zarvik::RegisterGameTypes();
    resources.AddForTests("Pools/Gem", eng::Template::FromJson(eng::ParseJson(kGem, "Gem"), "Gem.tpl.json"));
    resources.AddForTests("Pools/InGameGemImage",
                          eng::Template::FromJson(eng::ParseJson(kIcon, "InGameGemImage"), "InGameGemImage.tpl.json"));
    eng::EngineConfig config;
    config.store = std::move(store);
    engine = std::make_unique<eng::Engine>(config);
    engine->Start();
    Kestrin::PoolsManager::StaticSetUp();
    eng::GameObject* managers = engine->CreateGameObject("Managers");
    managers->AddComponent<Zarvik::Game::GemsManager>();
    auto* players = managers->AddComponent<Zarvik::Game::PlayerManager>();
    player = engine->CreateGameObject("Player")->AddComponent<Zarvik::Game::Character>();
    players->character = player;
    eng::GameObject* cam = engine->CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    eng::GameObject* canvas = eng::CreateUiObject("Canvas");
    canvas->SetActive(false);
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* counter = eng::CreateUiObject("Gems", canvas->GetTransform());
    screen = counter->AddComponent<Zarvik::Global::UI::GemsScreen>();
    screen->text = eng::Ref<eng::Text>(eng::CreateUiObject("Text", counter->GetTransform())->AddComponent<eng::Text>());
    screen->coinImage = eng::Ref<eng::Image>(eng::CreateUiObject("Icon", counter->GetTransform())->AddComponent<eng::Image>());
    canvas->AddComponent<Kestrin::UI::CanvasManager>();
    canvas->SetActive(true);
    screen->OnReset();
    // Warm the pools: one gem and one icon made and given back.
    PickUp();
  }
  ~World() {
    engine.reset();
    eng::TestHost::ResetStatics();
  }
  void PickUp() {
    auto* gem = Kestrin::PoolsManager::RetrieveElement<Zarvik::Game::Gem>();
    if (gem->TryInteractWithCharacter(*player)) Kestrin::PoolsManager::ReturnElement(gem);
    // Two frames: the icon's 0.425 s flight ends and it goes back to its pool (a frame counts a third of a
    // second at most).
    engine->Step(0.25f);
    engine->Step(0.25f);
  }

  eng::Resources resources;
  std::unique_ptr<eng::Engine> engine;
  Zarvik::Game::Character* player = nullptr;
  Zarvik::Global::UI::GemsScreen* screen = nullptr;
};

void Run(benchmark::State& state, World& world) {
  for (auto _ : state) world.PickUp();
  const auto* icons = Kestrin::PoolsManager::FindPool<Zarvik::Game::InGameGemImage>();
  state.counters["icons_made"] = static_cast<double>(icons->InactiveElements().size() + icons->ActiveElements().size());
  state.counters["goal_us"] = 20;
}

void BM_GemPickUpMemory(benchmark::State& state) {
  World world(std::make_shared<eng::MemoryKeyValueStore>());
  Run(state, world);
}
BENCHMARK(BM_GemPickUpMemory)->Name("BM_GemPickUp/memory")->Unit(benchmark::kMicrosecond);

void BM_GemPickUpSqlite(benchmark::State& state) {
  eng::testing::TempFolder folder("tile-racer-bench");
  auto opened = eng::SqliteKeyValueStore::Open(folder.Path() / "player.db");
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  World world(std::shared_ptr<eng::KeyValueStore>(std::move(opened.store)));
  Run(state, world);
}
BENCHMARK(BM_GemPickUpSqlite)->Name("BM_GemPickUp/sqlite")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
