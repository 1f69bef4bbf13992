// Renders small scenes offscreen (SDL's offscreen driver, Mesa's EGL) and checks that the data reaches the
// pixels: clear colour, lit meshes, fog, sky, UI images, fills, group alpha and text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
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
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/render_gl/gl_screenshot_fixture.h"
#include "tests/pixel_checks.h"

namespace {

using namespace gl_screenshot;

TEST_F(GlScreenshot, SceneAndCanvasReachTheSavedPicture) {
  eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
  MakeCamera();
  MakeBox({0, 0, 0}, {0.1f, 0.8f, 0.1f, 1});
  eng::Canvas* canvas = MakeCanvas();
  MakeRect("Red", canvas, 10, 10, 60, 40)->AddComponent<eng::Image>()->color = Color::Red();
  auto* text = MakeRect("Label", canvas, 10, 250, 160, 60)->AddComponent<eng::Text>();
  text->SetText("Hi 42");
  text->fontSize = 36;
  text->color = Color::White();

  renderer_->Render(window_->DrawableWidth(), window_->DrawableHeight());
  EXPECT_EQ(renderer_->LastFrameStats().glErrors, 0);
  ASSERT_EQ(window_->DrawableWidth(), kWidth);
  ASSERT_EQ(window_->DrawableHeight(), kHeight);
  const std::string path = ::testing::TempDir() + "gl_screenshot_" + std::to_string(::getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshotPng(path, &error)) << error;
  RgbaImage shot;
  ASSERT_TRUE(eng::ReadPng(path, shot, &error)) << error;
  std::filesystem::remove(path);
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  EXPECT_EQ(shot.pixels, renderer_->ReadPixels().pixels);

  // Top-right corner: nothing but the camera's clear colour.
  EXPECT_TRUE(Near(PixelAt(shot, kWidth - 2, 1), kClear));
  // The red image, 10 px from the top-left (so rows are top-down in the file).
  EXPECT_TRUE(Near(PixelAt(shot, 40, 30), Color::Red()));
  EXPECT_TRUE(Near(PixelAt(shot, 40, 60), kClear)) << "the image must end 50 px from the top";
  // The box faces the camera and the light: its colour times (ambient + full light). A back face seen
  // through a wrongly culled front would get the ambient alone.
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2, kHeight / 2), {0.12f, 0.96f, 0.12f, 1}, 4));

  int textPixels = 0;
  for (int y = 250; y < 310; ++y)
    for (int x = 10; x < 170; ++x) {
      const Rgb p = PixelAt(shot, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++textPixels;
    }
  EXPECT_GT(textPixels, 100) << "the white text must show inside its rectangle";
  int strayPixels = 0;
  for (int y = 200; y < 245; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb p = PixelAt(shot, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++strayPixels;
    }
  EXPECT_EQ(strayPixels, 0) << "text above its rectangle";

  const eng::GlFrameStats& stats = renderer_->LastFrameStats();
  EXPECT_EQ(stats.cameras, 1);
  EXPECT_EQ(stats.meshInstances, 1);
  EXPECT_EQ(stats.drawCalls, 2) << "one instanced mesh draw and one batch for the whole canvas";
}

// One draw per mesh and material, however many tiles share them.
TEST_F(GlScreenshot, TilesSharingAMeshAndAMaterialAreOneDrawCall) {
  MakeCamera({0, 0, -30});
  auto mesh = eng::ProceduralMesh::HexagonalPrism(0.5f, 0.3f);
  auto red = std::make_shared<eng::Material>("Game/Tile");
  red->SetColor(Color::Red());
  auto blue = std::make_shared<eng::Material>("Game/Tile");
  blue->SetColor(Color::Blue());
  for (int i = 0; i < 100; ++i) {
    auto* tile = eng::CreateGameObject("Tile");
    tile->GetTransform()->SetPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0});
    tile->GetTransform()->SetEulerAngles({-90, 0, 0});
    tile->AddComponent<eng::MeshFilter>()->SetSharedMesh(mesh);
    tile->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(i % 2 ? red : blue);
  }
  RenderFrame();
  const eng::GlFrameStats& stats = renderer_->LastFrameStats();
  EXPECT_EQ(stats.meshInstances, 100);
  EXPECT_EQ(stats.meshBatches, 2);
  EXPECT_EQ(stats.drawCalls, 2);
}

