// The fuel race's balance count, which runs on every change of any racer's tank: every frame while fuel
// burns, once per burning racer. Four racers (the player and three bots) over three zones of five points,
// all four burning; a racer whose tank runs dry takes the nearest pick-up of its zone, as touching it would.
// BM_BalanceCount: the four counts of one frame; goal below 10 us per frame and no allocation once the
// level has been counted once. BM_BurnFrame: the same frame through the tanks (each burn raises the
// progress event the spawner counts on, and a count may lay a pick-up), for scale.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "framework/testing/framework_host.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/game_types.h"
#include "game/levels/jetpack_fuel_pool_manager.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/character_respawn.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "game/racers/player_manager.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

}  // namespace

// Kept out of line: inlined into a caller, the compiler sees the replaced delete free what it takes for the
// built-in new's memory and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Zarvik::Game::Character;
using Zarvik::Game::JetpackFuelSpawnController;

constexpr float kFrame = 1.0f / 64;
constexpr int kZones = 3;
constexpr int kPointsPerZone = 5;

const char* const kFuel = R"({"name": "Fuel", "components": [
  {"$type": "Rigidbody", "isKinematic": true},
  {"$type": "SphereCollider", "isTrigger": true, "center": [0, 0.6, 0], "radius": 0.6},
  {"$type": "CharacterJetpackFuel"}]})";

struct World {
  World() : host(Options()) {
    Zarvik::RegisterGameTypes();
    auto* settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
    settings->gameTrellonSettings.jetpackDurationPerFuel = 1;
    settings->gameTrellonSettings.jetpackFuelTemplate =
        resources.AddForTests("Levels/Parts/Fuel", eng::Template::FromJson(eng::ParseJson(kFuel, "Fuel"), "Fuel.tpl.json"));
    host.GetEngine().Start();
    auto& engine = host.GetEngine();
    eng::GameObject* managers = engine.CreateGameObject("Managers");
    managers->AddComponent<Zarvik::Game::JetpackFuelPoolManager>();
    auto* players = managers->AddComponent<Zarvik::Game::PlayerManager>();
    managers->AddComponent<Zarvik::Game::BotsManagers>();
    for (int i = 0; i < kZones; ++i)
      checkpoints.push_back(engine.CreateGameObject("Checkpoint")->AddComponent<Zarvik::Game::CharacterCheckpointTrigger>());
    // Two racers in zone 0, one in each of the others; each well away from the points.
    const int zoneOf[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
      Character* c = MakeRacer("Racer" + std::to_string(i), {40.0f + 5.0f * static_cast<float>(i), 0, 0});
      if (i == 0) {
        players->character = c;
      } else {
        c->GetGameObject()->AddComponent<Zarvik::Game::BotManager>()->character = c;
      }
      c->OnReset(c->GetTransform()->GetPosition(), c->GetTransform()->GetRotation());
      c->TryPickUpJetpack(false, 3, 2);
      for (int k = 0; k < zoneOf[i]; ++k) c->GetCharacterRespawn()->TryAddCheckpointTrigger(*checkpoints[k]);
      racers.push_back(c);
    }
    // A first level, counted and put away, then the level measured.
    BuildLevel();
    eng::Destroy(level);
    host.Step(1, kFrame);
    BuildLevel();
    host.Step(1, kFrame);
  }
  static Kestrin::FrameworkHost::Options Options() {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    o.start = false;
    return o;
  }
  Character* MakeRacer(const std::string& name, eng::Vector3 at) {
    eng::GameObject* g = host.GetEngine().CreateGameObject(name);
    g->GetTransform()->SetPosition(at);
    g->AddComponent<eng::Rigidbody>()->SetKinematic(true);
    g->AddComponent<eng::CapsuleCollider>();
    g->AddComponent<Zarvik::Game::CharacterJetpack>();
    g->AddComponent<Zarvik::Game::CharacterMovement>();
    g->AddComponent<Zarvik::Game::CharacterGroundPoint>();
    g->AddComponent<Zarvik::Game::CharacterRespawn>();
    return g->AddComponent<Character>();
  }
  void BuildLevel() {
    level = host.GetEngine().CreateGameObject("Trellon");
    level->SetActive(false);
    spawner = level->AddComponent<JetpackFuelSpawnController>();
    for (int z = 0; z < kZones; ++z) {
      JetpackFuelSpawnController::Zone zone;
      for (int p = 0; p < kPointsPerZone; ++p) {
        eng::GameObject* point = host.GetEngine().CreateGameObject("Point");
        point->GetTransform()->SetParent(level->GetTransform(), false);
        point->GetTransform()->SetPosition({2.0f * static_cast<float>(p), 0, 14.0f * static_cast<float>(z) + 4});
        zone.spawnPoints.emplace_back(point->GetTransform());
      }
      spawner->GetZones().push_back(zone);
    }
    level->SetActive(true);
  }
  /// A dry racer takes the nearest pick-up of its zone: the fuel first, then the news, as a touch does.
  void Refill(Character* c) {
    const int zone = c->GetCharacterRespawn()->GetRespawnZoneIndex();
    Zarvik::Game::CharacterJetpackFuel* fuel =
        spawner->TryGetClosestFuelAtIndexInZone(zone, c->GetTransform()->GetPosition(), 0);
    if (!fuel) return;
    c->AddFuelDurationToJetpack(fuel->fuelDuration);
    Zarvik::Game::GameEvents::CharacterPickUpJetpackFuel.Call(c, fuel);
    Zarvik::Game::JetpackFuelPoolManager::GetInstance()->GetPool()->ReturnElement(fuel);
  }
  void Burn() {
    for (Character* c : racers) {
      Zarvik::Game::CharacterJetpack* jetpack = c->GetJetpack();
      if (jetpack->GetAvailableFuelDuration() < kFrame) Refill(c);
      jetpack->DecreaseAvailableActivatedDuration(kFrame);
    }
  }

  Kestrin::FrameworkHost host;
  eng::Resources resources;
  std::vector<Zarvik::Game::CharacterCheckpointTrigger*> checkpoints;
  std::vector<Character*> racers;
  eng::GameObject* level = nullptr;
  JetpackFuelSpawnController* spawner = nullptr;
};

void BM_BalanceCount(benchmark::State& state) {
  World w;
  int sum = 0;
  w.spawner->GetNeededFuelsSpawnCountForPerfectBalance();
  allocations = 0;
  counting = true;
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) sum += w.spawner->GetNeededFuelsSpawnCountForPerfectBalance();
    benchmark::DoNotOptimize(sum);
  }
  counting = false;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.load()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BalanceCount)->Unit(benchmark::kMicrosecond);

void BM_BurnFrame(benchmark::State& state) {
  World w;
  for (int i = 0; i < 256; ++i) w.Burn();
  allocations = 0;
  counting = true;
  for (auto _ : state) w.Burn();
  counting = false;
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.load()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BurnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
