// Drawing a tile level offscreen at 720x1280 on Mesa's software rasteriser: 400 tiles of three contents
// (each one shared material: colour times picture, one lit toward its overlay colour) on two shapes, so
// about one draw per content and shape. The second case fades 40 of them through a shared see-through
// material, as a colour call hides tiles, which the see-through pass draws back to front.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/offscreen_frames.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/texture.h"
#include "engine/testing/test_host.h"

namespace {

using eng::Color;

struct TileLevel {
  eng::Texture2D picture{8, 8};
  std::vector<std::shared_ptr<eng::Material>> contents;
  std::shared_ptr<eng::Material> fading;

  void Build(int fadingTiles) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        picture.SetPixel(x, y, (x + y) % 2 ? eng::Color32{255, 255, 255, 255} : eng::Color32{200, 200, 200, 255});
    bench::MakeLevelCamera();

    const Color colors[] = {{0.95f, 0.45f, 0.3f, 1}, {0.3f, 0.8f, 0.5f, 1}, {0.4f, 0.55f, 0.95f, 1}};
    for (const Color& c : colors) {
      contents.push_back(std::make_shared<eng::Material>("Game/Tile"));
      contents.back()->SetColor(c);
      contents.back()->SetMainTexture(&picture);
      contents.back()->SetColor("_OverrideColor", Color::White());
    }
    contents[1]->SetFloat("_OverrideColorLerp", 0.5f);
    fading = std::make_shared<eng::Material>("Game/Tile");
    fading->SetColor({1, 1, 1, 0.4f});
    fading->SetMainTexture(&picture);

    const std::shared_ptr<eng::Mesh> square = eng::ProceduralMesh::Box({1.8f, 0.4f, 1.8f});
    const std::shared_ptr<eng::Mesh> hexagon = eng::ProceduralMesh::HexagonalPrism(1.0f, 0.4f);
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 20; ++col) {
        const int i = row * 20 + col;
        auto* tile = eng::CreateGameObject("Tile");
        tile->GetTransform()->SetPosition({(static_cast<float>(col) - 9.5f) * 2.0f, 0, static_cast<float>(row) * 2.0f - 6});
        tile->AddComponent<eng::MeshFilter>()->SetSharedMesh(row < 10 ? square : hexagon);
        const bool fades = i % 10 == 0 && i / 10 < fadingTiles;
        tile->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(fades ? fading : contents[static_cast<std::size_t>(i % 3)]);
      }
  }
};

void TilesDraw(benchmark::State& state, int fadingTiles, const char* screenshotVariable) {
  eng::TestHost host;
  bench::OffscreenFrames frames;
  // The argument is the samples per pixel: 4 as the game draws, 0 to see what multisampling costs.
  if (!frames.Open(state, 720, 1280, static_cast<int>(state.range(0)))) return;
  TileLevel level;
  level.Build(fadingTiles);
  // For a look at what is being timed: TILES_DRAW_SCREENSHOT=/tmp/tiles.png (or ..._FADING_...).
  frames.TimeFrames(state, screenshotVariable);
}

void BM_TilesDraw(benchmark::State& state) { TilesDraw(state, 0, "TILES_DRAW_SCREENSHOT"); }
void BM_TilesDrawWithFadingTiles(benchmark::State& state) {
  TilesDraw(state, 40, "TILES_DRAW_FADING_SCREENSHOT");
}
BENCHMARK(BM_TilesDraw)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TilesDrawWithFadingTiles)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
