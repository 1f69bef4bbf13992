// The loading screen from the start scene on: its bar against the SDK's answer and the main scene's load,
// the start-up events, the A/B branch, and the fixer of a main scene started alone.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/ab_version.h"
#include "game/flow/global_events.h"
#include "game/flow/screen_loader_fixer.h"
#include "meta/orlesk_sdk.h"
#include "start_up_run.h"

namespace start_up_test {
namespace {

using Zarvik::Global::ABBranch;
using Zarvik::Global::ABVersion;
using Zarvik::Global::GlobalEvents;

constexpr float kFrame = eng::TestHost::kDefaultDelta;

/// What the start-up looked like from outside, frame by frame.
struct LoaderTimeline {
  StartUpRun& run;
  std::optional<double> hiddenAt;
  std::optional<double> mainLoadedAt;
  /// The bar when the last of the three start-up events was raised, and the notices counted by then.
  std::optional<float> barAtPostLoaded;
  int noticesAtPostLoaded = -1;
  Kestrin::SubscriptionSet listening;

  explicit LoaderTimeline(StartUpRun& r) : run(r) {
    listening.Add(GlobalEvents::ScreenLoaderHidden, Kestrin::Callback<>::Of<&LoaderTimeline::OnHidden>(this))
        .Add(GlobalEvents::ScenePostLoadedAfterSplash, Kestrin::Callback<>::Of<&LoaderTimeline::OnPostLoaded>(this));
  }
  void OnHidden() { hiddenAt = eng::Time::unscaledTime(); }
  void OnPostLoaded() {
    barAtPostLoaded = run.Bar();
    noticesAtPostLoaded = run.loader ? run.loader->sceneLoadedTimes : -1;
  }
  /// Steps to `seconds` of real time since the start, noting when the main scene came.
  void StepTo(double seconds) {
    while (eng::Time::unscaledTime() + 1e-9 < seconds) {
      run.host.Step(1);
      if (!mainLoadedAt && run.MainLoaded()) mainLoadedAt = eng::Time::unscaledTime();
    }
  }
};

struct BarCase {
  const char* name;
  float sdkReadyAfter;
  int loadFrames;
  /// When to look at the bar, and what it should show then.
  double probeAt;
  float barAtProbe;
  /// When ScreenLoaderHidden comes; none when it never does.
  std::optional<double> hiddenAt;
};

TEST(ScreenLoaderTest, TheBarCreepsUntilTheSdkAnswersHoldsForASlowLoadAndIsFullAfterThreeSeconds) {
  // Bar time over the bar's 3 s. The SDK's answer costs two frames (a delivery on the next frame, then the
  // ready callback on the one after), during which the bar creeps at 0.3.
  const float lag = 2 * kFrame * 0.7f;
  const std::vector<BarCase> cases = {
      {"SDK ready at once", 0, 1, 0.5, (0.5f - lag) / 3, 3.0 + lag},
      // It stands at 0.6 s of bar time when the SDK answers, then runs at full speed.
      {"SDK ready after 2 s", 2, 1, 2.0, 0.6f / 3, 2.0 + (3 - 0.6) + 2 * kFrame},
      {"SDK never ready: the bar stops at a third", -1, 1, 10.0, 1.0f / 3, std::nullopt},
      {"main scene loading for 0.2 s", 0, 13, 1.1, (1.1f - lag) / 3, 3.0 + lag},
      // It advances from 1 s to 1.4 s of bar time and waits there until the load is done.
      {"main scene loading for 1 s", 0, 64, 1.9, 1.4f / 3, 1.0 + 1.0 + 1.6 + lag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartUpRun run({.sdkReadyAfter = c.sdkReadyAfter, .loadFrames = c.loadFrames});
    LoaderTimeline timeline(run);
    timeline.StepTo(c.probeAt);
    EXPECT_NEAR(run.Bar(), c.barAtProbe, 1.5f * kFrame / 3);
    timeline.StepTo(10);
    if (c.hiddenAt) {
      ASSERT_TRUE(timeline.hiddenAt);
      EXPECT_NEAR(*timeline.hiddenAt, *c.hiddenAt, 1.5 * kFrame);
      EXPECT_FALSE(run.loader) << "the loading screen removes itself";
      EXPECT_TRUE(timeline.mainLoadedAt);
    } else {
      EXPECT_FALSE(timeline.hiddenAt);
      EXPECT_FLOAT_EQ(run.Bar(), 1.0f / 3);
      EXPECT_FALSE(timeline.mainLoadedAt) << "the main scene is loaded only after the SDK is ready";
    }
  }
}

TEST(ScreenLoaderTest, BarTimeIsScaledFrameTime) {
  StartUpRun run;
  LoaderTimeline timeline(run);
  timeline.StepTo(0.5);
  const float before = run.Bar();
  eng::Time::setTimeScale(0);
  timeline.StepTo(1.5);
  EXPECT_FLOAT_EQ(run.Bar(), before);
  eng::Time::setTimeScale(2);
  timeline.StepTo(2.0);
  EXPECT_NEAR(run.Bar(), before + 2 * 0.5f / 3, kFrame);
  eng::Time::setTimeScale(1);
}

TEST(ScreenLoaderTest, TheStartUpEventsComeOnTheSecondSceneNoticeWhileTheBarStillCovers) {
  int mainObjectsWhenAnnounced = -1;
  StartUpRun run({.buildMain = [](eng::Scene& s) { s.CreateGameObject("Lobby"); }});
  LoaderTimeline timeline(run);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::ScenePreLoadedAfterSplash)
      .Watch(GlobalEvents::SceneLoadedAfterSplash)
      .Watch(GlobalEvents::ScenePostLoadedAfterSplash)
      .Watch(GlobalEvents::ScreenLoaderHidden);
  struct MainProbe {
    StartUpRun* run;
    int* objects;
    Kestrin::SubscriptionSet listening;
    void OnPreLoaded() {
      eng::Scene* main = run->host.GetEngine().Scenes().GetSceneByBuildIndex(1);
      *objects = main ? static_cast<int>(main->ObjectCount()) : -1;
    }
  } probe{&run, &mainObjectsWhenAnnounced, {}};
  probe.listening.Add(GlobalEvents::ScenePreLoadedAfterSplash, Kestrin::Callback<>::Of<&MainProbe::OnPreLoaded>(&probe));

  timeline.StepTo(10);
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash",
                                                      "ScenePostLoadedAfterSplash", "ScreenLoaderHidden"}));
  EXPECT_EQ(mainObjectsWhenAnnounced, 1) << "the main scene is announced once its objects exist";
  EXPECT_EQ(timeline.noticesAtPostLoaded, 2);
  ASSERT_TRUE(timeline.barAtPostLoaded);
  EXPECT_LT(*timeline.barAtPostLoaded, 0.5f) << "announced while the bar still covers the screen";
  EXPECT_NEAR(*timeline.mainLoadedAt, 1.0, 4 * kFrame);
  EXPECT_GT(*timeline.hiddenAt, *timeline.mainLoadedAt + 1.9);

  // The start scene stays loaded and active; the main scene is beside it.
  eng::SceneManager& scenes = run.host.GetEngine().Scenes();
  ASSERT_NE(scenes.GetActiveScene(), nullptr);
  EXPECT_EQ(scenes.GetActiveScene()->GetBuildIndex(), 0);
  EXPECT_NE(scenes.GetSceneByBuildIndex(1), nullptr);
  EXPECT_EQ(scenes.GetSceneByBuildIndex(0)->ObjectCount(), 0u) << "the loading screen's object is gone";

  // A later scene (a meta room) changes nothing.
  watch.Clear();
  scenes.LoadScene(2, eng::LoadSceneMode::Additive);
  run.host.Step(2);
  EXPECT_TRUE(watch.Raises().empty());
}

