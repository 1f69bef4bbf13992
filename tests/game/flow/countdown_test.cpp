// The countdown: its timed steps for the level's bots, what stops it, which requests it does not hear, and its
// screen's texts, on a miniature main scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/events/subscriptions.h"
#include "framework/testing/event_watcher.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_manager.h"
#include "game/flow/countdown_manager.h"
#include "game/flow/countdown_settings.h"
#include "game/flow/game_events.h"
#include "game/flow/screens/countdown.h"
#include "flow_world.h"

namespace countdown_test {
namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Kestrin::Events;

constexpr double kFrame = eng::TestHost::kDefaultDelta;
constexpr float kPerBot = 0.5f;
constexpr float kTik = 1.0f;

/// One raise and when it came, in seconds of scaled time after the request.
struct Timed {
  std::string raise;
  double at;
  friend bool operator==(const Timed&, const Timed&) = default;
};

std::ostream& operator<<(std::ostream& os, const Timed& t) { return os << t.raise << "@" << t.at; }

/// A world with the countdown manager (off the UI layer) and its settings, and a recorder of its events.
class CountdownWorld {
 public:
  explicit CountdownWorld(const LevelSpec& level = {}, bool withManager = true) {
    auto settings = std::make_unique<Fennick::CountdownSettings>();
    settings->countdownTikTimePreDelay = kPerBot;
    settings->countdownTikTime = kTik;
    world.resources.AddForTests("Settings/CountdownSettings", std::move(settings));
    world.List(world.AddTemplate("Level", level));
    world.BuildScene();
    if (withManager) AddManager();
    listening.Add(Events::CountdownStart, Kestrin::Bind<&CountdownWorld::OnStart>(this))
        .Add(Events::CountdownTik, Kestrin::Bind<&CountdownWorld::OnTik>(this))
        .Add(Events::CountdownPreFinish, Kestrin::Bind<&CountdownWorld::OnPreFinish>(this))
        .Add(Events::CountdownPostFinish, Kestrin::Bind<&CountdownWorld::OnPostFinish>(this));
  }

  void AddManager() {
    manager = world.host.GetEngine().CreateGameObject("CountdownManager")->AddComponent<Fennick::CountdownManager>();
  }

  /// The lobby, then Play: the game state resets the level and asks for the countdown.
  void Play() {
    world.Start();
    start = eng::Time::time();
    world.Play();
  }
  /// Steps until `seconds` after the request.
  void RunTo(double seconds) {
    while (eng::Time::time() - start < seconds - 1e-9) world.host.Step(1);
  }

  FlowWorld world;
  eng::Ref<Fennick::CountdownManager> manager;
  std::vector<Timed> raises;
  double start = 0;
  /// Run inside the finish handlers, as a listener of them would.
  std::function<void()> onPreFinish, onPostFinish;

