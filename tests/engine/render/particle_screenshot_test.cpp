// Draws particle bursts offscreen (SDL's offscreen driver, Mesa's EGL) and checks that they reach the
// pixels as camera-facing quads blended over the scene, hidden behind what is in front, one draw per material.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_settings.h"
#include "engine/testing/test_host.h"
#include "tests/pixel_checks.h"

namespace {

using eng::Color;
using eng::Vector3;
using pixel_checks::Near;
using pixel_checks::PixelAt;

constexpr int kSize = 160;
const Color kClear{0.1f, 0.2f, 0.6f, 1};

class ParticleScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // no display needed, only Mesa's EGL
    eng::SdlWindow::Options options;
    options.title = "particle screenshot";
    options.width = kSize;
    options.height = kSize;
    options.resizable = false;
    options.offscreen = true;
    try {
      window_ = std::make_unique<eng::SdlWindow>(options);
      eng::GlRendererOptions lit;
      lit.lightDirection = {0, 0, 1};  // along the view: boxes facing the camera are fully lit
      lit.lightColor = Color::White();
      renderer_ = std::make_unique<eng::GlRenderer>(&eng::SdlWindow::GetProcAddress, lit);
    } catch (const std::exception& e) {
      FAIL() << "no OpenGL 3.3 core context could be made offscreen (also required in CI): " << e.what();
    }
    eng::RenderSettings::SetAmbientLight({0, 0, 0, 1});
    auto* object = eng::CreateGameObject("Camera");
    object->GetTransform()->SetPosition({0, 0, -10});
    camera_ = object->AddComponent<eng::Camera>();
    camera_->SetClearFlags(eng::CameraClearFlags::SolidColor);
    camera_->SetBackgroundColor(kClear);
  }

  // A burst of `count` motionless particles of `color` and width 2 at `at`.
  eng::ParticleSystem* MakeBurst(Vector3 at, Color color, int count, std::shared_ptr<eng::Material> material = nullptr) {
    auto* object = eng::CreateGameObject("Burst");
    object->GetTransform()->SetPosition(at);
    object->SetActive(false);
    auto* p = object->AddComponent<eng::ParticleSystem>();
    p->SetPlayOnAwake(true);
    eng::ParticleEmitter& e = p->Emitter();
    e.rateOverTime = 0;
    e.bursts = {{0, count}};
    e.startSpeed = 0;
    e.startSize = 2;
    e.startLifetime = 10;
    e.startColor = color;
    e.shape.radius = 0;
    if (material) p->SetSharedMaterial(material);
    object->SetActive(true);
    return p;
  }

  static std::shared_ptr<eng::Material> Tinted(Color c) {
    auto m = std::make_shared<eng::Material>("Game/Tile");
    m->SetColor(c);
    return m;
  }

  // Where a world point lands in the picture, rows from the top.
  pixel_checks::Rgb At(const eng::RgbaImage& shot, Vector3 world) const {
    const Vector3 v = camera_->WorldToViewportPoint(world);
    return PixelAt(shot, static_cast<int>(v.x * kSize), static_cast<int>((1 - v.y) * kSize));
  }

  eng::RgbaImage Render() {
    renderer_->Render(kSize, kSize);
    EXPECT_EQ(renderer_->LastFrameStats().glErrors, 0);
    return renderer_->ReadPixels();
  }

  eng::TestHost host_;
  std::unique_ptr<eng::SdlWindow> window_;
  std::unique_ptr<eng::GlRenderer> renderer_;
  eng::Camera* camera_ = nullptr;
};

TEST_F(ParticleScreenshot, ABurstIsBlendedOverTheSceneHiddenByWhatIsInFrontAndDrawnOncePerMaterial) {
  // Half-transparent red with no material, over the clear colour.
  MakeBurst({-2.5f, 2, 0}, {1, 0, 0, 0.5f}, 1);
  // White particles under a green material, in two effects sharing it; the lower one stands behind a box.
  const auto green = Tinted(Color::Green());
  MakeBurst({2.5f, 2, 0}, Color::White(), 20, green);
  MakeBurst({2.5f, -2.5f, 2}, Color::White(), 20, green);
  auto* box = eng::CreateGameObject("Box");
  box->GetTransform()->SetPosition({2.5f, -2.5f, -1});
  box->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::ProceduralMesh::Box({3, 3, 0.2f}));
  box->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(Tinted(Color::Blue()));
  // A red burst in front of a yellow box, and one behind the camera that must not show.
  auto* back = eng::CreateGameObject("Back");
  back->GetTransform()->SetPosition({-2.5f, -2.5f, 3});
  back->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::ProceduralMesh::Box({3, 3, 0.2f}));
  back->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(Tinted({1, 1, 0, 1}));
  MakeBurst({-2.5f, -2.5f, 0}, {1, 0, 0, 0.5f}, 1);
  MakeBurst({0, 0, -12}, Color::White(), 5);
  host_.Step(1, 1 / 64.0f);  // the bursts go out

  const eng::RgbaImage shot = Render();
  EXPECT_TRUE(Near(At(shot, {-2.5f, 2, 0}), {0.55f, 0.1f, 0.3f, 1})) << "red at half alpha over the clear colour";
  EXPECT_TRUE(Near(At(shot, {2.5f, 2, 0}), Color::Green())) << "particle colour times the material's";
  EXPECT_TRUE(Near(At(shot, {2.5f, -2.5f, -1}), Color::Blue())) << "the box in front hides the particles";
  EXPECT_TRUE(Near(At(shot, {-2.5f, -2.5f, 0}), {1, 0.5f, 0, 1})) << "red at half alpha over the box behind";
  EXPECT_TRUE(Near(At(shot, {0, 0, 0}), kClear)) << "nothing between the bursts";
  EXPECT_TRUE(Near(PixelAt(shot, 2, 2), kClear));
  // A quad is a soft disc: its corners stay clear.
  EXPECT_TRUE(Near(At(shot, {2.5f - 0.95f, 2 + 0.95f, 0}), kClear));

  const eng::GlFrameStats& stats = renderer_->LastFrameStats();
  EXPECT_EQ(stats.particles, 42) << "all but the burst behind the camera";
  EXPECT_EQ(stats.particleBatches, 2) << "one draw for the default look, one for the green material";
  EXPECT_EQ(stats.drawCalls, stats.meshBatches + 2);
}

TEST_F(ParticleScreenshot, QuadsFaceTheCameraFromAbove) {
  // Looking straight down, a quad lying in the world's xy plane would be edge-on and invisible.
  camera_->GetTransform()->SetPosition({0, 10, 0});
  camera_->GetTransform()->SetRotation(eng::Quaternion::Euler(90, 0, 0));
  MakeBurst({0, 0, 0}, Color::Red(), 3);
  host_.Step(1, 1 / 64.0f);
  const eng::RgbaImage shot = Render();
  EXPECT_TRUE(Near(At(shot, {0, 0, 0}), Color::Red()));
  EXPECT_TRUE(Near(At(shot, {0.5f, 0, 0.5f}), Color::Red()));
  EXPECT_TRUE(Near(At(shot, {3, 0, 3}), kClear));
}

}  // namespace
