#pragma once
// The offscreen window and renderer the GL screenshot tests draw with (SDL's offscreen driver over Mesa's
// EGL), and small scene builders: cameras, boxes, overlay canvases and rectangles placed as a picture reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/png_file.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_settings.h"
#include "engine/testing/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/pixel_checks.h"

namespace gl_screenshot {

using eng::Color;
using eng::RgbaImage;
using eng::Vector2;
using eng::Vector3;
using pixel_checks::Near;
using pixel_checks::PixelAt;
using pixel_checks::Rgb;

inline constexpr int kWidth = 180;
inline constexpr int kHeight = 320;
inline const Color kClear{0.1f, 0.2f, 0.6f, 1};

class GlScreenshot : public ::testing::Test {
 protected:
  /// Before SetUp: the renderer options the window is made with.
  eng::GlRendererOptions rendererOptions_ = DefaultOptions();

  static eng::GlRendererOptions DefaultOptions() {
    eng::GlRendererOptions o;
    // Straight along the view: faces towards the camera get full light, faces away get none.
    o.lightDirection = {0, 0, 1};
    o.lightColor = Color::White();
    return o;
  }

  void SetUp() override {
    // Before any SDL video use: the test needs no display, only Mesa's EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::RegisterUiTypes();
    eng::SdlWindow::Options options;
    options.title = "screenshot test";
    options.width = width_;
    options.height = height_;
    options.resizable = false;
    options.offscreen = true;
    try {
      // As the game has them: modules of the engine, which pumps and draws them each frame it steps.
      window_ = &host_.GetEngine().AddModule<eng::SdlWindow>(options);
      renderer_ = &host_.GetEngine().AddModule<eng::GlRenderer>(&eng::SdlWindow::GetProcAddress, rendererOptions_);
    } catch (const std::exception& e) {
      FAIL() << "no OpenGL 3.3 core context could be made offscreen (SDL offscreen driver over Mesa EGL is "
                "required, also in CI): "
             << e.what();
    }
    eng::RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
  }

  eng::Camera* MakeCamera(Vector3 position = {0, 0, -5}) {
    auto* object = eng::CreateGameObject("Camera");
    object->GetTransform()->SetPosition(position);
    auto* camera = object->AddComponent<eng::Camera>();
    camera->SetClearFlags(eng::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kClear);
    return camera;
  }

  eng::GameObject* MakeBox(Vector3 position, Color color, Vector3 size = {2, 2, 2}) {
    auto* object = eng::CreateGameObject("Box");
    object->GetTransform()->SetPosition(position);
    object->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::ProceduralMesh::Box(size));
    auto material = std::make_shared<eng::Material>("Game/Tile");
    material->SetColor(color);
    object->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    return object;
  }

  // A screen-overlay canvas whose units are the window's pixels.
  eng::Canvas* MakeCanvas() {
    auto* canvas = eng::CreateUiObject("Canvas")->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {static_cast<float>(width_), static_cast<float>(height_)};
    canvas->UpdateScaling();
    return canvas;
  }

  // A rectangle placed from the canvas's top-left corner, y down, as a screenshot reads it.
  eng::GameObject* MakeRect(const std::string& name, eng::Component* parent, float left, float top, float width,
                            float height) {
    auto* object = eng::CreateUiObject(name, parent->GetTransform());
    auto* rect = eng::GetRectTransform(object);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({left, -top});
    return object;
  }

  // Where a world point lands in the picture, x from the left and y from the top.
  std::pair<int, int> PixelOf(const eng::Camera& camera, Vector3 world) const {
    const Vector3 s = camera.WorldToScreenPoint(world);
    return {static_cast<int>(std::floor(s.x)), height_ - 1 - static_cast<int>(std::floor(s.y))};
  }

  // For a look at what a test checks: GL_SCREENSHOT_DIR=/tmp/shots keeps every frame drawn here as
  // <test>_<n>.png.
  RgbaImage RenderFrame() {
    renderer_->Render(window_->DrawableWidth(), window_->DrawableHeight());
    EXPECT_EQ(renderer_->LastFrameStats().glErrors, 0);
    if (const char* dir = std::getenv("GL_SCREENSHOT_DIR")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      renderer_->SaveScreenshotPng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + "_" +
                                   std::to_string(framesSaved_++) + ".png");
    }
    return renderer_->ReadPixels();
  }

  int framesSaved_ = 0;
  int width_ = kWidth;
  int height_ = kHeight;
  eng::TestHost host_;
  eng::SdlWindow* window_ = nullptr;
  eng::GlRenderer* renderer_ = nullptr;
};

}  // namespace gl_screenshot
