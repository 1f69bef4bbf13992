// Presses that follow each other faster than a frame, through the event system's hit testing: every press
// that went down must come up, or a button is left showing its pressed look.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/ui_driver.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/buttons/base_button.h"
#include "tests/framework/buttons/buttons_test_helpers.h"

namespace {

using buttons_test::ButtonsFixture;
using Kestrin::UI::ButtonScale;

class ButtonQuickPressTest : public ButtonsFixture {
 protected:
  void SetUp() override {
    eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    left = Make("Left", -300);
    right = Make("Right", 300);
  }

  ButtonScale* Make(const char* name, float x) {
    auto* b = MakeButton<ButtonScale>(name);
    eng::GetRectTransform(b->GetGameObject())->SetAnchoredPosition({x, 0});
    b->onClick.push_back([this, name] { clicks += name; });
    b->GetGameObject()->SetActive(true);
    return b;
  }

  static float ScaleOf(ButtonScale* b) { return b->target->GetScaleX(); }

  ButtonScale* left = nullptr;
  ButtonScale* right = nullptr;
  std::string clicks;
};

TEST_F(ButtonQuickPressTest, AReleaseAndANewPressInOneFrameEndTheOldPressBeforeTheNewOneStarts) {
  eng::UiDriver ui(host);
  auto& mouse = ui.Source();
  const eng::Vector2 a = ui.CenterOf("Canvas/Left");
  const eng::Vector2 b = ui.CenterOf("Canvas/Right");
  mouse.PressMouse(a);
  host.Step();
  // Let go of the left button and pressed the right one before the next frame. The frame knows only
  // where the mouse is now, so the left one comes up without a click; but it must come up.
  mouse.ReleaseMouse(a);
  mouse.PressMouse(b);
  host.AdvanceSeconds(0.2f);
  EXPECT_EQ(clicks, "");
  EXPECT_NEAR(ScaleOf(left), 1.0f, 1e-4f);
  EXPECT_NEAR(ScaleOf(right), right->scaleOnPress, 1e-4f);  // and this one is held
  mouse.ReleaseMouse(b);
  host.AdvanceSeconds(0.2f);
  EXPECT_EQ(clicks, "Right");
  EXPECT_NEAR(ScaleOf(right), 1.0f, 1e-4f);
}

TEST_F(ButtonQuickPressTest, APressAndReleaseInOneFrameIsAClick) {
  eng::UiDriver ui(host);
  auto& mouse = ui.Source();
  const eng::Vector2 a = ui.CenterOf("Canvas/Left");
  mouse.PressMouse(a);
  mouse.ReleaseMouse(a);
  host.AdvanceSeconds(0.2f);
  EXPECT_EQ(clicks, "Left");
  EXPECT_NEAR(ScaleOf(left), 1.0f, 1e-4f);
}

}  // namespace