TEST_F(GlScreenshot, FogAndSkyFollowTheRenderSettings) {
  eng::Camera* camera = MakeCamera();
  MakeBox({0, 0, 0}, {0.1f, 0.8f, 0.1f, 1});
  // The near face is 4 units away.
  eng::RenderSettings::SetFogEnabled(true);
  eng::RenderSettings::SetFogColor({0.9f, 0.5f, 0.1f, 1});
  eng::RenderSettings::SetFogMode(eng::FogMode::Linear);
  eng::RenderSettings::SetFogStartDistance(2);
  eng::RenderSettings::SetFogEndDistance(6);
  RgbaImage shot = RenderFrame();
  // Half way into the linear fog: an even mix of fog and lit surface.
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2, kHeight / 2), {0.51f, 0.73f, 0.11f, 1}, 4));
  EXPECT_TRUE(Near(PixelAt(shot, 2, 2), kClear)) << "fog does not touch the background";

  eng::RenderSettings::SetFogMode(eng::FogMode::ExponentialSquared);
  eng::RenderSettings::SetFogDensity(0.25f);
  shot = RenderFrame();
  // exp(-(0.25 * 4)^2) = 0.368 of the surface shows.
  const float f = 0.36788f;
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2, kHeight / 2),
                   Color::Lerp({0.9f, 0.5f, 0.1f, 1}, {0.12f, 0.96f, 0.12f, 1}, f), 4));

  auto* sky = camera->GetGameObject()->AddComponent<eng::SkyGradient>();
  sky->SetColors(Color::Red(), Color::Blue());
  shot = RenderFrame();
  const Rgb top = PixelAt(shot, 2, 0);
  const Rgb bottom = PixelAt(shot, 2, kHeight - 1);
  EXPECT_GT(top.b, 245);
  EXPECT_LT(top.r, 10);
  EXPECT_GT(bottom.r, 245);
  EXPECT_LT(bottom.b, 10);
  EXPECT_TRUE(Near(PixelAt(shot, 2, kHeight / 2), {0.5f, 0, 0.5f, 1}, 4)) << "half way up, half of each";
}

TEST_F(GlScreenshot, FillAmountAndGroupAlphaShapeTheImages) {
  MakeCamera();
  eng::Canvas* canvas = MakeCanvas();
  auto* bar = MakeRect("Bar", canvas, 20, 20, 100, 20)->AddComponent<eng::Image>();
  bar->color = Color::Red();
  bar->type = eng::ImageType::Filled;
  bar->fillMethod = eng::FillMethod::Horizontal;
  bar->SetFillAmount(0.25f);
  auto* faded = MakeRect("Faded", canvas, 20, 100, 100, 40)->AddComponent<eng::Image>();
  faded->color = Color::White();
  faded->GetGameObject()->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
  auto* hidden = MakeRect("Hidden", canvas, 20, 200, 100, 40);
  hidden->AddComponent<eng::Image>()->color = Color::Red();
  hidden->AddComponent<eng::CanvasGroup>()->SetAlpha(0);

  const RgbaImage shot = RenderFrame();
  EXPECT_TRUE(Near(PixelAt(shot, 30, 30), Color::Red())) << "inside the first quarter of the bar";
  EXPECT_TRUE(Near(PixelAt(shot, 60, 30), kClear)) << "past the fill";
  EXPECT_TRUE(Near(PixelAt(shot, 60, 120), Color::Lerp(kClear, Color::White(), 0.5f), 3));
  EXPECT_TRUE(Near(PixelAt(shot, 60, 220), kClear)) << "a group at alpha 0 hides its images";
}

