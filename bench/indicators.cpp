// One frame of the bot arrows: three arrows tracking three bots that move around the camera (in front, to the
// sides and behind it, so every arrow maps, clamps and turns each frame). The arrow runs every frame for every
// shown bot; the goal is below 1 µs per arrow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/testing/framework_host.h"
#include "game/flow/screens/off_screen_target_indicator.h"
#include "game/game_types.h"
#include "game/racers/character.h"

namespace {

constexpr int kArrows = 3;

struct World {
  World() : host(Options()) {
    Zarvik::RegisterGameTypes();
    host.GetEngine().Start();
    eng::Screen::SetSize(720, 1280);
    eng::GameObject* cam = eng::CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 8, -10});
    cam->AddComponent<eng::Camera>();
    eng::GameObject* canvasObject = eng::CreateUiObject("Canvas");
    canvasObject->AddComponent<eng::Canvas>();
    for (int i = 0; i < kArrows; ++i) {
      bots.push_back(eng::CreateGameObject("Bot")->AddComponent<Zarvik::Game::Character>());
      eng::GameObject* holder = eng::CreateUiObject("Arrow", canvasObject->GetTransform());
      auto* rect = eng::GetRectTransform(holder);
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      rect->SetSizeDelta({0, 0});
      auto* arrow = holder->AddComponent<Zarvik::Game::OffScreenTargetIndicator>();
      arrow->indicator = eng::CreateUiObject("Image", holder->GetTransform())->GetTransform();
      arrow->topScreenOffset = 200;
      arrow->bottomScreenOffset = 250;
      arrow->leftRightScreenOffset = 70;
      arrow->SetTarget(bots.back());
      arrows.push_back(arrow);
    }
    host.Step(1);
  }
  static Kestrin::FrameworkHost::Options Options() {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    o.start = false;
    return o;
  }
  /// The bots circle the camera at different speeds; then each arrow does its frame's work.
  void Frame() {
    phase += 0.01f;
    for (int i = 0; i < kArrows; ++i) {
      const float a = phase * static_cast<float>(i + 1);
      bots[static_cast<std::size_t>(i)]->GetTransform()->SetPosition({30 * std::sin(a), 0, 30 * std::cos(a)});
    }
    for (auto* arrow : arrows) arrow->Tick();
  }

  Kestrin::FrameworkHost host;
  std::vector<Zarvik::Game::Character*> bots;
  std::vector<Zarvik::Game::OffScreenTargetIndicator*> arrows;
  float phase = 0;
};

void BM_ThreeArrowsTrackingBots(benchmark::State& state) {
  World w;
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w.Frame();
    spent += Clock::now() - t0;
  }
  // The frame's time split over its three arrows (the bots' moves included).
  state.counters["ns_per_arrow"] = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) /
                                   (static_cast<double>(state.iterations()) * kArrows);
}
BENCHMARK(BM_ThreeArrowsTrackingBots);

}  // namespace

BENCHMARK_MAIN();
