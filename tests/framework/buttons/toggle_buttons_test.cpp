/*
 * Clicks switches, sets them directly and turns them off and on, then checks the look they end in
 * and the calls that led there. Two test subclasses write their animation calls to a log and pass
 * them on to the base class, so the order can be compared while the real look still changes.
 * ColorToggleButton keeps its state in a flag of its own, whereas the deprecated switches ask
 * IsToogleOn, so their test also checks when that question is asked. A log must be attached before
 * activation, since a deprecated switch reads its setting as soon as it is enabled.
 */
#include "framework/buttons/toggle_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/buttons/buttons_test_helpers.h"

namespace {

using buttons_test::ButtonsFixture;
using buttons_test::Near;
using Kestrin::UI::ColorToggleButton;
using Kestrin::UI::Deprecated::ImageToogleButton_Deprecated;

using Log = std::vector<std::string>;

/// Writes each animation call, with the flag as it stood during the call.
class LoggingToggle : public ColorToggleButton {
 public:
  ENG_COMPONENT(LoggingToggle)
  Log* log = nullptr;
  void AnimateIsOn(bool on) override {
    // A bool turns into "1" or "0" here, so switching on is logged as "animate 1 flag 1".
    log->push_back("animate " + std::to_string(on) + " flag " + std::to_string(isOn));
    ColorToggleButton::AnimateIsOn(on);
  }
  void AnimateForceIsOn(bool on) override {
    log->push_back("force " + std::to_string(on));
    ColorToggleButton::AnimateForceIsOn(on);
  }
};

/// A setting kept in the test; `flips` false models an OnToogle that fails to change it.
class SettingToggle : public ImageToogleButton_Deprecated {
 public:
  ENG_COMPONENT(SettingToggle)
  bool* setting = nullptr;
  bool flips = true;
  Log* log = nullptr;
  void OnToogle() override {
    log->push_back("toogle");
    if (flips) *setting = !*setting;
  }
  // Logged as well, so a test can tell that the setting is read again after a flip and not
  // remembered from before.
  bool IsToogleOn() override {
    log->push_back("read");
    return *setting;
  }
  // The four animation overrides log first and then call the base, so the entries stand in call
  // order and the sprite still changes.
  void AnimateToogleOn() override {
    log->push_back("on");
    ImageToogleButton_Deprecated::AnimateToogleOn();
  }
  void AnimateToogleOff() override {
    log->push_back("off");
    ImageToogleButton_Deprecated::AnimateToogleOff();
  }
  void AnimateToogleOnForce() override {
    log->push_back("on at once");
    ImageToogleButton_Deprecated::AnimateToogleOnForce();
  }
  void AnimateToogleOffForce() override {
    log->push_back("off at once");
    ImageToogleButton_Deprecated::AnimateToogleOffForce();
  }
};

using buttons_test::SimpleSettingToggle;

using TogglesTest = ButtonsFixture;

TEST_F(TogglesTest, ClickInvertsThenAnimatesThenRaisesTheNewState) {
  Log log;
  auto* t = MakeToggle<LoggingToggle>();
  t->log = &log;
  // Turned off on purpose, so that the check after activation proves that enabling turns it on.
  t->GetComponent<eng::Image>()->raycastTarget = false;
  // Logs the argument and the flag side by side: both must already hold the new state when the
  // handlers run.
  t->toggleEvent.push_back([&](bool on) { log.push_back("event " + std::to_string(on) + " flag " + std::to_string(t->isOn)); });
  t->toggleEvent.push_back({});
  t->GetGameObject()->SetActive(true);
  EXPECT_TRUE(t->GetComponent<eng::Image>()->raycastTarget);
  EXPECT_TRUE(log.empty()) << "enabling shows nothing";

  t->OnPointerClick(pointer);
  EXPECT_EQ(log, (Log{"animate 1 flag 1", "event 1 flag 1"}));
  EXPECT_TRUE(t->IsOn());
  EXPECT_EQ(t->OwnedSequences().size(), 0u) << "the looks belong to the knob and the holder";
  // The knob has one sequence for its colour and one for its position; the holder only changes
  // colour.
  EXPECT_EQ(t->kob->OwnedSequences().size(), 2u);
  EXPECT_EQ(t->holder->OwnedSequences().size(), 1u);
  Seconds(0.25f);
  EXPECT_TRUE(ShowsKnobLook(*t, true));
}

TEST_F(TogglesTest, ASecondQuickClickAnimatesBackFromWhereTheFirstStood) {
  Log log;
  auto* t = MakeToggle<LoggingToggle>();
  t->log = &log;
  std::vector<bool> raised;
  t->toggleEvent.push_back([&](bool on) { raised.push_back(on); });
  t->GetGameObject()->SetActive(true);
  // Enabling this kind shows no look, so the knob is first put at its off place, x -30, to give
  // the animation a known start.
  t->SetIsOn(false);
  t->OnPointerClick(pointer);
  // Half of the default 0.125 seconds. With the InSine ease the knob has covered about 29% of its
  // 60 units and stands near x -12.
  Seconds(0.0625f);
  const float midX = t->kob->GetAnchoredPositionX();
  EXPECT_GT(midX, -30.0f);
  EXPECT_LT(midX, 30.0f);
  t->OnPointerClick(pointer);
  EXPECT_TRUE(Near(t->kob->GetAnchoredPositionX(), midX)) << "killed where it stood";
  // Still two and not four: the new animation replaced the old sequences and did not run beside
  // them.
  EXPECT_EQ(t->kob->OwnedSequences().size(), 2u);
  EXPECT_EQ(t->holder->OwnedSequences().size(), 1u);
  Seconds(0.25f);
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ShowsKnobLook(*t, false));
}