TEST_F(GlScreenshot, TheFocusedFieldsCaretIsABarAfterItsText) {
  MakeCamera();
  eng::Canvas* canvas = MakeCanvas();
  auto* object = MakeRect("Field", canvas, 20, 100, 140, 40);
  auto* field = object->AddComponent<eng::InputField>();
  field->textComponent = object->AddComponent<eng::Text>();
  field->textComponent->fontSize = 20;  // lines 24 tall with the fixed metrics
  field->caretColor = Color::Red();
  field->caretWidth = 6;
  field->ActivateInputField();

  const RgbaImage shot = RenderFrame();
  EXPECT_TRUE(Near(PixelAt(shot, 23, 110), Color::Red())) << "at the start of the empty text";
  EXPECT_TRUE(Near(PixelAt(shot, 30, 110), kClear)) << "6 wide";
  EXPECT_TRUE(Near(PixelAt(shot, 23, 130), kClear)) << "a line tall";
  field->DeactivateInputField();
  EXPECT_TRUE(Near(PixelAt(RenderFrame(), 23, 110), kClear)) << "only while focused";
}

TEST_F(GlScreenshot, SpriteImagesKeepTheTextureUpright) {
  MakeCamera();
  // Texture rows run bottom first: red and green at the bottom, blue and white on top.
  eng::Texture2D texture(2, 2);
  texture.SetFilterMode(eng::FilterMode::Point);
  texture.SetPixel(0, 0, {255, 0, 0, 255});
  texture.SetPixel(1, 0, {0, 255, 0, 255});
  texture.SetPixel(0, 1, {0, 0, 255, 255});
  texture.SetPixel(1, 1, {255, 255, 255, 255});
  const eng::Sprite whole(&texture, {});
  const eng::Sprite topRight(&texture, {1, 1, 1, 1});
  eng::Canvas* canvas = MakeCanvas();
  auto* image = MakeRect("Whole", canvas, 20, 20, 100, 100)->AddComponent<eng::Image>();
  image->sprite = &whole;
  auto* tinted = MakeRect("Tinted", canvas, 20, 200, 40, 40)->AddComponent<eng::Image>();
  tinted->sprite = &topRight;
  tinted->color = {1, 1, 0, 1};

  const RgbaImage shot = RenderFrame();
  EXPECT_TRUE(Near(PixelAt(shot, 45, 45), Color::Blue())) << "top left";
  EXPECT_TRUE(Near(PixelAt(shot, 95, 45), Color::White())) << "top right";
  EXPECT_TRUE(Near(PixelAt(shot, 45, 95), Color::Red())) << "bottom left";
  EXPECT_TRUE(Near(PixelAt(shot, 95, 95), Color::Green())) << "bottom right";
  EXPECT_TRUE(Near(PixelAt(shot, 40, 220), Color::Yellow())) << "a sprite rect, tinted by the image colour";
  EXPECT_EQ(renderer_->LastFrameStats().drawCalls, 1) << "both images sample one texture: one batch";
}

TEST_F(GlScreenshot, AsModulesTheEngineDrawsEveryFrameAndSavesTheRequestedOne) {
  EXPECT_EQ(eng::Screen::Width(), kWidth) << "the window sets the screen size";
  EXPECT_EQ(eng::Screen::Height(), kHeight);
  eng::Camera* camera = MakeCamera();
  host_.Step(2);
  EXPECT_EQ(renderer_->LastFrameStats().cameras, 1);
  EXPECT_EQ(renderer_->LastFrameStats().glErrors, 0);

  const std::string path = ::testing::TempDir() + "gl_frame_" + std::to_string(::getpid()) + ".png";
  std::filesystem::remove(path);
  camera->SetBackgroundColor(Color::Green());
  renderer_->RequestScreenshot(path);
  host_.Step(1);
  RgbaImage shot;
  std::string error;
  ASSERT_TRUE(eng::ReadPng(path, shot, &error)) << error;
  std::filesystem::remove(path);
  EXPECT_TRUE(Near(PixelAt(shot, kWidth / 2, kHeight / 2), Color::Green())) << "the frame drawn after the request";
  host_.Step(1);
  EXPECT_FALSE(std::filesystem::exists(path)) << "one request, one file";
}

