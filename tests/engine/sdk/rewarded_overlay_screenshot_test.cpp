// Draws the SDK stand-in's rewarded-video overlay with the GL renderer offscreen and checks that it covers
// the game and shows its panel, countdown and close button where a player would look for them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/png_file.h"
#include "engine/testing/test_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/pixel_checks.h"

namespace {

using eng::Color;
using eng::RgbaImage;

// A sixth of 1080 x 1920 on both sides, so the canvas keeps its shape. The pixel positions in the
// checks below depend on this size.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

using pixel_checks::PixelAt;
using pixel_checks::Rgb;

// The overlay's panel is blended over the game, so its colours are a little looser.
::testing::AssertionResult Close(Rgb got, Color want) { return pixel_checks::Near(got, want, 4); }

// Counts near-white pixels, those with all three channels above 200, in a box whose right and
// bottom edges are excluded. Rows count from the top of the image. The backdrop (about 10 of 255)
// and the blue panel (at most about 191) stay below the limit, so what is counted there is the
// text.
int BrightPixels(const RgbaImage& shot, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const Rgb p = PixelAt(shot, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
    }
  return n;
}

TEST(RewardedOverlayScreenshot, TheOverlayCoversTheGameWithPanelCountdownAndCloseButton) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // no display needed, only Mesa's EGL
  eng::TestHost host;
  eng::RegisterUiTypes();
  eng::SdlWindow::Options options;
  options.title = "overlay screenshot";
  options.width = kWidth;
  options.height = kHeight;
  options.resizable = false;
  options.offscreen = true;
  // Declared outside the try block so that both live to the end of the test, and in this order so
  // that the renderer is destroyed before the window whose GL context it uses.
  std::unique_ptr<eng::SdlWindow> window;
  std::unique_ptr<eng::GlRenderer> renderer;
  try {
    window = std::make_unique<eng::SdlWindow>(options);
    renderer = std::make_unique<eng::GlRenderer>(&eng::SdlWindow::GetProcAddress);
  } catch (const std::exception& e) {
    FAIL() << "no OpenGL 3.3 core context could be made offscreen (also required in CI): " << e.what();
  }
  eng::TextMetrics::SetCurrent(eng::FreeTypeTextMetrics::OpenFirst(eng::FreeTypeTextMetrics::DefaultFontCandidates()));

  // A red game screen underneath, which the overlay must hide entirely.
  auto* game = eng::CreateUiObject("GameScreen")->AddComponent<eng::Canvas>();
  auto* red = eng::CreateUiObject("Red", game->GetTransform());
  auto* rect = eng::GetRectTransform(red);
  // Anchors from corner to corner with no size delta make the image fill its canvas, so a gap
  // anywhere in the overlay would show red.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  red->AddComponent<eng::Image>()->color = Color::Red();

  eng::SimulatedPublisherSdk::Options o;
  o.face = eng::SimulatedPublisherSdk::Face::Overlay;
  eng::SimulatedPublisherSdk sdk(o);
  // A video has to be available first, or the SDK refuses to show one and no overlay appears.
  sdk.SetRewardedAvailable(true);
  sdk.ShowRewardedVideo("Store_Cash");
  host.Step(2);

  // The renderer was not added to the engine as a module, so stepping the host does not draw and
  // the frame is rendered by hand.
  renderer->Render(window->DrawableWidth(), window->DrawableHeight());
  EXPECT_EQ(renderer->LastFrameStats().glErrors, 0);
  // The process id keeps test processes running side by side from overwriting each other's
  // picture.
  const std::string path = ::testing::TempDir() + "rewarded_overlay_" + std::to_string(::getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshotPng(path, &error)) << error;
  RgbaImage shot;
  ASSERT_TRUE(eng::ReadPng(path, shot, &error)) << error;
  // Setting KEEP_OVERLAY_SCREENSHOT to any value keeps the picture for a look. Otherwise it is
  // removed here, before the pixel checks, so a failing check leaves no file behind.
  if (!std::getenv("KEEP_OVERLAY_SCREENSHOT")) std::filesystem::remove(path);
  // Asserted and not just expected, because the pixel reads below use these sizes as their bounds.
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  // The canvas is laid out for 1080 x 1920, so one pixel here is six canvas units.
  const Color backdrop{0.04f, 0.04f, 0.06f, 1};
  EXPECT_TRUE(Close(PixelAt(shot, 4, kHeight - 4), backdrop)) << "bottom-left: the backdrop, not the red game";
  EXPECT_TRUE(Close(PixelAt(shot, 4, 4), backdrop)) << "top-left";
  EXPECT_TRUE(Close(PixelAt(shot, 18, 140), {0.15f, 0.35f, 0.75f, 1})) << "the video panel's left edge";
  EXPECT_TRUE(Close(PixelAt(shot, 152, 9), {0.85f, 0.85f, 0.85f, 1})) << "the close button, top right";
  // Six pixels left of the last point and nine lower the backdrop shows again, which bounds the
  // size of the button.
  EXPECT_TRUE(Close(PixelAt(shot, 146, 18), backdrop)) << "left of the close button";
  int reds = 0;
  // Looks at all 57,600 pixels, since the single points above could miss a thin gap.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (const Rgb p = PixelAt(shot, x, y); p.r > 200 && p.g < 60 && p.b < 60) ++reds;
  EXPECT_EQ(reds, 0) << "the game must not show through";
  // The limit of 20 is low because the number of bright pixels depends on which font was found. It
  // tells text from no text and does not check the wording.
  EXPECT_GT(BrightPixels(shot, 20, 100, 160, 135), 20) << "the title on the panel";
  EXPECT_GT(BrightPixels(shot, 10, 198, 170, 222), 20) << "the countdown under the panel";
  EXPECT_EQ(BrightPixels(shot, 0, 240, kWidth, kHeight), 0) << "nothing bright below the countdown";
}

}  // namespace
