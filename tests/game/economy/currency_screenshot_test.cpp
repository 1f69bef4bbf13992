// The shipped counters and a single gem icon drawn offscreen (SDL's offscreen driver over Mesa's EGL, as CI
// runs it): the three counters' icons and boxes in the lobby, and a gem on its way from the course into the
// gem counter. GL_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/rect_transform.h"
#include "framework/pools/pools_manager.h"
#include "framework/ui/canvas_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/soft_currency_pick_up_animation.h"
#include "game/flow/ab_version.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/game_types.h"
#include "meta/orlesk_sdk.h"
#include "tests/game/shipped_ui_screenshot.h"
#include "tests/pixel_checks.h"

namespace currency_screenshot_test {
namespace {

using eng::Color;
using pixel_checks::Near;
using pixel_checks::PixelAt;

// 1080 x 1920 canvas units on 360 x 640 pixels.
using shipped_ui::kHeight;
using shipped_ui::kWidth;

// Expected main colours of the three icons. They are matched within a tolerance and by a count of
// pixels, so shading and smoothed edges do not fail a test.
const Color kCoin{1, 0.81f, 0.19f, 1};
const Color kGem{0.35f, 0.9f, 1, 1};
const Color kBrick{0.77f, 0.34f, 0.2f, 1};

// Builds the smallest scene that the shipped UI/CurrencyCounters template needs: engine, pools,
// tagged camera, managers, then the canvas. The tests drive it through the store and the global
// events and judge only the pixels around an object's projected position.
class CurrencyScreenshot : public shipped_ui::ShippedUiScreenshot {
 protected:
  void SetUp() override {
    ShippedUiScreenshot::SetUp();
    // The bricks counter shows only in this branch, and the picture needs all three. It is set
    // before the counters are instantiated, since it decides which events they listen to.
    Zarvik::Global::ABVersion::branch = Zarvik::Global::ABBranch::metaBranch;
    Orlesk::Meta::OrleskSDK::Api.Initialize();
    host_.GetEngine().Start();
    Kestrin::PoolsManager::StaticSetUp();
    MakeCamera({0, 0, -10})->GetGameObject()->SetTag("MainCamera");
    eng::GameObject* managers = eng::CreateGameObject("Managers");
    managers->AddComponent<Zarvik::Game::CoinsManager>();
    managers->AddComponent<Zarvik::Game::GemsManager>();
    managers->AddComponent<Zarvik::Game::BricksManager>();
    eng::GameObject* root = eng::CreateUiObject("Canvas");
    // Kept inactive until the counters hang under it, so the canvas is switched on once, with its
    // whole tree in place.
    root->SetActive(false);
    root->AddComponent<eng::Canvas>()->matchWidthOrHeight = 0;
    root->AddComponent<Kestrin::UI::CanvasManager>();
    const auto* tpl = resources->Load<eng::Template>("UI/CurrencyCounters");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
    // counters pointer.
    ASSERT_NE(tpl, nullptr);
    counters = eng::Instantiate(*tpl, root->GetTransform());
    root->SetActive(true);
    host_.Step(1);
  }

  /// The pixel under a UI object's centre.
  eng::RgbaImage Render() {
    // Steps one more frame before drawing, so anything that moves has moved on; read positions
    // after this call, not before.
    host_.Step(1);
    return RenderFrame();
  }
  // Looks at a square of 2 x half + 1 pixels a side. With half = 3 that is 49 pixels, so the
  // tests' "more than 30" asks for well over half of them in the icon's colour.
  static int CountNear(const eng::RgbaImage& image, int cx, int cy, int half, Color color, int tolerance = 30) {
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x)
        if (Near(PixelAt(image, x, y), color, tolerance)) ++n;
    return n;
  }
  /// The pixel of a UI object's world position (the canvas's world space is its pixels, from bottom left).
  static std::pair<int, int> PixelOf(const eng::Transform* t) {
    const eng::Vector3 p = t->GetPosition();
    // Image rows count from the top while the canvas counts from the bottom: on a 640-pixel
    // picture a y of 600 becomes row 40.
    return {static_cast<int>(p.x), static_cast<int>(kHeight - p.y)};
  }
  // Walks the path one name at a time from the counters' root, so "Gems/Box/Icon" takes three
  // lookups. A name that is not found ends the walk with null, which PixelOf would dereference, so
  // callers pass paths that the template has.
  eng::Transform* Find(const std::string& path) {
    eng::Transform* t = counters->GetTransform();
    std::size_t from = 0;
    while (t && from <= path.size()) {
      const std::size_t to = path.find('/', from);
      t = t->Find(path.substr(from, to == std::string::npos ? std::string::npos : to - from));
      if (to == std::string::npos) break;
      from = to + 1;
    }
    return t;
  }

  eng::GameObject* counters = nullptr;
};

TEST_F(CurrencyScreenshot, TheLobbyShowsTheThreeCountersWithTheirIcons) {
  host_.Store().SetInt("coins", 120);
  host_.Store().SetInt("gems", 7);
  host_.Store().SetInt("bricks", 3);
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  host_.AdvanceSeconds(0.3f);
  const eng::RgbaImage image = Render();
  // The names are the template's object names and also label the failure, so renaming a counter in
  // the template breaks the lookup here.
  for (const auto& [name, color] : {std::pair{"Coins", kCoin}, std::pair{"Gems", kGem}, std::pair{"Bricks", kBrick}}) {
    SCOPED_TRACE(name);
    const auto [x, y] = PixelOf(Find(std::string(name) + "/Box/Icon"));
    EXPECT_GT(CountNear(image, x, y, 3, color), 30) << "the icon at " << x << ", " << y;
  }
}

// Catches the icon in mid-flight: 0.15 s after the request exactly one must be active, and its
// colour must be found where its transform says it is.
TEST_F(CurrencyScreenshot, AGemFliesFromTheCourseIntoTheGemCounter) {
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  host_.AdvanceSeconds(0.2f);
  Zarvik::Global::GlobalEvents::RequestInGameGemPickUpAnimation.Call({0, -2, 0}, 1);
  host_.AdvanceSeconds(0.15f);
  const auto icons = Kestrin::PoolsManager::GetActiveElements<Zarvik::Game::InGameGemImage>();
  ASSERT_EQ(icons.size(), 1u);
  const eng::RgbaImage image = Render();
  // Read after Render, which steps a frame; a position taken earlier would lag behind the picture.
  const auto [x, y] = PixelOf(icons[0]->GetTransform());
  const auto [tx, ty] = PixelOf(Find("Gems/Box/Icon"));
  // Rows grow downward, so a larger y is lower on the screen: the gem must be more than 20 pixels,
  // or 60 canvas units, below the counter's icon.
  EXPECT_GT(y, ty + 20) << "still on its way up";
  EXPECT_GT(CountNear(image, x, y, 3, kGem), 30) << "the flying gem at " << x << ", " << y;
}

}  // namespace
}  // namespace currency_screenshot_test
