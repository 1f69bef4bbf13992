// The buttons driven the way a player drives them: scripted pointers through the event system's hit testing.
#include <gtest/gtest.h>

#include "engine/testing/ui_driver.h"
#include "engine/ui/event_system.h"
#include "framework/buttons/base_button.h"
#include "framework/buttons/toggle_buttons.h"
#include "tests/framework/buttons/buttons_test_helpers.h"

namespace {

using buttons_test::ButtonsFixture;

class ButtonHitTest : public ButtonsFixture {
 protected:
  void SetUp() override { eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>(); }
};

TEST_F(ButtonHitTest, AClickOnTheButtonReachesItsCallbacksAndAClickBesideItDoesNot) {
  auto* button = MakeButton<Kestrin::UI::ButtonScale>("Play");
  int clicks = 0;
  button->onClick.push_back([&] { ++clicks; });
  button->GetGameObject()->SetActive(true);
  eng::UiDriver ui(host);
  ui.Click("Canvas/Play");
  EXPECT_EQ(clicks, 1);
  ui.ClickAt({20, 20});  // far outside its rectangle
  EXPECT_EQ(clicks, 1);
  button->SetIsInteractable(false);  // its image stops taking hits
  ui.Click("Canvas/Play");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonHitTest, ADragThatLeavesTheButtonIsNoClick) {
  auto* button = MakeButton<Kestrin::UI::ButtonColor>("Play");
  int clicks = 0;
  button->onClick.push_back([&] { ++clicks; });
  button->GetGameObject()->SetActive(true);
  eng::UiDriver ui(host);
  const eng::Vector2 centre = ui.CenterOf("Canvas/Play");
  ui.Drag(centre, {centre.x + 400, centre.y}, 4);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
