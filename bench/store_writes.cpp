// Durable writes through the SQLite player store. Each single write is committed and synced (WAL,
// synchronous=FULL) before the setter returns; a write group is one transaction, synced once when it
// closes. The figures measure the disk as much as the code, so compare figures from the same machine only,
// and only wall time means anything: syncing waits on the disk, not the CPU.
//   BM_SqliteDurableIntWrites  10,000 single integer saves per iteration; items_per_second is saves/s
//   BM_FiveSingleWrites        one purchase (5 changes) as 5 single writes, per iteration
//   BM_GroupOfFiveWrites       the same 5 changes in one write group, per iteration
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_folder.h"

namespace {

constexpr int kWrites = 10000;

// Runs `body` against a fresh store file, or skips the benchmark saying why there is none.
template <class Body>
void WithStore(benchmark::State& state, Body body) {
  eng::testing::TempFolder folder("tile-racer-bench");
  auto opened = eng::SqliteKeyValueStore::Open(folder / "player.db");
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  body(*opened.store);
}

void BM_SqliteDurableIntWrites(benchmark::State& state) {
  WithStore(state, [&](eng::KeyValueStore& store) {
    // A hundred keys written over and over, like a game saving its counters.
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("stat/" + std::to_string(i));
    int value = 0;
    for (auto _ : state) {
      for (int i = 0; i < kWrites; ++i) store.SetInt(keys[static_cast<std::size_t>(i % 100)], ++value);
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
  });
}
BENCHMARK(BM_SqliteDurableIntWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Spend coins, unlock a skin, select it, count the spending, drop the offer.
void Purchase(eng::KeyValueStore& store, int n) {
  store.SetInt("coins", 10000 - n);
  store.SetInt("skin/" + std::to_string(n % 40), 1);
  store.SetString("skin/selected", std::to_string(n % 40));
  store.SetFloat("spent", static_cast<float>(n));
  store.DeleteKey("offer/" + std::to_string(n % 40));
}

void BM_FiveSingleWrites(benchmark::State& state) {
  WithStore(state, [&](eng::KeyValueStore& store) {
    int n = 0;
    for (auto _ : state) Purchase(store, ++n);
  });
}
BENCHMARK(BM_FiveSingleWrites)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(400);

void BM_GroupOfFiveWrites(benchmark::State& state) {
  WithStore(state, [&](eng::KeyValueStore& store) {
    int n = 0;
    for (auto _ : state) {
      eng::StoreWriteGroup group(store);
      Purchase(store, ++n);
    }
  });
}
BENCHMARK(BM_GroupOfFiveWrites)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
