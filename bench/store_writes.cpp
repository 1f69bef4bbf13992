// Durable writes through the SQLite player store: 10,000 integer saves per iteration, each one committed
// and synced (WAL, synchronous=FULL) before the setter returns. items_per_second is saves per second of
// wall time; it measures the disk as much as the code, so compare figures from the same machine only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/sqlite_key_value_store.h"

namespace {

constexpr int kWrites = 10000;

void BM_SqliteDurableIntWrites(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tile-racer-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("could not create a temp folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  {
    auto opened = eng::SqliteKeyValueStore::Open(folder / "player.db");
    if (!opened) {
      state.SkipWithError(opened.error.c_str());
    } else {
      // A hundred keys written over and over, like a game saving its counters.
      std::vector<std::string> keys;
      for (int i = 0; i < 100; ++i) keys.push_back("stat/" + std::to_string(i));
      int value = 0;
      for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) opened.store->SetInt(keys[static_cast<std::size_t>(i % 100)], ++value);
      }
      state.SetItemsProcessed(state.iterations() * kWrites);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
// Syncing waits on the disk, not the CPU, so only wall time means anything here.
BENCHMARK(BM_SqliteDurableIntWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