// gcc says so with a macro, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define GAME_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_UNDER_ASAN 1
#endif
#endif

#if defined(GAME_UNDER_ASAN)
}  // namespace
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
namespace {

// Under AddressSanitizer freed memory waits in its quarantine and resident memory grows by that alone;
// what the heap holds live shows a pile-up as well.
long MemoryKiB() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
// The peak resident memory of this process (VmHWM), in KiB.
long MemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}
#endif

// Memory grew with the drawn area, so this one draws at a phone's half size.
class GlLongRun : public GlScreenshot {
 protected:
  GlLongRun() {
    width_ = 360;
    height_ = 640;
  }
};

// Offscreen the swap never waits: with nothing bounding the frames in flight, the driver kept every
// frame's work and its orphaned instance and UI buffers, and the peak rose step by step without end.
TEST_F(GlLongRun, OffscreenFramesKeepPeakMemoryFlat) {
  eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));
  MakeCamera({0, 0, -20});
  auto mesh = eng::ProceduralMesh::HexagonalPrism(0.5f, 0.3f);
  auto material = std::make_shared<eng::Material>("Game/Tile");
  material->SetColor(Color::Red());
  for (int i = 0; i < 20; ++i) {
    auto* tile = eng::CreateGameObject("Tile");
    tile->GetTransform()->SetPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0});
    tile->AddComponent<eng::MeshFilter>()->SetSharedMesh(mesh);
    tile->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
  }
  eng::Canvas* canvas = MakeCanvas();
  for (int i = 0; i < 20; ++i) {
    const float top = 10 + 30.0f * static_cast<float>(i);
    MakeRect("Panel", canvas, 10, top, 60, 20)->AddComponent<eng::Image>()->color = {0.2f, 0.2f, 0.3f, 1};
    auto* text = MakeRect("Label", canvas, 100, top, 100, 20)->AddComponent<eng::Text>();
    text->SetText("Coins 1234");
    text->fontSize = 14;
  }

  host_.Step(200);
  const long atFrame200 = MemoryKiB();
  ASSERT_GT(atFrame200, 0) << "no memory figure (VmHWM in /proc/self/status)";
  host_.Step(1800);
  const long atFrame2000 = MemoryKiB();
  EXPECT_EQ(renderer_->LastFrameStats().glErrors, 0);
  EXPECT_EQ(renderer_->LastFrameStats().meshInstances, 20);
  EXPECT_LE(atFrame2000, atFrame200 + atFrame200 / 5)
      << "memory " << atFrame200 << " KiB at frame 200, " << atFrame2000 << " KiB at frame 2000";
}

// The app picks window or headless from this, so it must say no wherever a window could not be shown.
TEST(SdlWindowDisplay, NoDisplayWithoutAServerOrUnderTheOffscreenDriver) {
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  };
  const auto display = saved("DISPLAY"), wayland = saved("WAYLAND_DISPLAY"), driver = saved("SDL_VIDEODRIVER");
  const auto bus = saved("DBUS_SESSION_BUS_ADDRESS");
  // Without a session bus, a set DISPLAY makes SDL's D-Bus client try to launch one through X.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(eng::SdlWindow::HasDisplay());
  setenv("DISPLAY", ":97", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_FALSE(eng::SdlWindow::HasDisplay());
  restore("DISPLAY", display);
  restore("WAYLAND_DISPLAY", wayland);
  restore("SDL_VIDEODRIVER", driver);
  restore("DBUS_SESSION_BUS_ADDRESS", bus);
}

}  // namespace
