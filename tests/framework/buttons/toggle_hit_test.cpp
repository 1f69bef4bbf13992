// The switches driven the way a player drives them: scripted pointers through the event system's hit testing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/ui_driver.h"
#include "engine/ui/event_system.h"
#include "framework/buttons/toggle_buttons.h"
#include "tests/framework/buttons/buttons_test_helpers.h"

namespace {

using buttons_test::ButtonsFixture;
using Kestrin::UI::ColorToggleButton;

using SettingToggle = buttons_test::SimpleSettingToggle;

/// What a case needs to know of its switch: its state, and whether the look shows "on" (after animating).
struct Probe {
  std::function<bool()> state;
  std::function<bool()> looksOn;
  std::function<bool()> looksOff;
};

class ToggleHitFixture : public ButtonsFixture {
 public:
  ToggleHitFixture() { eng::CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>(); }

  /// Knob and holder children under the switch's own image object, like the settings pop-up has them.
  template <class T>
  Probe MakeKnobToggle(T*& out) {
    // The knob and holder images cover the switch's centre and take hits too: a click on them must
    // still reach the switch above them.
    T* t = MakeToggle<T>();
    out = t;
    return {nullptr, [t] { return ShowsKnobLook(*t, true); }, [t] { return ShowsKnobLook(*t, false); }};
  }

  Probe Make(const std::string& kind) {
    if (kind == "ColorToggleButton") {
      ColorToggleButton* t = nullptr;
      Probe p = MakeKnobToggle(t);
      t->GetGameObject()->SetActive(true);
      t->SetIsOn(false);  // the owner's first look
      p.state = [t] { return t->IsOn(); };
      return p;
    }
    if (kind == "SimpleToogleButton_Deprecated") {
      SettingToggle* t = nullptr;
      Probe p = MakeKnobToggle(t);
      t->GetGameObject()->SetActive(true);
      p.state = [t] { return t->setting; };
      return p;
    }
    eng::GameObject* g = AddImageObject("Toggle");
    auto* t = g->AddComponent<buttons_test::ImageSettingToggle>();
    eng::GameObject* icon = AddImageObject("Icon", g->GetTransform());
    icon->SetActive(true);
    t->image = icon->GetComponent<eng::Image>();
    t->turnOnSprite = &spriteA;
    t->turnOffSprite = &spriteB;
    g->SetActive(true);
    Probe p;
    p.state = [t] { return t->setting; };
    p.looksOn = [t, this] { return t->image->sprite == &spriteA; };
    p.looksOff = [t, this] { return t->image->sprite == &spriteB; };
    return p;
  }

  std::vector<bool> raised;
};

class ToggleHitTest : public ToggleHitFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ToggleHitTest, AClickOnTheSwitchFlipsItAndItsLookAndAClickBesideItDoesNot) {
  const Probe p = Make(GetParam());
  eng::UiDriver ui(host);
  ASSERT_FALSE(p.state());
  ASSERT_TRUE(p.looksOff());

  ui.Click("Canvas/Toggle");
  Seconds(ColorToggleButton::AnimationTime);
  EXPECT_TRUE(p.state());
  EXPECT_TRUE(p.looksOn());

  ui.ClickAt({40, 40});  // far from the switch
  ui.Click("Canvas/Toggle");
  Seconds(ColorToggleButton::AnimationTime);
  EXPECT_FALSE(p.state());
  EXPECT_TRUE(p.looksOff());
}

TEST_P(ToggleHitTest, APressAndReleaseThatDoNotBothLandOnTheSwitchAreNoClick) {
  const Probe p = Make(GetParam());
  eng::UiDriver ui(host);
  const eng::Vector2 centre = ui.CenterOf("Canvas/Toggle");
  const eng::Vector2 beside{centre.x + 400, centre.y};
  ui.Drag(centre, beside, 3);  // slid off before letting go
  ui.Drag(beside, centre, 3);  // slid on from outside
  auto& input = ui.Source();
  input.TouchDown(3, centre);  // a finger that lifts elsewhere
  host.Step();
  input.TouchUp(3, beside);
  host.Step();
  Seconds(ColorToggleButton::AnimationTime);
  EXPECT_FALSE(p.state());
  EXPECT_TRUE(p.looksOff());
}

TEST_P(ToggleHitTest, AFingerTapFlipsTheSwitchLikeTheMouse) {
  const Probe p = Make(GetParam());
  eng::UiDriver ui(host);
  const eng::Vector2 centre = ui.CenterOf("Canvas/Toggle");
  ui.TouchDrag(7, centre, {centre.x + 2, centre.y}, 1);  // a tap that wobbles under the drag threshold
  Seconds(ColorToggleButton::AnimationTime);
  EXPECT_TRUE(p.state());
  EXPECT_TRUE(p.looksOn());
}

TEST_F(ToggleHitFixture, TwoQuickClicksRaiseBothStatesInOrderAndASwitchWithoutHitAreasTakesNone) {
  ColorToggleButton* t = nullptr;
  MakeKnobToggle(t);
  t->toggleEvent.push_back([this](bool on) { raised.push_back(on); });
  t->GetGameObject()->SetActive(true);
  t->SetIsOn(false);
  eng::UiDriver ui(host);
  ui.Click("Canvas/Toggle");
  ui.Click("Canvas/Toggle");  // four frames of 1/64 s: well inside the knob's slide
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  // With no image of it taking hits, nothing reaches it.
  for (eng::Image* image : t->GetComponentsInChildren<eng::Image>()) image->raycastTarget = false;
  ui.Click("Canvas/Toggle");
  EXPECT_EQ(raised.size(), 2u);
  EXPECT_FALSE(t->IsOn());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToggleHitTest,
                         ::testing::Values("ColorToggleButton", "SimpleToogleButton_Deprecated",
                                           "ImageToogleButton_Deprecated"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
