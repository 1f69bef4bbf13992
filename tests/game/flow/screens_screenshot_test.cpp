// The shipped countdown, success and lose screens drawn offscreen (SDL's offscreen driver over Mesa's EGL, as
// CI runs it), with pixels checked well inside the shapes they should fill. GL_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/events.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/screens/lose.h"
#include "game/flow/screens/success.h"
#include "game/game_types.h"
#include "tests/game/shipped_ui_screenshot.h"
#include "tests/pixel_checks.h"

namespace screens_screenshot_test {
namespace {

using eng::Color;
using pixel_checks::Near;
using pixel_checks::PixelAt;

// 1080 x 1920 canvas units on 360 x 640 pixels: a third of a pixel per unit.
using shipped_ui::kHeight;
using shipped_ui::kWidth;
using gl_screenshot::kClear;

/// The pixel of canvas point (x, y), from the canvas centre with y up.
struct Px {
  int x, y;
};
constexpr Px At(float x, float y) { return {static_cast<int>(kWidth / 2 + x / 3), static_cast<int>(kHeight / 2 - y / 3)}; }

class ScreensScreenshot : public shipped_ui::ShippedUiScreenshot {
 protected:
  ScreensScreenshot() : ShippedUiScreenshot(/*applyProject=*/true) {}

  void SetUp() override {
    // With the project's layer names: the success screen's rig is on "Store".
    ShippedUiScreenshot::SetUp();
    host_.GetEngine().Start();
    MakeCamera()->GetGameObject()->SetTag("MainCamera");
  }

  /// A canvas root holding one shipped screen template; returns the screen's object.
  eng::GameObject* Screen(const char* templatePath) {
    eng::GameObject* root = eng::CreateUiObject("Canvas");
    root->SetActive(false);
    root->AddComponent<eng::Canvas>()->matchWidthOrHeight = 0;
    root->AddComponent<Kestrin::UI::CanvasManager>();
    const auto* tpl = resources->Load<eng::Template>(templatePath);
    EXPECT_NE(tpl, nullptr) << templatePath;
    eng::GameObject* screen = tpl ? eng::Instantiate(*tpl, root->GetTransform()) : nullptr;
    root->SetActive(true);
    host_.Step(1);
    return screen;
  }

  eng::RgbaImage Render() {
    host_.Step(1);
    return RenderFrame();
  }

  /// Pixels in the box around `centre` (half-sizes in pixels) within `tolerance` of `color`.
  static int CountNear(const eng::RgbaImage& image, Px centre, int halfW, int halfH, Color color, int tolerance = 40) {
    int n = 0;
    for (int y = centre.y - halfH; y <= centre.y + halfH; ++y)
      for (int x = centre.x - halfW; x <= centre.x + halfW; ++x)
        if (Near(PixelAt(image, x, y), color, tolerance)) ++n;
    return n;
  }

};

// The panels as the templates colour them, and the dark backdrop at 0.75 over the clear colour.
const Color kPanel{0.13f, 0.14f, 0.22f, 1};
const Color kBackdrop{0.04f * 0.75f + kClear.r * 0.25f, 0.05f * 0.75f + kClear.g * 0.25f, 0.1f * 0.75f + kClear.b * 0.25f, 1};
const Color kYellow{1, 0.84f, 0.16f, 1};

TEST_F(ScreensScreenshot, ACountdownTickDrawsItsNumberInYellowOverTheLevel) {
  Screen("UI/Countdown");
  Kestrin::Events::CountdownStart.Call();
  Kestrin::Events::CountdownTik.Call(3);
  host_.AdvanceSeconds(0.6f);
  const eng::RgbaImage image = Render();
  // The "3" fills a good part of its box; the searching text is gone and the rest is the level behind.
  EXPECT_GT(CountNear(image, At(0, 420), 40, 40, kYellow), 300);
  EXPECT_TRUE(Near(PixelAt(image, 20, 600), kClear));
  EXPECT_TRUE(Near(PixelAt(image, At(0, 0).x, At(0, 0).y), kClear));
}

TEST_F(ScreensScreenshot, TheSuccessScreenDrawsItsPanelWinnerTextAndContinueButton) {
  eng::GameObject* g = Screen("UI/Success");
  auto* success = g->GetComponent<Zarvik::Game::UI::Success>();
  ASSERT_NE(success, nullptr);
  success->Show();
  host_.AdvanceSeconds(1.2f);
  const eng::RgbaImage image = Render();
  EXPECT_TRUE(Near(PixelAt(image, 12, 40), kBackdrop, 6));
  EXPECT_TRUE(Near(PixelAt(image, At(-430, 0).x, At(-430, 0).y), kPanel, 4));
  EXPECT_GT(CountNear(image, At(0, 640), 110, 15, kYellow), 200);  // "WINNER!"
  EXPECT_TRUE(Near(PixelAt(image, At(-165, -480).x, At(-165, -480).y), {0.3f, 0.8f, 0.35f, 1}, 4));
}

TEST_F(ScreensScreenshot, TheLoseScreenDrawsItsSkipAndOnceFadedInItsRetryButton) {
  eng::GameObject* g = Screen("UI/Lose");
  auto* lose = g->GetComponent<Zarvik::Game::UI::Lose>();
  ASSERT_NE(lose, nullptr);
  lose->Show();
  host_.AdvanceSeconds(3);
  const eng::RgbaImage image = Render();
  EXPECT_TRUE(Near(PixelAt(image, 12, 40), kBackdrop, 6));
  EXPECT_TRUE(Near(PixelAt(image, At(-420, 100).x, At(-420, 100).y), kPanel, 4));
  // The buttons' faces, left of their labels; the skip button pulses, so only inside its smallest size.
  EXPECT_TRUE(Near(PixelAt(image, At(-150, 0).x, At(-150, 0).y), {1, 0.6f, 0.1f, 1}, 4));
  EXPECT_TRUE(Near(PixelAt(image, At(-165, -240).x, At(-165, -240).y), {0.25f, 0.5f, 1, 1}, 4));
}

}  // namespace
}  // namespace screens_screenshot_test
