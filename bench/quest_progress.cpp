// One quest progress event: the event raised, the active quests of its type advanced, the record written as
// JSON to the store. Goal: under 20 us on the memory store. On the SQLite store each write is a committed,
// synced transaction, so that figure is the disk's sync cost more than the code's; compare it only with
// figures from the same machine.
//   BM_QuestProgress/memory   BM_QuestProgress/sqlite
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/test_host.h"
#include "game/flow/game_events.h"
#include "game/game_types.h"
#include "game/quests/quest_manager.h"

namespace {

struct World {
  explicit World(std::shared_ptr<eng::KeyValueStore> store) {
    eng::TestHost::ResetStatics();
    Zarvik::RegisterGameTypes();
    eng::Clock::SetCurrent(&clock);
    // Ten quests as the game ships them, three active, two of them counting jumps.
    for (int i = 0; i < 10; ++i) {
      Zarvik::Quest q;
      q.description = "Jump {0} times";
      q.questType = i < 2 ? Zarvik::QuestType::Jump : Zarvik::QuestType::CompleteLevel;
      q.targetValue = 1 << 30;
      collection.quests.push_back(q);
    }
    eng::EngineConfig config;
    config.store = std::move(store);
    engine = std::make_unique<eng::Engine>(config);
    engine->Start();
    eng::GameObject* object = engine->CreateGameObject("Quests");
    object->SetActive(false);
    auto* manager = object->AddComponent<Zarvik::QuestManager>();
    manager->collectionControl = &collection;
    manager->collectionMeta = &collection;
    object->SetActive(true);
  }
  ~World() {
    engine.reset();
    eng::Clock::SetCurrent(nullptr);
    eng::TestHost::ResetStatics();
  }
  eng::FakeClock clock;
  Zarvik::QuestCollection collection;
  std::unique_ptr<eng::Engine> engine;
};

void Run(benchmark::State& state, World&) {
  for (auto _ : state) Zarvik::Game::GameEvents::OnQuestProgression.Call(Zarvik::QuestType::Jump, 1);
  state.counters["goal_us"] = 20;
}

void BM_QuestProgressMemory(benchmark::State& state) {
  World world(std::make_shared<eng::MemoryKeyValueStore>());
  Run(state, world);
}
BENCHMARK(BM_QuestProgressMemory)->Name("BM_QuestProgress/memory")->Unit(benchmark::kMicrosecond);

void BM_QuestProgressSqlite(benchmark::State& state) {
  eng::testing::TempFolder folder("tile-racer-bench");
  auto opened = eng::SqliteKeyValueStore::Open(folder.Path() / "player.db");
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  World world(std::shared_ptr<eng::KeyValueStore>(std::move(opened.store)));
  Run(state, world);
}
BENCHMARK(BM_QuestProgressSqlite)->Name("BM_QuestProgress/sqlite")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