TEST(ScreenLoaderTest, OnlyAnABMetaOfOneIsTheMetaBranchAndItStartsTheMetaBeforeTheMainScene) {
  struct AbCase {
    std::optional<int> abMeta;
    ABBranch branch;
  };
  const std::vector<AbCase> cases = {{std::nullopt, ABBranch::control},
                                     {0, ABBranch::control},
                                     {1, ABBranch::metaBranch},
                                     {2, ABBranch::control},
                                     {-1, ABBranch::control}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.abMeta ? std::to_string(*c.abMeta) : "no AB_Meta");
    std::optional<bool> metaStartedWhenMainBuilt;
    std::optional<ABBranch> branchWhenMainBuilt;
    StartUpRun run({.sdkReadyAfter = 0.25f, .abMeta = c.abMeta, .buildMain = [&](eng::Scene&) {
                      metaStartedWhenMainBuilt = Orlesk::Meta::OrleskSDK::Api.IsInitialized();
                      branchWhenMainBuilt = ABVersion::Branch();
                    }});
    EXPECT_EQ(ABVersion::Branch(), ABBranch::control) << "control until the SDK is ready";
    LoaderTimeline timeline(run);
    timeline.StepTo(4);
    EXPECT_EQ(ABVersion::Branch(), c.branch);
    ASSERT_TRUE(branchWhenMainBuilt);
    EXPECT_EQ(*branchWhenMainBuilt, c.branch);
    EXPECT_EQ(*metaStartedWhenMainBuilt, c.branch == ABBranch::metaBranch);
    EXPECT_EQ(run.sdk.InitializeCount(), 1);
  }
}