TEST_F(TogglesTest, SetIsOnShowsAtOnceAndRaisesNothing) {
  Log log;
  auto* t = MakeToggle<LoggingToggle>();
  t->log = &log;
  int raised = 0;
  t->toggleEvent.push_back([&](bool) { ++raised; });
  t->GetGameObject()->SetActive(true);
  // True comes twice because setting the same state again is not skipped: the log below holds
  // "force 1" two times.
  for (bool on : {true, true, false}) {
    SCOPED_TRACE(on);
    t->SetIsOn(on);
    EXPECT_EQ(t->IsOn(), on);
    EXPECT_TRUE(ShowsKnobLook(*t, on));
    EXPECT_FALSE(t->kob->IsAnySequenceRunning());
  }
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(log, (Log{"force 1", "force 1", "force 0"}));

  // Setting the look at once also stops a running animation.
  t->OnPointerClick(pointer);
  // The click above has just started animating towards on, so there are running sequences for this
  // call to stop.
  t->SetIsOn(false);
  EXPECT_FALSE(t->kob->IsAnySequenceRunning());
  EXPECT_FALSE(t->holder->IsAnySequenceRunning());
  Seconds(0.25f);
  EXPECT_TRUE(ShowsKnobLook(*t, false));
}

TEST_F(TogglesTest, BothKnobTogglesHaveTheSameDefaults) {
  auto check = [](const auto& t) {
    EXPECT_TRUE(Near(t.kobToogleOffColor, {77 / 255.0f, 78 / 255.0f, 86 / 255.0f, 1}));
    EXPECT_TRUE(Near(t.kobToogleOnColor, eng::Color::White()));
    EXPECT_TRUE(Near(t.holderToogleOffColor, eng::Color::White()));
    EXPECT_TRUE(Near(t.holderToogleOnColor, {98 / 255.0f, 214 / 255.0f, 65 / 255.0f, 1}));
    EXPECT_FLOAT_EQ(t.AnimationTime, 0.125f);
    EXPECT_EQ(t.AnimationEase, eng::Ease::InSine);
  };
  // Built without a game object, which is enough here because only the default field values are
  // read.
  const ColorToggleButton color;
  check(color);
  EXPECT_FALSE(color.isOn);
  check(SimpleSettingToggle{});
}

TEST_F(TogglesTest, DeprecatedToggleReadsTheSettingOnEnableAndAgainAfterEachFlip) {
  struct Case {
    const char* name;
    bool initial;
    // When false, the click leaves the setting as it was. The switch must then show what it reads
    // back, not the opposite of what it showed before.
    bool flips;
    Log onEnable;
    Log onClick;
    bool spriteOnAfterClick;
  };
  const Case cases[] = {
      {"off, flips on", false, true, {"read", "off at once"}, {"toogle", "read", "on"}, true},
      {"on, flips off", true, true, {"read", "on at once"}, {"toogle", "read", "off"}, false},
      {"a flip that fails animates to the unchanged state", true, false, {"read", "on at once"},
       {"toogle", "read", "on"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    bool setting = c.initial;
    auto* t = MakeToggle<SettingToggle>();
    eng::GameObject* icon = AddImageObject("Icon", t->GetTransform());
    icon->SetActive(true);
    // The sprite to swap sits on a child object, apart from the switch's own image, which takes
    // the pointer hits.
    t->image = icon->GetComponent<eng::Image>();
    t->turnOnSprite = &spriteA;
    t->turnOffSprite = &spriteB;
    t->setting = &setting;
    t->flips = c.flips;
    t->log = &log;
    t->GetComponent<eng::Image>()->raycastTarget = false;
    t->GetGameObject()->SetActive(true);
    EXPECT_TRUE(t->GetComponent<eng::Image>()->raycastTarget);
    EXPECT_EQ(log, c.onEnable);
    EXPECT_EQ(t->image->sprite, c.initial ? &spriteA : &spriteB);
    // Drops the entries from enabling, so the next comparison covers the click alone.
    log.clear();
    t->OnPointerClick(pointer);
    EXPECT_EQ(log, c.onClick);
    // Checked without any wait: the sprite changes within the click itself.
    EXPECT_EQ(t->image->sprite, c.spriteOnAfterClick ? &spriteA : &spriteB);
    // The switch points at this round's setting and log, so it has to go before they do.
    eng::DestroyImmediate(t->GetGameObject());
  }
}

TEST_F(TogglesTest, SimpleDeprecatedToggleAnimatesClicksAndForcesItsLookOnEnable) {
  auto* t = MakeToggle<SimpleSettingToggle>();
  t->GetGameObject()->SetActive(true);
  // No time has passed since activation, so the off look was set at once and not animated.
  EXPECT_TRUE(ShowsKnobLook(*t, false));
  t->OnPointerClick(pointer);
  EXPECT_TRUE(t->kob->IsAnySequenceRunning());
  EXPECT_FALSE(ShowsKnobLook(*t, true));
  Seconds(0.25f);
  EXPECT_TRUE(ShowsKnobLook(*t, true));

  // Changed while hidden: the next enable shows it without animation.
  t->GetGameObject()->SetActive(false);
  // Nothing tells the switch about this change; it finds out by reading the setting at the next
  // enable.
  t->setting = false;
  t->GetGameObject()->SetActive(true);
  EXPECT_TRUE(ShowsKnobLook(*t, false));
  EXPECT_FALSE(t->kob->IsAnySequenceRunning());
}

}  // namespace
