// The fade screen: the action at full cover, the timing of a fade, and overlapping requests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/splash.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Global::GlobalEvents;
using Zarvik::Global::Global::UI::Splash;

constexpr float kFrame = eng::TestHost::kDefaultDelta;

Zarvik::Testing::GameHost::Options Booted() {
  Zarvik::Testing::GameHost::Options o;
  o.bootFramework = true;  // the tween defaults the game runs with
  return o;
}

/// A request raised `at` seconds into a script.
struct Scripted {
  const char* name;
  double at;
};

/// One action's run: when, and how opaque the background was then.
struct ActionRun {
  std::string name;
  double at;
  float cover;
};

class SplashTest : public ::testing::Test {
 protected:
  SplashTest() {
    const int ui = eng::Layers::NameToLayer("UI");
    eng::GameObject* root = eng::CreateUiObject("Canvas");
    root->SetActive(false);
    root->AddComponent<eng::Canvas>();
    root->AddComponent<Kestrin::UI::CanvasManager>();
    eng::GameObject* screen = eng::CreateUiObject("Splash", root->GetTransform());
    screen->SetLayer(ui);
    splash = screen->AddComponent<Splash>();
    splash->fadeInTime = 0.5f;
    splash->fadeOutTime = 0.3f;
    eng::GameObject* image = eng::CreateUiObject("Background", screen->GetTransform());
    image->SetLayer(ui);
    image->AddComponent<eng::Image>();
    background = image->AddComponent<Kestrin::Core::Base>();
    splash->background = background;
    root->SetActive(true);
    host.Step(1);
  }

  double Now() const { return eng::Time::unscaledTime(); }

  /// Raises the request; its action notes itself.
  void Request(const std::string& name) {
    GlobalEvents::RequestSplashTransitionToAction.Call(
        [this, name] { runs.push_back({name, Now(), background->GetFade()}); });
  }

  /// Steps to `until` seconds after `start`, raising each scripted request in the frame it falls due, and
  /// notes when the screen was hidden again.
  void Play(double start, const std::vector<Scripted>& script, double until) {
    std::size_t next = 0;
    while (Now() - start < until - 1e-9) {
      while (next < script.size() && Now() - start >= script[next].at - 1e-9) Request(script[next++].name);
      const bool shown = splash->IsShown();
      host.Step(1);
      if (shown && !splash->IsShown()) hiddenAt.push_back(Now() - start);
    }
  }

  Zarvik::Testing::GameHost host{Booted()};
  eng::Ref<Splash> splash;
  eng::Ref<Kestrin::Core::Base> background;
  std::vector<ActionRun> runs;
  std::vector<double> hiddenAt;
};

TEST_F(SplashTest, TheActionRunsAtFullCoverHalfASecondInAndTheScreenIsHiddenPointEightSecondsIn) {
  EXPECT_FALSE(splash->IsShown());
  const double start = Now();
  Request("switch");
  EXPECT_TRUE(splash->IsShown());
  EXPECT_FLOAT_EQ(background->GetFade(), 0);
  host.Step(31);
  EXPECT_TRUE(runs.empty());
  host.Step(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].at - start, 0.5, 1e-6);
  EXPECT_FLOAT_EQ(runs[0].cover, 1);
  Play(Now() - 0.5, {}, 0.8 - kFrame);
  EXPECT_TRUE(splash->IsShown());
  Play(Now() - (0.8 - kFrame), {}, 0.8 + 2 * kFrame);
  EXPECT_FALSE(splash->IsShown());
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(SplashTest, TheFadeRunsOnRealTimeAndARequestWithoutAnActionJustFades) {
  eng::Time::setTimeScale(0);
  GlobalEvents::RequestSplashTransitionToAction.Call(Zarvik::Global::Action{});
  Request("frozen");
  Play(Now(), {}, 1);
  eng::Time::setTimeScale(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].cover, 1);
  EXPECT_FALSE(splash->IsShown());
}

struct OverlapCase {
  const char* name;
  std::vector<Scripted> requests;
  /// When each action runs, by name, in run order.
  std::vector<std::pair<std::string, double>> runs;
  /// When the screen is hidden: once per uninterrupted stretch of fading.
  std::vector<double> hidden;
};

TEST_F(SplashTest, OverlappingRequestsRunEachActionOnceAtAFullCover) {
  const std::vector<OverlapCase> cases = {
      {"second while covering: both at the first cover",
       {{"A", 0}, {"B", 0.2}},
       {{"A", 0.5}, {"B", 0.5}},
       {0.8}},
      {"second while uncovering: a second fade follows at once",
       {{"A", 0}, {"B", 0.6}},
       {{"A", 0.5}, {"B", 1.3}},
       {1.6}},
      {"three requests: two covers",
       {{"A", 0}, {"B", 0.3}, {"C", 0.7}},
       {{"A", 0.5}, {"B", 0.5}, {"C", 1.3}},
       {1.6}},
      {"two after the first cover share the second, and a third joins it while it covers",
       {{"A", 0}, {"B", 0.6}, {"C", 0.7}, {"D", 1.0}},
       {{"A", 0.5}, {"B", 1.3}, {"C", 1.3}, {"D", 1.3}},
       {1.6}},
      {"after the screen is hidden: a fade of its own", {{"A", 0}, {"B", 1.0}}, {{"A", 0.5}, {"B", 1.5}}, {0.8, 1.8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runs.clear();
    hiddenAt.clear();
    const double start = Now();
    Play(start, c.requests, 2.5);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(runs[i].name);
      EXPECT_EQ(runs[i].name, c.runs[i].first);
      EXPECT_NEAR(runs[i].at - start, c.runs[i].second, 1.5 * kFrame);
      EXPECT_FLOAT_EQ(runs[i].cover, 1) << "at full cover";
    }
    // Each fade ends on a frame boundary and the hide finishes a frame later, so a second fade in a row lands
    // up to three frames late.
    ASSERT_EQ(hiddenAt.size(), c.hidden.size());
    for (std::size_t i = 0; i < hiddenAt.size(); ++i) EXPECT_NEAR(hiddenAt[i], c.hidden[i], 3.5 * kFrame);
    host.Step(8);
  }
}

TEST_F(SplashTest, AnActionThatAsksForAnotherFadeGetsTheNextCover) {
  const double start = Now();
  GlobalEvents::RequestSplashTransitionToAction.Call([this] {
    runs.push_back({"outer", Now(), background->GetFade()});
    Request("inner");
  });
  Play(start, {}, 2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].at - start, 0.5, 1.5 * kFrame);
  EXPECT_NEAR(runs[1].at - start, 1.3, 1.5 * kFrame);
  EXPECT_FLOAT_EQ(runs[1].cover, 1);
  EXPECT_EQ(hiddenAt.size(), 1u);
}

TEST_F(SplashTest, AFadeCutShortFromOutsideRunsItsActionsAtTheNextCover) {
  Request("A");
  host.Step(8);
  splash->InstantHide();  // something else switches the screen off mid-fade
  host.Step(40);
  EXPECT_TRUE(runs.empty());
  const double start = Now();
  Request("B");
  Play(start, {}, 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "A");
  EXPECT_EQ(runs[1].name, "B");
  EXPECT_NEAR(runs[0].at - start, 0.5, 1.5 * kFrame);
  EXPECT_FLOAT_EQ(runs[0].cover, 1);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "cut short"), 1);
}

}  // namespace
