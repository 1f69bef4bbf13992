/*
 * Drives a screen through shows, hides and waited frames and compares the hooks it calls, in
 * order, with an expected log. The fixture prepares one hidden screen with equal show and hide
 * delays, Run turns a script of words into calls and frames, and RunCases resets the screen before
 * each case and checks the state it ends in. Other tests step the host by hand, where the exact
 * frame, a frozen clock or a parent that is switched off matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "screens_test_helpers.h"

namespace screens_test {
namespace {

constexpr float kDelay = 0.25f;  // 16 frames of the host's default delta
// Longer than the 16 frames of a delay, so a delay that was still running would have finished by
// then.
constexpr int kPastDelay = 24;

// The hooks are the complete log in order, so an extra call fails a case just as an absent one
// does.
struct ScriptCase {
  const char* name;
  const char* script;
  HookLog hooks;
  bool shownAtEnd;
};

// Takes the screen type as a parameter, so that the same scripts can run on a screen that only
// logs its hooks and on one that also logs how its object is switched.
template <class Screen>
class ScriptedScreenTest : public ScreensFixture {
 protected:
  // Member initialisers run before the constructor body, so the screen and both of its delays are
  // in place when the canvas is created.
  Screen* screen = [this] {
    Screen* s = AddScreen<Screen>("s");
    s->showTime = kDelay;
    s->hideTime = kDelay;
    return s;
  }();

  ScriptedScreenTest() {
    CreateCanvas();
    // A screen saved active is created on its first show; get that out of the way.
    screen->InstantShow();
    screen->InstantHide();
    host.Step(1);  // screens are shown from running frames, where the last frame time is known
    log.clear();   // only the show and hide hooks from here on
  }

  /// Runs a script of words: show, hide, ishow, ihide, and a number of frames to step.
  void Run(const std::string& script) {
    // The words run from left to right: "show 24 hide 8" shows, steps 24 frames, hides and steps 8
    // more. A word that is no command goes to std::stoi, which throws on a misspelt one, so it is
    // not skipped silently.
    std::istringstream words(script);
    for (std::string w; words >> w;) {
      if (w == "show") screen->Show();
      else if (w == "hide") screen->Hide();
      else if (w == "ishow") screen->InstantShow();
      else if (w == "ihide") screen->InstantHide();
      else host.Step(std::stoi(w));
    }
  }

  /// Each case from a hidden screen with an empty log; every case ends with no delay running.
  void RunCases(const std::vector<ScriptCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // A case may leave the screen shown, so it is hidden first, and the hooks of that reset are
      // then cleared from the log.
      screen->InstantHide();
      log.clear();
      Run(c.script);
      EXPECT_EQ(log, c.hooks);
      EXPECT_EQ(screen->IsShown(), c.shownAtEnd);
      EXPECT_EQ(screen->GetGameObject()->IsActiveSelf(), c.shownAtEnd);
      // Both flags must be off, which shows that the script left no delay running into the next
      // case.
      EXPECT_FALSE(screen->IsShowing());
      EXPECT_FALSE(screen->IsHiding());
    }
  }
};

using CanvasElementTest = ScriptedScreenTest<RecordingScreen>;
using SwitchingScreenTest = ScriptedScreenTest<SwitchingScreen>;

TEST_F(CanvasElementTest, ScriptsProduceTheHooksAndEndStateOfTheScreenRules) {
  // A wait of 24 frames outlasts the 16-frame delay, and a wait of 8 stops half way through it. In
  // "show 24 hide 8 show 24" the second show therefore meets a running hide and first calls its
  // OnFinishHiding, so each hide is closed before the next show opens.
  const std::vector<ScriptCase> cases = {
      {"show then finish", "show 24", {"s:OnStartShowing", "s:OnFinishShowing"}, true},
      {"show and hide in one frame: the show never finishes",
       "show hide 24",
       {"s:OnStartShowing", "s:OnStartHiding", "s:OnFinishHiding"},
       false},
      {"show during a running hide finishes that hide, then shows from hidden",
       "show 24 hide 8 show 24",
       {"s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding", "s:OnStartShowing",
        "s:OnFinishShowing"},
       true},
      {"show during a hide that follows an unfinished show",
       "show 8 hide 8 show 24",
       {"s:OnStartShowing", "s:OnStartHiding", "s:OnFinishHiding", "s:OnStartShowing", "s:OnFinishShowing"},
       true},
      {"hide twice: start twice, finish once",
       "show 24 hide 8 hide 24",
       {"s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnStartHiding", "s:OnFinishHiding"},
       false},
      {"show while showing does nothing", "show 8 show 24", {"s:OnStartShowing", "s:OnFinishShowing"}, true},
      {"hide and instant hide while hidden do nothing", "hide ihide 24", {}, false},
      {"instant show runs both hooks at once", "ishow", {"s:OnStartShowing", "s:OnFinishShowing"}, true},
      {"instant show while shown does nothing", "ishow ishow 24", {"s:OnStartShowing", "s:OnFinishShowing"}, true},
      {"instant hide while showing cancels the show",
       "show 8 ihide 24",
       {"s:OnStartShowing", "s:OnStartHiding", "s:OnFinishHiding"},
       false},
      {"instant show while hiding finishes the hide, then shows at once",
       "show 24 hide 8 ishow 24",
       {"s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding", "s:OnStartShowing",
        "s:OnFinishShowing"},
       true},
      {"a hide after a show that cut a hide short runs whole",
       "show 24 hide 8 show 24 hide 24",
       {"s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding", "s:OnStartShowing",
        "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding"},
       false},
      {"instant hide while hiding ends it now and the old delay never finishes",
       "show 24 hide 8 ihide 24",
       {"s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnStartHiding", "s:OnFinishHiding"},
       false},
      {"a screen hidden at once can be shown again",
       "ishow ihide show 24",
       {"s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding", "s:OnStartShowing",
        "s:OnFinishShowing"},
       true},
  };
  RunCases(cases);
}

TEST_F(SwitchingScreenTest, ShowsAndHidesSwitchTheObjectThroughTheScreensOwnActivateAndDeactivate) {
  // Activate comes before the first show hook and Deactivate after the last hide hook, so the
  // object is on whenever a hook runs. A show that cuts a hide short goes through the whole pair
  // and does not simply keep the object on.
  const std::vector<ScriptCase> cases = {
      {"show and hide with their delays",
       "show 24 hide 24",
       {"s:Activate", "s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding",
        "s:Deactivate"},
       false},
      {"instant show and hide",
       "ishow ihide",
       {"s:Activate", "s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding",
        "s:Deactivate"},
       false},
      {"a cancelled show still ends through Deactivate",
       "show hide 24",
       {"s:Activate", "s:OnStartShowing", "s:OnStartHiding", "s:OnFinishHiding", "s:Deactivate"},
       false},
      {"a show during a hide switches the object off, then on again",
       "show 24 hide 8 show 24",
       {"s:Activate", "s:OnStartShowing", "s:OnFinishShowing", "s:OnStartHiding", "s:OnFinishHiding",
        "s:Deactivate", "s:Activate", "s:OnStartShowing", "s:OnFinishShowing"},
       true},
      {"calls that do nothing switch nothing",
       "hide ihide ishow show 24",
       {"s:Activate", "s:OnStartShowing", "s:OnFinishShowing"},
       true},
  };
  RunCases(cases);
}

TEST_F(CanvasElementTest, HooksSeeTheObjectActiveUntilAfterTheFinishOfHiding) {
  for (const char* script : {"show 24 hide 24", "ishow ihide"}) {
    SCOPED_TRACE(script);
    // This record is separate from the log and would otherwise still hold the entries of the
    // previous script.
    screen->activeInHooks.clear();
    Run(script);
    // One entry for each of the four hooks. The last belongs to OnFinishHiding and is true because
    // the object is switched off only after that hook.
    EXPECT_EQ(screen->activeInHooks, (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(screen->IsShown());
  }
}

TEST_F(CanvasElementTest, ZeroShowTimeFinishesOnTheNextFrameNotInTheCall) {
  // Even without a delay the finish waits for a frame, so code that runs right after Show still
  // finds the screen showing.
  screen->showTime = 0;
  screen->Show();
  EXPECT_EQ(log, (HookLog{"s:OnStartShowing"}));
  EXPECT_TRUE(screen->IsShowing());
  host.Step(1);
  EXPECT_EQ(log, (HookLog{"s:OnStartShowing", "s:OnFinishShowing"}));
  EXPECT_FALSE(screen->IsShowing());
}

TEST_F(CanvasElementTest, AShowDuringAHideFinishesTheHideInTheCallAndTakesItsOwnFullDelay) {
  // The hide has run for 8 of its 16 frames when the show arrives.
  Run("show 24 hide 8");
  log.clear();
  screen->Show();
  EXPECT_EQ(log, (HookLog{"s:OnFinishHiding", "s:OnStartShowing"}));
  EXPECT_TRUE(screen->IsShowing());
  EXPECT_FALSE(screen->IsHiding());
  // The old hide had 8 frames left and would end within these 15, while the new show needs 16. A
  // leftover finish would therefore appear in the log here, and the show must not have finished
  // yet.
  host.Step(15);  // the old hide would have finished by now
  EXPECT_EQ(log, (HookLog{"s:OnFinishHiding", "s:OnStartShowing"}));
  EXPECT_TRUE(screen->IsShown());
  // Seventeen frames since the show, one more than its delay, so rounding at the boundary does not
  // matter.
  host.Step(2);
  EXPECT_EQ(log.back(), "s:OnFinishShowing");
  EXPECT_TRUE(screen->IsShown());
}

TEST_F(CanvasElementTest, ScreenStaysShownThroughoutTheHideDelay) {
  Run("show 24 hide");
  // Two frames short of the delay, so the screen must still count as both shown and hiding.
  host.Step(14);
  EXPECT_TRUE(screen->IsShown());
  EXPECT_TRUE(screen->IsHiding());
  host.AdvanceSeconds(kDelay);
  EXPECT_FALSE(screen->IsShown());
}

TEST_F(CanvasElementTest, SecondHideRestartsTheFullDelay) {
  // The second hide comes 8 frames after the first, and the two possible ends lie at frames 16 and
  // 24 counted from the first.
  Run("show 24 hide 8 hide");
  // Past the first hide's delay but not the second's.
  host.Step(12);
  // It is 20 frames since the first hide and 12 since the second. The screen would be gone already
  // if the first delay were still running.
  EXPECT_TRUE(screen->IsShown());
  EXPECT_EQ(std::count(log.begin(), log.end(), "s:OnFinishHiding"), 0);
  // Now 20 frames since the second hide. Its finish must have come exactly once, so the replaced
  // delay adds no second call.
  host.Step(8);
  EXPECT_FALSE(screen->IsShown());
  EXPECT_EQ(std::count(log.begin(), log.end(), "s:OnFinishHiding"), 1);
}

TEST_F(CanvasElementTest, DelaysRunOnRealTimeWhenTheGameIsFrozen) {
  // A scale of 0 stops game time, as in a paused game, so delays measured in it would not end.
  eng::Time::setTimeScale(0);
  Run("show 24");
  EXPECT_EQ(log.back(), "s:OnFinishShowing");
  Run("hide 24");
  EXPECT_EQ(log.back(), "s:OnFinishHiding");
  EXPECT_FALSE(screen->IsShown());
  // The time scale is set through a static call and belongs to no fixture object, so it is put
  // back for the tests that follow.
  eng::Time::setTimeScale(1);
}

struct OutsideCase {
  const char* name;
  const char* script;  // brings the screen into a running delay
  const char* finishHook;
};

TEST_F(CanvasElementTest, DeactivationFromOutsideEndsADelayWithoutItsFinish) {
  // The screen sits below a plain panel that something else switches off.
  eng::GameObject* panel = eng::CreateUiObject("panel", root->GetTransform());
  screen->GetGameObject()->GetTransform()->SetParent(panel->GetTransform(), false);
  const std::vector<OutsideCase> cases = {
      {"during a show", "show 8", "s:OnFinishShowing"},
      {"during a hide", "show 24 hide 8", "s:OnFinishHiding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves the screen hidden, but a failed one might not, so each case starts
    // from a reset.
    screen->InstantHide();
    panel->SetActive(true);
    Run(c.script);
    log.clear();
    // Only the parent is switched off. The screen's object becomes inactive through it, without a
    // call to the screen's own Hide.
    panel->SetActive(false);
    host.Step(kPastDelay);
    panel->SetActive(true);
    host.Step(kPastDelay);
    // No hook is called while the panel is off or after it comes back, although each wait outlasts
    // the delay. The delay is dropped, not paused.
    EXPECT_EQ(log, HookLog{});
    EXPECT_TRUE(screen->IsShown()) << "the screen keeps its own flag";
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_FALSE(screen->IsHiding());
    // Still shown by its own flag, so it hides normally afterwards.
    Run("hide 24");
    EXPECT_EQ(log, (HookLog{"s:OnStartHiding", "s:OnFinishHiding"}));
    EXPECT_FALSE(screen->IsShown());
  }
}

TEST_F(CanvasElementTest, HideBelowAHiddenParentWarnsAndLeavesTheScreenSwitchedOn) {
  eng::GameObject* panel = eng::CreateUiObject("panel", root->GetTransform());
  // The screen moves below the panel so that switching the panel off takes the screen with it.
  screen->GetGameObject()->GetTransform()->SetParent(panel->GetTransform(), false);
  Run("ishow");
  panel->SetActive(false);
  // Earlier entries are removed so that the one warning counted below can only come from the hide.
  host.Logs().Clear();
  Run("hide 24");
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "never finishes"), 1);
  // The hide starts and calls its first hook, but its delay cannot run below an inactive parent.
  // The finish does not come, and the screen remains shown by its own flag.
  EXPECT_EQ(log.back(), "s:OnStartHiding");
  EXPECT_TRUE(screen->IsShown());
  // Nothing is stuck for good: an instant hide still works there.
  Run("ihide");
  // An instant hide needs no delay and therefore works even though the parent is still off.
  EXPECT_FALSE(screen->IsShown());
}

}  // namespace
}  // namespace screens_test
