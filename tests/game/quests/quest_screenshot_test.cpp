// The shipped quest list and offline-earnings screens drawn offscreen (SDL's offscreen driver over Mesa's
// EGL, as CI runs it): a list whose first quest is ready shows its claim button, and a start two hours after
// the last game offers the coins with both buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/ui/canvas_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/economy/offline_earnings.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/levels_manager.h"
#include "game/game_types.h"
#include "game/quests/quest_manager.h"
#include "game/quests/quest_screens.h"
#include "tests/game/shipped_ui_screenshot.h"
#include "tests/pixel_checks.h"

namespace quest_screenshot_test {
namespace {

using eng::Color;
using pixel_checks::Near;
using pixel_checks::PixelAt;

using shipped_ui::kHeight;
using shipped_ui::kWidth;
// Serves both tests: the face of the claim button in the quest list, and the coin picture on the
// offline-earnings screen.
const Color kClaimYellow{1, 0.81f, 0.19f, 1};
const Color kDoubleGreen{0.3f, 0.8f, 0.35f, 1};

// Draws the two screens inside a running engine. SetUp stores the values a returning player would
// have, creates the managers, then puts both screens under one canvas. A test raises the event
// that opens its screen, lets time pass, calls Render and counts pixels of an expected colour
// around a point taken from a transform.
class QuestScreenshot : public shipped_ui::ShippedUiScreenshot {
 protected:
  void SetUp() override {
    ShippedUiScreenshot::SetUp();
    // The branch is static state that outlives a test, so it is set here and not left to whatever
    // ran before.
    Zarvik::Global::ABVersion::branch = Zarvik::Global::ABBranch::control;
    host_.GetEngine().Start();
    MakeCamera({0, 0, -10})->GetGameObject()->SetTag("MainCamera");
    // The stored values go in before the managers and screens exist, so anything that reads them
    // while starting finds them already there.
    host_.Store().SetInt("level", 4);
    // Two hours since the last game.
    host_.Store().SetString("off.ear.tim", eng::Clock::FormatUtc(host_.GetClock().NowUnixMillis() - 7200 * 1000));
    eng::GameObject* managers = eng::CreateGameObject("Managers");
    managers->AddComponent<Zarvik::Game::CoinsManager>();
    managers->AddComponent<Zarvik::Game::GemsManager>();
    managers->AddComponent<Zarvik::Game::LevelsManager>();
    const auto* services = resources->Load<eng::Template>("Economy/LobbyRewardServices");
    // A fatal assertion in SetUp makes gtest skip the test body, so a missing template is reported
    // here instead of crashing at the dereference below.
    ASSERT_NE(services, nullptr);
    eng::Instantiate(*services);
    eng::GameObject* root = eng::CreateUiObject("Canvas");
    // The root stays inactive while the canvas is configured and both screens are placed under it,
    // so the whole tree comes alive together at SetActive(true).
    root->SetActive(false);
    root->AddComponent<eng::Canvas>()->matchWidthOrHeight = 0;
    root->AddComponent<Kestrin::UI::CanvasManager>();
    for (const char* name : {"UI/QuestListScreen", "UI/OfflineEarningsScreen"}) {
      const auto* tpl = resources->Load<eng::Template>(name);
      ASSERT_NE(tpl, nullptr) << name;
      eng::Instantiate(*tpl, root->GetTransform());
    }
    root->SetActive(true);
    host_.Step(1);
  }

  // Both ends of the loops are included, so the square has (2 * half + 1) pixels a side: a half of
  // 3 looks at 7 x 7 = 49 pixels. The thresholds in the tests are to be read against that 49.
  static int CountNear(const eng::RgbaImage& image, int cx, int cy, int half, Color color, int tolerance = 30) {
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x)
        if (Near(PixelAt(image, x, y), color, tolerance)) ++n;
    return n;
  }
  // Positions grow upwards while image rows count down from the top, hence the flip: a point 100
  // below the top edge lands on row 100. The position is taken as pixels without scaling, and
  // fractions are cut off.
  static std::pair<int, int> PixelOf(const eng::Transform* t) {
    const eng::Vector3 p = t->GetPosition();
    return {static_cast<int>(p.x), static_cast<int>(kHeight - p.y)};
  }
  // One more frame runs first, so that what a test has just changed is in the picture.
  eng::RgbaImage Render() {
    host_.Step(1);
    return RenderFrame();
  }

};

TEST_F(QuestScreenshot, TheListShowsAReadyQuestWithItsClaimButton) {
  auto* manager = Zarvik::QuestManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  const Zarvik::Quest& first = manager->GetQuest(manager->GetActiveIndices().at(0));
  // Reporting the whole target value in one call makes the quest ready whatever number the shipped
  // list asks for. It happens before the list opens.
  Zarvik::Game::GameEvents::OnQuestProgression.Call(first.questType, first.targetValue);
  Zarvik::Global::GlobalEvents::RequestGlobalQuestsShow.Call();
  host_.AdvanceSeconds(0.3f);
  auto* screen = host_.GetEngine().FindObjectOfType<Zarvik::QuestListScreen>();
  ASSERT_NE(screen, nullptr);
  // Fatal, because rows 0 and 1 are indexed below.
  ASSERT_EQ(screen->GetRows().size(), 3u);
  const eng::RgbaImage image = Render();
  auto* ready = screen->GetRows()[0]->claim.Get();
  ASSERT_TRUE(ready->GetGameObject()->IsActiveInHierarchy());
  const auto [x, y] = PixelOf(ready->target->GetGameObject()->GetTransform());
  // Left of the label, on the button's face.
  EXPECT_GT(CountNear(image, x - 28, y, 3, kClaimYellow), 40) << "the claim button at " << x << ", " << y;
  // The second quest is still running: no claim button where the first row has one.
  const auto [x2, y2] = PixelOf(screen->GetRows()[1]->claim->GetGameObject()->GetTransform());
  // Just the transform is read here, so it does not matter that the button is hidden. Up to 4 of
  // the 49 pixels may match by chance.
  EXPECT_LT(CountNear(image, x2 - 28, y2, 3, kClaimYellow), 5) << "no claim button at " << x2 << ", " << y2;
}

TEST_F(QuestScreenshot, AStartTwoHoursAfterTheLastGameOffersTheCoins) {
  Zarvik::Global::GlobalEvents::ScenePostLoadedAfterSplash.Call();
  host_.AdvanceSeconds(0.3f);
  auto* screen = host_.GetEngine().FindObjectOfType<Zarvik::OfflineEarningsScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsShown());
  // The amount is not pinned: it has to be positive, and the label has to show the same number
  // with a plus sign.
  EXPECT_GT(screen->reward, 0);
  EXPECT_EQ(screen->rewardText->GetText(), "+" + std::to_string(screen->reward));
  const eng::RgbaImage image = Render();
  const auto [x, y] = PixelOf(screen->claimDoubleButton->target->GetGameObject()->GetTransform());
  EXPECT_GT(CountNear(image, x - 55, y, 3, kDoubleGreen), 40) << "the doubling button at " << x << ", " << y;
  const auto [ix, iy] = PixelOf(screen->softCurrencyAnimationPoint.Get());
  // The coin needs 31 matching pixels of 49, where the button faces above need 41.
  EXPECT_GT(CountNear(image, ix, iy, 3, kClaimYellow), 30) << "the coin at " << ix << ", " << iy;
}

}  // namespace
}  // namespace quest_screenshot_test