TEST(ScreenLoaderTest, SetBranchTakesOnlyOneAsTheMetaBranch) {
  Zarvik::Testing::GameHost host;
  for (const auto& [value, branch] : std::vector<std::pair<int, ABBranch>>{
           {1, ABBranch::metaBranch}, {0, ABBranch::control}, {2, ABBranch::control}, {-1, ABBranch::control}}) {
    SCOPED_TRACE(value);
    ABVersion::SetBranch(value);
    EXPECT_EQ(ABVersion::Branch(), branch);
  }
}

/// The main scene of these runs: a fixer and nothing else.
void BuildMainWithFixer(eng::Scene& s) { s.CreateGameObject("Fixer")->AddComponent<Zarvik::Global::ScreenLoaderFixer>(); }

struct FixerCase {
  const char* name;
  StartUpOptions options;
  /// After the start: load another scene beside the others, as the meta rooms do.
  bool loadAnotherScene;
  std::vector<std::string> raises;
  int sdkStarts;
};

TEST(ScreenLoaderFixerTest, StartsTheGameOnlyForAMainSceneStartedAloneAndOnlyOnce) {
  const std::vector<std::string> startUp = {"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash",
                                            "ScenePostLoadedAfterSplash"};
  const std::vector<FixerCase> cases = {
      {"main scene alone", {.abMeta = 1, .buildMain = BuildMainWithFixer, .mainSceneAlone = true}, false, startUp, 1},
      {"main scene alone, then a meta room beside it",
       {.buildMain = BuildMainWithFixer, .mainSceneAlone = true},
       true,
       startUp,
       1},
      {"beside the loading screen the loader announces the main scene, not the fixer",
       {.buildMain = BuildMainWithFixer},
       true,
       {"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash", "ScenePostLoadedAfterSplash", "ScreenLoaderHidden"},
       1},
      {"a main scene loaded beside a start scene without a loader: the start scene is the active one",
       {.buildMain = BuildMainWithFixer, .withoutLoader = true},
       true,
       {},
       0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Kestrin::Testing::EventWatcher> watch;
    c.options.beforeStart = [&] {
      watch.emplace();
      watch->Watch(GlobalEvents::ScenePreLoadedAfterSplash)
          .Watch(GlobalEvents::SceneLoadedAfterSplash)
          .Watch(GlobalEvents::ScenePostLoadedAfterSplash)
          .Watch(GlobalEvents::ScreenLoaderHidden);
    };
    StartUpRun run(c.options);
    LoaderTimeline timeline(run);
    timeline.StepTo(4);
    eng::SceneManager& scenes = run.host.GetEngine().Scenes();
    if (c.options.withoutLoader) scenes.LoadScene(1, eng::LoadSceneMode::Additive);
    if (c.loadAnotherScene) scenes.LoadScene(2, eng::LoadSceneMode::Additive);
    run.host.Step(2);
    EXPECT_EQ(watch->Raises(), c.raises);
    EXPECT_EQ(run.sdk.InitializeCount(), c.sdkStarts);
    if (c.options.mainSceneAlone) {
      EXPECT_EQ(ABVersion::Branch(), ABBranch::control) << "no ready callback: the branch keeps its value";
      EXPECT_FALSE(Orlesk::Meta::OrleskSDK::Api.IsInitialized());
    }
  }
}

}  // namespace
}  // namespace start_up_test
