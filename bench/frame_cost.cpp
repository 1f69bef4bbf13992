// Cost of drawing one frame offscreen at the phone's 720x1280 with Mesa's software rasteriser: a level of
// 400 tiles (boxes and hexagonal prisms) under fog, with a full-screen UI of 30 widgets and 10 texts over it;
// and the shipped lobby (the world map, its fog and the lobby screen), without and with the first-person
// overlay. Each iteration draws and waits for the GPU, so the time is the whole frame, not only its submission.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "bench/offscreen_frames.h"
#include "framework/testing/framework_host.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/game_types.h"
#include "tools/tools_types.h"

namespace {

using eng::Color;
using eng::Vector2;

void BuildLevel() {
  bench::MakeLevelCamera();

  eng::RenderSettings::SetFogEnabled(true);
  eng::RenderSettings::SetFogMode(eng::FogMode::ExponentialSquared);
  eng::RenderSettings::SetFogDensity(0.03f);
  eng::RenderSettings::SetFogColor({0.55f, 0.75f, 0.95f, 1});

  const std::shared_ptr<eng::Mesh> box = eng::ProceduralMesh::Box({1.8f, 0.4f, 1.8f});
  const std::shared_ptr<eng::Mesh> hexagon = eng::ProceduralMesh::HexagonalPrism(1.0f, 0.4f);
  const Color palette[] = {{0.95f, 0.45f, 0.3f, 1}, {0.3f, 0.8f, 0.5f, 1}, {0.95f, 0.85f, 0.3f, 1},
                           {0.4f, 0.55f, 0.95f, 1}, {0.85f, 0.85f, 0.9f, 1}};
  std::vector<std::shared_ptr<eng::Material>> materials;
  for (const Color& c : palette) {
    materials.push_back(std::make_shared<eng::Material>("Game/Tile"));
    materials.back()->SetColor(c);
  }
  for (int row = 0; row < 20; ++row)
    for (int col = 0; col < 20; ++col) {
      const int i = row * 20 + col;
      auto* tile = eng::CreateGameObject("Tile");
      const bool hex = (row + col) % 2 == 0;
      tile->GetTransform()->SetPosition({(static_cast<float>(col) - 9.5f) * 2.0f, static_cast<float>(i % 3) * 0.1f,
                                         static_cast<float>(row) * 2.0f - 6});
      tile->AddComponent<eng::MeshFilter>()->SetSharedMesh(hex ? hexagon : box);
      tile->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(materials[static_cast<std::size_t>(i) % 5]);
    }
}

eng::RectTransform* Widget(eng::Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rect = eng::GetRectTransform(eng::CreateUiObject("Widget", parent));
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

void BuildUi() {
  auto* canvas = eng::CreateUiObject("Canvas")->AddComponent<eng::Canvas>();
  eng::Transform* root = canvas->GetTransform();
  // A 5 x 6 grid of buttons and bars across the whole 1080 x 1920 reference screen.
  for (int i = 0; i < 30; ++i) {
    const float u = (static_cast<float>(i % 5) + 0.5f) / 5, v = (static_cast<float>(i / 5) + 0.5f) / 6;
    auto* image = Widget(root, {u, v}, {0, 0}, {180, 240})->GetGameObject()->AddComponent<eng::Image>();
    image->color = {0.1f + 0.03f * static_cast<float>(i), 0.2f, 0.3f, 0.8f};
    if (i % 3 == 0) {
      image->type = eng::ImageType::Filled;
      image->fillMethod = i % 2 ? eng::FillMethod::Horizontal : eng::FillMethod::Radial360;
      image->SetFillAmount(0.65f);
    }
  }
  for (int i = 0; i < 10; ++i) {
    auto* text = Widget(root, {0.5f, (static_cast<float>(i) + 0.5f) / 10}, {0, 0}, {900, 120})
                     ->GetGameObject()
                     ->AddComponent<eng::Text>();
    text->SetText("Level " + std::to_string(i + 1) + "  Coins 1234  Best 00:42.17");
    text->fontSize = 48;
    text->alignment = eng::TextAnchor::MiddleCenter;
  }
}

void BM_FrameCost(benchmark::State& state) {
  Kestrin::FrameworkHost host;
  eng::RegisterUiTypes();
  eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
  bench::OffscreenFrames frames;
  if (!frames.Open(state)) return;
  BuildLevel();
  BuildUi();
  host.Step(1);  // canvases take the screen's size in their late-frame pass
  // For a look at what is being timed: FRAME_COST_SCREENSHOT=/tmp/frame.png
  frames.TimeFrames(state, "FRAME_COST_SCREENSHOT");
}
BENCHMARK(BM_FrameCost)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The shipped game from its start scene into the lobby: the map's tiles with their number canvases, the
// character, the fog plane under the location's fog, the lobby screen. With the overlay on (argument 1) the
// first-person camera draws its own layers and backdrop over the same frame; overlay_extra_draw_calls is
// what it adds to the frame without it, which should be its backdrop and layers, not the scene again.
void BM_LobbyFrameCost(benchmark::State& state) {
  const bool overlay = state.range(0) != 0;
  const std::string content = std::string(GAME_SOURCE_DIR) + "/content";
  const eng::ProjectSettings project = eng::LoadProject(content);
  Kestrin::FrameworkHost::Options options;
  options.contentRoot = content;
  options.bootFramework = true;
  options.start = false;
  options.buildScenes = project.buildScenes;
  Kestrin::FrameworkHost host(options);
  Zarvik::RegisterGameTypes();
  Tools::RegisterToolsTypes();
  eng::Audio::UseNullBackend();
  eng::Engine& engine = host.GetEngine();
  eng::ApplyProject(engine, project);
  const eng::Resources resources{content, {.project = &project}};
  eng::SimulatedPublisherSdk::Options sdkOptions;
  sdkOptions.readyDelaySeconds = 0;
  eng::SimulatedPublisherSdk sdk(sdkOptions);
  eng::PublisherSdk::SetCurrent(&sdk);
  eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
  bench::OffscreenFrames frames;
  if (!frames.Open(state)) return;
  engine.Start();
  auto inLobby = [] {
    auto* manager = Zarvik::Global::GlobalGameManager::GetInstance();
    return manager && manager->GetCurrentState() == manager->GetLobbyStart();
  };
  host.StepUntil(inLobby, 2000, "the lobby");
  host.AdvanceSeconds(1.5f);  // the screen has faded in, the sky and fog have their location's colours
  frames.Draw();
  const int withoutOverlay = frames.renderer->LastFrameStats().drawCalls;
  if (overlay) {
    Zarvik::Global::GlobalEvents::RequestFirstPersonCameraActivation.Call();
    host.AdvanceSeconds(0.5f);  // the backdrop has faded to its alpha
  }
  frames.TimeFrames(state, overlay ? "FRAME_COST_LOBBY_OVERLAY_SCREENSHOT" : "FRAME_COST_LOBBY_SCREENSHOT");
  state.counters["overlay_extra_draw_calls"] = frames.renderer->LastFrameStats().drawCalls - withoutOverlay;
  eng::PublisherSdk::SetCurrent(nullptr);
}
BENCHMARK(BM_LobbyFrameCost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
