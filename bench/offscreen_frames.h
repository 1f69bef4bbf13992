#pragma once
// Drawing benchmarks' shared harness: an offscreen window with the GL renderer at the phone's size, and
// the timed loop that draws and waits for the GPU each iteration, so a figure is the whole frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"

namespace bench {

/// The level camera the drawing benchmarks look through: above and behind a 20 x 20 tile field.
inline eng::Camera* MakeLevelCamera() {
  auto* object = eng::CreateGameObject("Main Camera");
  object->GetTransform()->SetPosition({0, 14, -16});
  object->GetTransform()->SetEulerAngles({45, 0, 0});
  auto* camera = object->AddComponent<eng::Camera>();
  camera->SetClearFlags(eng::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.55f, 0.75f, 0.95f, 1});
  return camera;
}

struct OffscreenFrames {
  std::unique_ptr<eng::SdlWindow> window;
  std::unique_ptr<eng::GlRenderer> renderer;

  /// False (the benchmark skipped with the reason) when no GL context can be made offscreen.
  bool Open(benchmark::State& state, int width = 720, int height = 1280, int samples = 4) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
      eng::SdlWindow::Options options;
      options.offscreen = true;
      options.width = width;
      options.height = height;
      window = std::make_unique<eng::SdlWindow>(options);
      eng::GlRendererOptions rendererOptions;
      rendererOptions.samples = samples;
      renderer = std::make_unique<eng::GlRenderer>(&eng::SdlWindow::GetProcAddress, rendererOptions);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return false;
    }
    return true;
  }

  void Draw() {
    renderer->Render(window->DrawableWidth(), window->DrawableHeight());
    renderer->Finish();
  }

  /// One untimed frame (uploads, glyphs), an optional look at it (`screenshotVariable` names an environment
  /// variable holding a PNG path), then the timed frames; reports the median frame and the last frame's
  /// draw figures.
  void TimeFrames(benchmark::State& state, const char* screenshotVariable) {
    Draw();
    if (const char* path = std::getenv(screenshotVariable)) renderer->SaveScreenshotPng(path);
    std::vector<double> frameMs;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      Draw();
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    const eng::GlFrameStats& stats = renderer->LastFrameStats();
    state.counters["median_frame_ms"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["mesh_batches"] = stats.meshBatches;
    state.counters["mesh_instances"] = stats.meshInstances;
    state.counters["ui_quads"] = stats.uiQuads;
    state.counters["samples"] = stats.samples;
    state.SetLabel(renderer->RendererName());
  }
};

}  // namespace bench
