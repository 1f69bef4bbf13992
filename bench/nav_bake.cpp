// The navigation mesh of a tiles race: the bake of a 400-tile level (20 x 20 boxes of 1.8, 0.2 apart), which
// happens once per level while the screen fades in, and one path query across it. The serpentine level
// takes out every fourth row but for one tile at alternating ends, so the path winds over the whole level:
// a long query, for an upper bound.
#include <benchmark/benchmark.h>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/testing/test_host.h"

namespace {

constexpr int kGrid = 20;
constexpr float kPitch = 2.0f;
constexpr float kTile = 1.8f;
constexpr int kGround = 8;

/// Tiles with their tops at height 0; `serpentine` leaves the winding level.
eng::GameObject* BuildLevel(eng::TestHost& host, bool serpentine) {
  auto& engine = host.GetEngine();
  auto* root = engine.CreateGameObject("level");
  for (int x = 0; x < kGrid; ++x) {
    for (int z = 0; z < kGrid; ++z) {
      const bool wall = z % 4 == 2, gate = (z / 4) % 2 == 0 ? x == kGrid - 1 : x == 0;
      if (serpentine && wall && !gate) continue;
      auto* tile = engine.CreateGameObject("tile");
      tile->GetTransform()->SetParent(root->GetTransform());
      tile->SetLayer(kGround);
      tile->GetTransform()->SetPosition({x * kPitch, -0.25f, z * kPitch});
      tile->AddComponent<eng::BoxCollider>()->SetSize({kTile, 0.5f, kTile});
    }
  }
  return root;
}

void BM_NavBake400Tiles(benchmark::State& state) {
  eng::TestHost host;
  eng::GameObject* level = BuildLevel(host, false);
  eng::NavMesh nav;
  for (auto _ : state) {
    if (nav.Bake(*level, 1u << kGround) != eng::NavBakeResult::Baked) state.SkipWithError("bake failed");
  }
  state.counters["polygons"] = nav.PolygonCount();
}

void PathAcross(benchmark::State& state, bool serpentine) {
  eng::TestHost host;
  eng::NavMesh nav;
  if (nav.Bake(*BuildLevel(host, serpentine), 1u << kGround) != eng::NavBakeResult::Baked) {
    state.SkipWithError("bake failed");
    return;
  }
  const eng::Vector3 from{0, 0, 0}, to{(kGrid - 1) * kPitch, 0, (kGrid - 1) * kPitch};
  std::size_t corners = 0;
  for (auto _ : state) {
    const eng::NavPath path = nav.FindPath(from, to);
    if (!path.Found()) state.SkipWithError("no path");
    corners = path.corners.size();
    benchmark::DoNotOptimize(corners);
  }
  state.counters["polygons"] = nav.PolygonCount();
  state.counters["corners"] = static_cast<double>(corners);
}

void BM_NavPathAcross400Tiles(benchmark::State& state) { PathAcross(state, false); }
void BM_NavPathSerpentine(benchmark::State& state) { PathAcross(state, true); }

BENCHMARK(BM_NavBake400Tiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NavPathAcross400Tiles)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NavPathSerpentine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