 private:
  void Note(std::string what) { raises.push_back({std::move(what), Round(eng::Time::time() - start)}); }
  static double Round(double t) { return static_cast<double>(static_cast<long long>(t / kFrame + 0.5)) * kFrame; }
  void OnStart() { Note("Start"); }
  void OnTik(int tick) { Note("Tik " + std::to_string(tick)); }
  void OnPreFinish() {
    Note("PreFinish");
    if (onPreFinish) onPreFinish();
  }
  void OnPostFinish() {
    Note("PostFinish");
    if (onPostFinish) onPostFinish();
  }
  Kestrin::SubscriptionSet listening;
};

/// The full countdown for `bots` bots, requested at 0: the start on the sequence's first advance (the next
/// frame), the ticks counted from the request after the searching phase, then both finish events in one step.
std::vector<Timed> FullCountdown(int bots, double from = 0) {
  const double p = from + kPerBot * bots;
  // With no bots the tick 3 is due at once and comes in the start's step.
  return {{"Start", from + kFrame}, {"Tik 3", bots == 0 ? from + kFrame : p}, {"Tik 2", p + kTik}, {"Tik 1", p + 2 * kTik},
          {"PreFinish", p + 3 * kTik}, {"PostFinish", p + 3 * kTik}};
}

TEST(CountdownManager, RunsTheSearchingPhasePerBotThenThreeTicksAndBothFinishesInOneStep) {
  struct Case {
    const char* name;
    LevelSpec level;
    int bots;
  };
  const std::vector<Case> cases = {
      {"no bots: the tick 3 follows the start at once", LevelSpec("LevelBonus").NoPodium(), 0},
      {"three bots: a second and a half of searching", LevelSpec("LevelDefault"), 3},
      {"a fuel race with the bots its level names", LevelSpec("LevelTrellon").Trellon(5), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountdownWorld w(c.level);
    w.Play();
    // The request is heard, but nothing is announced inside it.
    EXPECT_TRUE(w.raises.empty());
    EXPECT_EQ(w.manager->GetCurrentState(), w.manager->GetStateCountdown());
    w.RunTo(kPerBot * c.bots + 3 * kTik + 1);
    EXPECT_EQ(w.raises, FullCountdown(c.bots));
    EXPECT_EQ(w.manager->GetCurrentState(), w.manager->GetStateWaitForCountdown());
  }
}

TEST(CountdownManager, ARequestItCannotHearIsLost) {
  struct Case {
    const char* name;
    /// Run on the world before Play; may set the finish handlers.
    std::function<void(CountdownWorld&)> arrange;
    /// Run one second into the countdown (while its searching phase or ticks run).
    std::function<void(CountdownWorld&)> midway;
  };
  const auto request = [] { Events::RequestCountdown.Call(); };
  const std::vector<Case> cases = {
      {"a second request during the countdown", {}, [&](CountdownWorld&) { request(); }},
      {"a request inside CountdownPreFinish", [&](CountdownWorld& w) { w.onPreFinish = request; }, {}},
      {"a request inside CountdownPostFinish", [&](CountdownWorld& w) { w.onPostFinish = request; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountdownWorld w(LevelSpec("LevelDefault"));
    if (c.arrange) c.arrange(w);
    w.Play();
    w.RunTo(1);
    if (c.midway) c.midway(w);
    w.RunTo(12);
    EXPECT_EQ(w.raises, FullCountdown(3));
  }
}

TEST(CountdownManager, BeforeTheFirstResetNoStateListensSoAnEarlierRequestIsLost) {
  CountdownWorld w(LevelSpec("LevelDefault"));
  EXPECT_EQ(w.manager->GetCurrentState(), nullptr);
  Events::RequestCountdown.Call();
  w.world.host.Step(600);
  EXPECT_TRUE(w.raises.empty());
  EXPECT_EQ(w.manager->GetCurrentState(), nullptr);
}

TEST(CountdownManager, AResetOrLeavingTheGameStateStopsItWithoutFurtherEventsAndANewRequestStartsAfresh) {
  struct Case {
    const char* name;
    std::function<void(CountdownWorld&)> stop;
  };
  const std::vector<Case> cases = {
      {"a level reset", [](CountdownWorld& w) { w.world.Game()->ForceReset(); }},
      {"back to the lobby", [](CountdownWorld& w) { w.world.manager->EnterStartLobbyState(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountdownWorld w(LevelSpec("LevelDefault"));
    w.Play();
    w.RunTo(1.5 + kFrame + 0.5);  // between the ticks 3 and 2
    c.stop(w);
    EXPECT_EQ(w.manager->GetCurrentState(), w.manager->GetStateWaitForCountdown());
    w.RunTo(10);
    const std::vector<Timed> full = FullCountdown(3);
    const std::vector<Timed> upToTik3(full.begin(), full.begin() + 2);
    EXPECT_EQ(w.raises, upToTik3);
  }
  // After a reset the manager waits again: the next request runs a whole new countdown.
  CountdownWorld w(LevelSpec("LevelDefault"));
  w.Play();
  w.RunTo(1);
  w.world.Game()->ForceReset();
  w.raises.clear();
  w.start = eng::Time::time();
  Events::RequestCountdown.Call();
  w.RunTo(6);
  EXPECT_EQ(w.raises, FullCountdown(3));
}

TEST(CountdownManager, TheNextRequestAfterACompletedCountdownReadsTheBotsOfThatMoment) {
  // Fuel races read their bots from the level: four in the first, one in the next.
  CountdownWorld w(LevelSpec("LevelTrellon").Trellon(4));
  w.world.List(w.world.AddTemplate("Fewer", LevelSpec("LevelTrellon").Trellon(1)));
  w.Play();
  w.RunTo(6);
  ASSERT_EQ(w.raises, FullCountdown(4));
  // A won level's increase is committed by the next reset, which builds the next template.
  w.world.levels->SaveRequestLevelIncreaseKey();
  w.world.Game()->ForceReset();
  w.raises.clear();
  w.start = eng::Time::time();
  Events::RequestCountdown.Call();
  w.RunTo(6);
  EXPECT_EQ(w.raises, FullCountdown(1));
}

TEST(CountdownManager, OffTheUiLayerItStandsStillWhileTheTimeScaleIsZero) {
  CountdownWorld w(LevelSpec("LevelDefault"));
  w.Play();
  w.RunTo(1);
  eng::Time::setTimeScale(0);
  w.world.host.Step(600);
  eng::Time::setTimeScale(1);
  EXPECT_EQ(w.raises.size(), 1u);  // only the start
  w.RunTo(6);
  EXPECT_EQ(w.raises, FullCountdown(3));
}

// ---- the screen ---------------------------------------------------------------------------------------

/// The countdown screen under a canvas root on the UI layer, fed by the manager's events directly.
class CountdownScreenTest : public ::testing::Test {
 protected:
  CountdownScreenTest() {
    const int ui = eng::Layers::NameToLayer("UI");
    eng::GameObject* root = eng::CreateUiObject("Canvas");
    root->SetActive(false);
    root->AddComponent<eng::Canvas>();
    root->AddComponent<Kestrin::UI::CanvasManager>();
    eng::GameObject* screenObject = eng::CreateUiObject("Countdown", root->GetTransform());
    screenObject->SetLayer(ui);
    screen = screenObject->AddComponent<Fennick::UI::Countdown>();
    screen->showTime = 0.2f;
    screen->hideTime = 0.2f;
    search = MakeText("Search", screenObject);
    tick = MakeText("Tick", screenObject);
    screen->searchText = search;
    screen->countdownText = tick;
    root->SetActive(true);
    host.Step(1);
    watch.Watch(Events::CountdownUI_Hidden);
  }

  Kestrin::UI::BaseMeshText* MakeText(const char* name, eng::GameObject* parent) {
    eng::GameObject* g = eng::CreateUiObject(name, parent->GetTransform());
    g->SetLayer(eng::Layers::NameToLayer("UI"));
    g->AddComponent<eng::RichText>();
    return g->AddComponent<Kestrin::UI::BaseMeshText>();
  }
  static std::string TextOf(Kestrin::UI::BaseMeshText* t) { return t->GetTextComponent()->GetText(); }

  Zarvik::Testing::GameHost host;
  eng::Ref<Fennick::UI::Countdown> screen;
  Kestrin::UI::BaseMeshText* search = nullptr;
  Kestrin::UI::BaseMeshText* tick = nullptr;
  Kestrin::Testing::EventWatcher watch;
};

TEST_F(CountdownScreenTest, TheSearchingDotsCountDownUntilTheFirstTickWhichPopsItsNumberIn) {
  EXPECT_FALSE(screen->IsShown());
  Events::CountdownStart.Call();
  EXPECT_TRUE(screen->IsShown());
  EXPECT_FLOAT_EQ(tick->GetScaleX(), 0);
  // Each text holds 0.3 s; the cycle starts again after the fourth.
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    host.AdvanceSeconds(i == 0 ? static_cast<float>(kFrame) : 0.3f);
    seen.push_back(TextOf(search));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Searching for players...", "Searching for players..",
                                            "Searching for players.", "Searching for players",
                                            "Searching for players...", "Searching for players.."}));
  EXPECT_FLOAT_EQ(search->GetScaleX(), 1);
  Events::CountdownTik.Call(3);
  EXPECT_EQ(TextOf(tick), "3");
  EXPECT_FLOAT_EQ(search->GetScaleX(), 0);
  EXPECT_FALSE(search->IsAnySequenceRunning());
  host.AdvanceSeconds(0.1f);
  EXPECT_NEAR(tick->GetScaleX(), 0.6f, 0.02f);
  host.AdvanceSeconds(0.2f);
  EXPECT_NEAR(tick->GetScaleX(), 1.4f, 0.02f);
  host.AdvanceSeconds(0.15f);
  EXPECT_FLOAT_EQ(tick->GetScaleX(), 1);
}

TEST_F(CountdownScreenTest, GoFadesAndReportsTheScreenHiddenPointNineFiveSecondsLaterEvenWhilePaused) {
  Events::CountdownStart.Call();
  host.Step(2);
  Events::CountdownTik.Call(1);
  host.AdvanceSeconds(0.5f);
  eng::Time::setTimeScale(0);  // the texts are on the UI layer: real time
  const double from = eng::Time::unscaledTime();
  Events::CountdownPreFinish.Call();
  EXPECT_EQ(TextOf(tick), "Go!");
  while (watch.Raises().empty() && eng::Time::unscaledTime() - from < 2) host.Step(1);
  eng::Time::setTimeScale(1);
  ASSERT_EQ(watch.Raises(), (std::vector<std::string>{"CountdownUI_Hidden"}));
  EXPECT_NEAR(eng::Time::unscaledTime() - from, 0.95, kFrame + 1e-6);
  EXPECT_NEAR(tick->GetFade(), 0, 1e-4);
  host.AdvanceSeconds(0.3f);
  EXPECT_FALSE(screen->IsShown());
}

TEST_F(CountdownScreenTest, AResetDuringGoHidesTheScreenAndItsTextsStopWithIt) {
  Events::CountdownStart.Call();
  host.Step(2);
  Events::CountdownTik.Call(1);
  Events::CountdownPreFinish.Call();
  host.AdvanceSeconds(0.1f);
  Zarvik::Game::GameEvents::BeforeGenerationReset.Call();
  host.AdvanceSeconds(2);
  EXPECT_FALSE(screen->IsShown());
  // The hide (0.2 s) ends before "Go!" has faded (0.95 s): no report follows.
  EXPECT_TRUE(watch.Raises().empty());
}

}  // namespace
}  // namespace countdown_test
