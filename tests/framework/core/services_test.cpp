/*
 * Checks the services the framework starts at boot: their order, their life across scene loads,
 * and the engine signals they pass on as events. Booted supplies the options, and a host built
 * from them has already started when the test body begins, except in the first test, which starts
 * the engine by hand. The tests then load scenes, post focus or pause, or step frames of 1/64 s,
 * and read counters, tweened values and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "framework/core/auto_loader.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/services.h"
#include "framework/events/events.h"
#include "framework/testing/framework_host.h"

namespace {

using namespace Kestrin;

// The position in buildScenes is the build index used below: 0 is the start scene and 1 the main
// scene.
Kestrin::FrameworkHost::Options Booted() {
  Kestrin::FrameworkHost::Options o;
  o.bootFramework = true;
  o.buildScenes = {"scenes/start.scene.json", "scenes/main.scene.json"};
  return o;
}

struct Counter {
  int n = 0;
  void Hit() { ++n; }
};

// Records whether the start-up services exist when the first scene's first component is created.
std::vector<std::string> g_seenAtFirstComponent;
struct FirstSceneProbe : eng::Component {
  // Copies the list of started services at the moment of its creation, so a service that started
  // later would be missing from the copy.
  ENG_COMPONENT(FirstSceneProbe)
  void OnCreated() override { g_seenAtFirstComponent = AutoLoader::Started(); }
};

TEST(AutoLoaderTest, SixServicesStartInOrderOnceBeforeTheFirstScene) {
  // The list is a global, so it is emptied first: otherwise it could hold names from an earlier
  // run of this test in the same process.
  g_seenAtFirstComponent.clear();
  auto o = Booted();
  // The scene builder has to be set before the first scene is built, so the start is left to the
  // test.
  o.start = false;
  Kestrin::FrameworkHost host(o);
  host.GetEngine().Scenes().SetBuilder([](eng::Scene& s) {
    if (s.GetBuildIndex() == 0) s.CreateGameObject("probe")->AddComponent<FirstSceneProbe>();
  });
  host.GetEngine().Start();
  const std::vector<std::string> order = {"ScriptableManager",     "PoolsManager", "ApplicationManagerLoader",
                                          "SequenceManagerLoader", "TweenManager", "KestrinLogManagerLoader"};
  EXPECT_EQ(AutoLoader::Order(), order);
  EXPECT_EQ(AutoLoader::Started(), order);
  EXPECT_EQ(g_seenAtFirstComponent, order);
  AutoLoader::LoadAutoLoadableObjects();  // a second run repeats nothing
  EXPECT_EQ(AutoLoader::Started(), order);
  // The second load must not have made another manager either.
  EXPECT_EQ(host.GetEngine().FindObjectsOfType<ApplicationManager>(true).size(), 1u);
  EXPECT_TRUE(ScriptableManager::IsInitialized());
}

TEST(ApplicationManagerTest, ServicesAreNamedAfterTheirTypesAndSurviveSceneLoads) {
  Kestrin::FrameworkHost host(Booted());
  auto& engine = host.GetEngine();
  for (const char* name : {"ApplicationManager", "SequenceManager", "KestrinLogManager"}) {
    auto* g = engine.FindByName(name);
    ASSERT_NE(g, nullptr) << name;
    // Living in the kept scene is what lets these objects outlast the Single load below.
    EXPECT_EQ(g->GetScene(), engine.Scenes().KeptScene()) << name;
  }
  auto* seq = SequenceManager::GetInstance();
  float v = 0;
  seq->Sequence({engine.Tweens().To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)});
  host.Step(16);
  engine.Scenes().LoadScene(1, eng::LoadSceneMode::Single);
  // 16 steps before the load and 16 after it are 0.5 s of a 1 s tween.
  host.Step(16);
  EXPECT_EQ(SequenceManager::GetInstance(), seq);
  EXPECT_FLOAT_EQ(v, 0.5f);  // the run-long sequence went on across the load
  EXPECT_NE(KestrinLogManager::GetInstance(), nullptr);
}

TEST(ApplicationManagerTest, SceneLoadedOnEveryLoadAndOnUpdateEveryFrame) {
  Kestrin::FrameworkHost host(Booted());
  Counter loaded, updates;
  // The host has already started, so the first scene's own load is not counted: the 2 below are
  // the Single load and the asynchronous Additive one.
  Events::SceneLoaded += Bind<&Counter::Hit>(&loaded);
  Events::OnUpdate += Bind<&Counter::Hit>(&updates);
  auto& scenes = host.GetEngine().Scenes();
  scenes.LoadScene(0, eng::LoadSceneMode::Single);
  scenes.LoadSceneAsync(1, eng::LoadSceneMode::Additive);
  host.Step(3);
  EXPECT_EQ(loaded.n, 2);
  // One update for each of the three steps; the loads themselves add none.
  EXPECT_EQ(updates.n, 3);
}

TEST(ApplicationManagerTest, FocusAndPauseAreForwardedIndependentlyAndTimeScaleStays) {
  Kestrin::FrameworkHost host(Booted());
  Counter paused, resumed;
  Events::ApplicationPaused += Bind<&Counter::Hit>(&paused);
  Events::ApplicationResumed += Bind<&Counter::Hit>(&resumed);
  eng::Time::setTimeScale(0.5f);
  host.GetEngine().PostFocus(false);
  host.GetEngine().PostPause(true);
  // Posted changes are checked after a step. Losing focus and pausing each raise
  // ApplicationPaused, so the count is 2 although the application stopped only once.
  host.Step();
  EXPECT_EQ(paused.n, 2);
  host.GetEngine().PostPause(false);
  host.GetEngine().PostFocus(true);
  host.Step();
  EXPECT_EQ(resumed.n, 2);
  // A value other than 1 was chosen so that both a stop to 0 and a reset to 1 would show.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
}

TEST(TweenSetUpTest, DefaultsAreLinearPerFrameScaledWithRoomFor600) {
  Kestrin::FrameworkHost host(Booted());
  auto& tweens = host.GetEngine().Tweens();
  EXPECT_GE(tweens.Capacity(), 600);
  float v = 0;
  tweens.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  // 16 steps are a quarter of the 1 s tween, so 0.25 holds only for a linear ease. The second 16
  // run with scaled time at 0 and must add nothing.
  host.Step(16);
  EXPECT_FLOAT_EQ(v, 0.25f);
  eng::Time::setTimeScale(0);
  host.Step(16);
  EXPECT_FLOAT_EQ(v, 0.25f);
  // Its pause and resume handlers are subscribed (and do nothing).
  EXPECT_EQ(host.Logs().Count(eng::LogType::Exception, "duplicate"), 0);
}

TEST(KestrinLogManagerTest, WrapsMessagesAndWorksWithoutItsSettingsAsset) {
  Kestrin::FrameworkHost host(Booted());
  auto* log = KestrinLogManager::GetInstance();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->WrapMessage(KestrinLogType::Events, "abc"), "Kestrin Log: Events\nabc");
  EXPECT_TRUE(log->Settings().logTypes.empty());
  // The manager is the receiver of event traces, so its destruction below has to clear this
  // pointer as well.
  EXPECT_EQ(EventTrace::GetReceiver(), log);
  host.GetEngine().Scenes().LoadScene(1, eng::LoadSceneMode::Single);
  host.Step();
  EXPECT_EQ(KestrinLogManager::GetInstance(), log);
  eng::DestroyImmediate(log->GetGameObject());
  EXPECT_EQ(EventTrace::GetReceiver(), nullptr);  // raises skip the trace from now on
  // Passes if raising an event with no receiver does not crash.
  Events::OnUpdate.Call();
}

}  // namespace
