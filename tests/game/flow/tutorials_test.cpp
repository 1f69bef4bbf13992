// The lesson managers on the flow's miniature scene: which lesson each level of the fuel race asks for, the
// fly-over the first fuel race waits for, the move-forward lesson's fuel need and its tile switches, the
// power-up lessons, and the one owner of the time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "framework/events/events.h"
#include "framework/persistence/prefs_keys.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/game_layers.h"
#include "game/flow/time_scale_owner.h"
#include "game/flow/tutorials/first_person_camera_layer_on_move_forward_trellon_tutorial.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/mode_events.h"
#include "tests/game/flow/tutorials_world.h"

namespace tutorials_test {
namespace {

using Kestrin::PrefsKeys;
using Kestrin::Events;
using Zarvik::FirstPersonCameraLayerOnMoveForwardTrellonTutorial;
using Zarvik::Game::GameEvents;
using Zarvik::Global::TimeScaleOwner;

/// Levels: 0 T1, 1 a colour-call race, 2 T2, 3 T3, 4 T4 (T n: the n-th fuel race).
void ListModeLevels(TutorialsWorld& world) {
  // The order fixes two counts at once: PlayLevel takes the position in this list, while the
  // lessons go by the count of fuel races. D1 at index 1 pulls the two apart, so T2 is the second
  // fuel race but sits at index 2, and a manager that counted plain levels would be caught.
  world.ListTrellon("T1");
  world.List(world.AddTemplate("D1", LevelSpec("LevelDefault")));
  world.ListTrellon("T2");
  world.ListTrellon("T3");
  world.ListTrellon("T4");
}

// Each case builds its own world, sets its flags, starts the level and then hides the countdown.
// The whole list of raised requests is compared, so a hint from the wrong manager fails just as a
// missing one does, and an empty list demands silence.
TEST(TrellonLessons, EachHintComesAfterGoOnlyInItsLevelOfTheModeAndOnlyWhileItsFlagIsFalse) {
  struct Case {
    const char* what;
    int level;
    std::vector<const char*> flags;
    std::vector<std::string> requests;
  };
  const std::vector<Case> cases{
      {"1st of the mode: the fuel hint", 0, {}, {"RequestShowTrellonFuelTutorial"}},
      {"1st of the mode, fuel seen", 0, {PrefsKeys::ShowFuelTutorialKey}, {}},
      {"1st of the mode never gives the later hints", 0, {PrefsKeys::ShowFuelTutorialKey}, {}},
      {"not the mode", 1, {}, {}},
      {"2nd of the mode (3rd level): the countdown hint", 2, {}, {"RequestShowTrellonCountdownTutorial"}},
      {"2nd of the mode, countdown seen", 2, {PrefsKeys::ShowCountdownTutorialKey}, {}},
      {"3rd of the mode: the pushes hint", 3, {}, {"RequestShowTrellonPushesTutorial"}},
      {"3rd of the mode, pushes seen", 3, {PrefsKeys::ShowPushesTutorialKey}, {}},
      {"4th of the mode: nothing", 4, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TutorialsWorld world;
    ListModeLevels(world);
    world.BuildWithTutorials();
    // Without this flag level 0 would hold its start for the finish fly-over, and the assertion
    // that the game has started would fail before any hint could be tested.
    world.SetFlag(PrefsKeys::ShowFinishTutorialKey);
    for (const char* flag : c.flags) world.SetFlag(flag);
    world.PlayLevel(c.level);
    ASSERT_TRUE(world.Game()->IsGameStarted());
    // Watching begins once the level has started, so the list holds just what the hidden countdown
    // brings about.
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(Events::RequestShowTrellonFuelTutorial)
        .Watch(Events::RequestShowTrellonCountdownTutorial)
        .Watch(Events::RequestShowTrellonPushesTutorial);
    Events::CountdownUI_Hidden.Call();
    EXPECT_EQ(watch.Raises(), c.requests);
  }
}

/// Whether the finish camera point is active while the level is being built.
struct FinishPointProbe {
  eng::GameObject* point = nullptr;
  // Stays -1 if the event never came; 0 means the point was off or absent, 1 that it was on.
  int activeAtReset = -1;
  // The state is sampled inside the event because the point's state during the build can't be read
  // once PlayLevel has returned.
  void OnAfterGenerationReset() { activeAtReset = point && point->IsActiveSelf() ? 1 : 0; }
};

// The waiting case is stepped against a showDelay of 1 s and a cameraFlyDelay of 0.5 s. At 0.9 s
// the point is still on, at 1.1 s it is off but the game has not started, and at 1.6 s, past the
// sum of 1.5 s, the game runs and the flag is stored.
TEST(FinishFlyOver, TheFirstFuelRaceWaitsForItAndEveryOtherEntryStartsAtOnce) {
  struct Case {
    const char* what;
    int level;
    bool flagBefore;
    bool finishPoint;
    bool waits;
  };
  const std::vector<Case> cases{
      {"1st of the mode, never seen: the fly-over runs first", 0, false, true, true},
      {"1st of the mode, seen", 0, true, true, false},
      {"2nd of the mode entered before the 1st ever was (a skip)", 2, false, true, false},
      {"no camera point to fly to", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TutorialsWorld world;
    ListModeLevels(world);
    world.BuildWithTutorials(c.finishPoint);
    // The flag is written after the scene is built and before the level is played, so the case
    // passes only if the flag is looked up late enough to notice it.
    if (c.flagBefore) world.SetFlag(PrefsKeys::ShowFinishTutorialKey);
    FinishPointProbe probe{world.finishPoint};
    // The event is given the address of a local, so the removal below, with an equal callback, has
    // to come before the probe goes out of scope.
    GameEvents::AfterGenerationReset += Kestrin::Callback<>::Of<&FinishPointProbe::OnAfterGenerationReset>(&probe);
    world.PlayLevel(c.level);
    GameEvents::AfterGenerationReset -= Kestrin::Callback<>::Of<&FinishPointProbe::OnAfterGenerationReset>(&probe);
    EXPECT_EQ(world.Game()->IsGameStarted(), !c.waits);
    if (!c.waits) {
      // With no point the probe reads 0 whatever happened, so the check would prove nothing there.
      if (c.finishPoint) {
        EXPECT_EQ(probe.activeAtReset, 0) << "no fly-over";
      }
      continue;
    }
    EXPECT_EQ(probe.activeAtReset, 1) << "the view turns to the finish while the level builds";
    world.host.AdvanceSeconds(0.9f);
    EXPECT_TRUE(world.finishPoint->IsActiveSelf());
    world.host.AdvanceSeconds(0.2f);  // past showDelay: the view flies back
    EXPECT_FALSE(world.finishPoint->IsActiveSelf());
    // The flight back is still running at 1.1 s; neither the start nor the flag may come before it
    // ends, or a player who left now would lose the lesson.
    EXPECT_FALSE(world.Game()->IsGameStarted());
    EXPECT_FALSE(world.Flag(PrefsKeys::ShowFinishTutorialKey));
    world.host.AdvanceSeconds(0.5f);  // past showDelay + cameraFlyDelay
    EXPECT_TRUE(world.Game()->IsGameStarted());
    EXPECT_TRUE(world.Flag(PrefsKeys::ShowFinishTutorialKey));
  }
}

// The level is left at 0.5 s of a fly-over that takes 1.5 s, then entered again. The second entry
// has to wait from the beginning, as if the first had not happened.
TEST(FinishFlyOver, LeftHalfWayItStoresNothingStartsNothingAndRunsAgainNextTime) {
  TutorialsWorld world;
  ListModeLevels(world);
  world.BuildWithTutorials();
  world.PlayLevel(0);
  world.host.AdvanceSeconds(0.5f);
  world.manager->EnterStartLobbyState();
  // Two seconds exceed the whole fly-over, so a timer that outlived the exit would fire here and
  // either bring back the game state or store the flag.
  world.host.AdvanceSeconds(2);
  EXPECT_FALSE(world.manager->IsGameState());
  EXPECT_FALSE(world.Flag(PrefsKeys::ShowFinishTutorialKey));
  world.PlayLevel(0);
  EXPECT_FALSE(world.Game()->IsGameStarted());
  EXPECT_TRUE(world.finishPoint->IsActiveSelf());
  // Counted from the second entry: 1.6 s is just past 1.5 s, so the half second spent the first
  // time is neither needed nor credited.
  world.host.AdvanceSeconds(1.6f);
  EXPECT_TRUE(world.Game()->IsGameStarted());
}

/// Island 1's tiles and how many move-forward switches each holds.
std::vector<std::size_t> SwitchesOnIsland(TutorialsWorld& world, int island) {
  // One entry per tile instead of a sum, so an expected {1, 1} also rules out two switches on one
  // tile and none on the other.
  std::vector<std::size_t> counts;
  // The result is used without a check, so a level with tiles has to be spawned when this is
  // called.
  auto* level = world.generation->TryGetSpawnedLevelWithTiles();
  for (auto* tile : level->GetTileIslandsCalculator()->GetTilesIsland(island))
    counts.push_back(tile->GetGameObject()->GetComponents<FirstPersonCameraLayerOnMoveForwardTrellonTutorial>().size());
  return counts;
}

// Searches the whole engine and not just the spawned level, so a switch left behind on a tile that
// went back to the pool still shows up in the sum.
std::size_t SwitchesOnAllTiles(TutorialsWorld& world) {
  std::size_t n = 0;
  for (auto* tile : world.host.GetEngine().FindObjectsOfType<Zarvik::Game::ITile>(true))
    n += tile->GetGameObject()->GetComponents<FirstPersonCameraLayerOnMoveForwardTrellonTutorial>().size();
  return n;
}

// The gap runs from z 2 to z 10 and the world sets the jetpack speed to 4, so the flight takes 2 s
// and the need is 2.1. The threshold is inclusive: 2.0 raises nothing, while 2.1 raises the
// request, stores the flag and ends the subscription.
TEST(MoveForwardLesson, ItNeedsTheGapsFlightTimeWithFivePercentAndComesOnceBeforeTheFirstCheckpoint) {
  TutorialsWorld world;
  ListModeLevels(world);
  world.BuildWithTutorials();
  world.SetFlag(PrefsKeys::ShowFinishTutorialKey);
  world.PlayLevel(0);
  // |(10 - 2) / 4| × 1.05
  EXPECT_FLOAT_EQ(world.moveForward->neededFuelToMoveForward, 2.1f);
  // Island 0 is the near side of the gap and gets no switch; only the tiles of the island to fly
  // to carry one each.
  EXPECT_EQ(SwitchesOnIsland(world, 0), (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(SwitchesOnIsland(world, 1), (std::vector<std::size_t>{1, 1}));

  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Events::RequestShowTrellonMoveForwardTutorial);
  GameEvents::PlayerJetpackFuelChanged.Call(2.0f);
  EXPECT_EQ(watch.Count(Events::RequestShowTrellonMoveForwardTutorial), 0u);
  EXPECT_FALSE(world.Flag(PrefsKeys::ShowTrellonMoveForwardTutorialKey));
  GameEvents::PlayerJetpackFuelChanged.Call(2.1f);
  EXPECT_EQ(watch.Count(Events::RequestShowTrellonMoveForwardTutorial), 1u);
  EXPECT_TRUE(world.Flag(PrefsKeys::ShowTrellonMoveForwardTutorialKey));
  EXPECT_FALSE(world.moveForward->IsSubscribed());
  // Well above the need, so a manager that was still listening would raise a second request here.
  GameEvents::PlayerJetpackFuelChanged.Call(5.0f);
  EXPECT_EQ(watch.Count(Events::RequestShowTrellonMoveForwardTutorial), 1u);
}

// Covers the ways a switch can leave a tile: a replay that rebuilds the level, the end of the
// lesson, and leaving for the lobby while the lesson has the tile lifted. In the last two the
// tile's layer has to come back as well.
TEST(MoveForwardLesson, TileSwitchesStayOnePerTileAndLeaveWithTheLessonOrThePool) {
  TutorialsWorld world;
  ListModeLevels(world);
  world.BuildWithTutorials();
  world.SetFlag(PrefsKeys::ShowFinishTutorialKey);
  world.PlayLevel(0);
  const int toFirstCamera = Zarvik::Global::GameLayers::ToFirstCamera().GetLayer();
  // A negative index would mean the layer name did not resolve, and the layer comparison below
  // would then say nothing about the lesson.
  ASSERT_GE(toFirstCamera, 0);

  // Replays of the first level: the returned tiles drop their switches, the new island 1 gets one each.
  for (int replay = 0; replay < 3; ++replay) {
    world.Game()->ForceReset();
    world.host.Step(1);
  }
  // Two switches on island 1 and two over all tiles leave none elsewhere, so three replays neither
  // stacked switches on reused tiles nor forgot any on returned ones.
  EXPECT_EQ(SwitchesOnIsland(world, 1), (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(SwitchesOnAllTiles(world), 2u) << "no switch is left on a pooled tile";

  // The lesson lifts island 1, and its end takes the switches off and puts the layers back.
  auto* tile = world.generation->TryGetSpawnedLevelWithTiles()->GetTileIslandsCalculator()->GetTilesIsland(1).front();
  // Has to be read before the lesson starts, since lifting the tile overwrites the value that must
  // come back.
  const int ownLayer = tile->GetGameObject()->GetLayer();
  Events::ShowTrellonMoveForwardTutorialStarted.Call();
  EXPECT_EQ(tile->GetGameObject()->GetLayer(), toFirstCamera);
  Events::ShowTrellonMoveForwardTutorialFinished.Call();
  world.host.Step(1);
  EXPECT_EQ(tile->GetGameObject()->GetLayer(), ownLayer);
  EXPECT_EQ(SwitchesOnAllTiles(world), 0u);

  // Lifted when the level is left: the tile goes back to the pool on its own layer and without its switch.
  world.Game()->ForceReset();
  world.host.Step(1);
  // Fetched again because the reset rebuilt the level, and island 1 may now stand on a different
  // pooled tile.
  tile = world.generation->TryGetSpawnedLevelWithTiles()->GetTileIslandsCalculator()->GetTilesIsland(1).front();
  Events::ShowTrellonMoveForwardTutorialStarted.Call();
  // No Finished event is sent this time, so leaving the level must do the clean-up by itself.
  world.manager->EnterStartLobbyState();
  world.host.Step(1);
  // The expected layer was read from the tile of the earlier part, so this relies on the tiles
  // sharing one layer of their own.
  EXPECT_EQ(tile->GetGameObject()->GetLayer(), ownLayer);
  EXPECT_EQ(SwitchesOnAllTiles(world), 0u);
}

TEST(MoveForwardLesson, AFirstLevelWithoutASecondIslandIsLoggedAndSkipsTheLesson) {
  TutorialsWorld world;
  // Points 2 m apart, the same spacing as inside each island of the default level, so they form a
  // single island and there is no gap to derive a fuel need from.
  world.ListTrellon("T1", {0, 2, 4});
  world.BuildWithTutorials();
  world.SetFlag(PrefsKeys::ShowFinishTutorialKey);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Events::RequestShowTrellonMoveForwardTutorial);
  ASSERT_NO_THROW(world.PlayLevel(0));
  EXPECT_TRUE(world.Game()->IsGameStarted());
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "The first fuel-race level has no second island: no move-forward lesson."), 1);
  EXPECT_EQ(SwitchesOnAllTiles(world), 0u);
  // Far more fuel than a gap like the default one would need, so the silence shows that the lesson
  // is off, not that fuel is short.
  GameEvents::PlayerJetpackFuelChanged.Call(1000.0f);
  EXPECT_EQ(watch.Count(Events::RequestShowTrellonMoveForwardTutorial), 0u);
  EXPECT_FALSE(world.Flag(PrefsKeys::ShowTrellonMoveForwardTutorialKey));
}

// Level 1 leaves the subscription alone, level 2 ends it, and going back to level 0 does not
// revive it, neither as switches on tiles nor as a request.
TEST(MoveForwardLesson, ALaterFuelRaceResetEndsItForTheSceneAndOtherModesDoNot) {
  TutorialsWorld world;
  ListModeLevels(world);
  world.BuildWithTutorials();
  world.SetFlag(PrefsKeys::ShowFinishTutorialKey);
  world.PlayLevel(1);  // the colour-call race: nothing changes
  EXPECT_TRUE(world.moveForward->IsSubscribed());
  world.manager->EnterStartLobbyState();
  world.PlayLevel(2);
  EXPECT_FALSE(world.moveForward->IsSubscribed());
  world.manager->EnterStartLobbyState();
  world.PlayLevel(0);
  EXPECT_EQ(SwitchesOnAllTiles(world), 0u);
  // This lesson's own flag was never stored in this world, so it is the ended subscription, not a
  // lesson already seen, that keeps the manager quiet.
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Events::RequestShowTrellonMoveForwardTutorial);
  GameEvents::PlayerJetpackFuelChanged.Call(1000.0f);
  EXPECT_EQ(watch.Count(Events::RequestShowTrellonMoveForwardTutorial), 0u);
}

// The activation lesson needs two events in one level: the choice panel opening, which brings the
// buy lesson, and then the end of the countdown, which starts the delay. The delay is 0.5 s, so
// nothing may come by 0.4 s and the request must be there by 0.6 s.
TEST(PowerUpLessons, TheActivationLessonComesAfterTheDelayOnlyInALevelThatShowedTheBuyLesson) {
  struct Case {
    const char* what;
    bool needed;
    bool flag;
    bool selection;  // the choice panel opened this level
    std::vector<std::string> requests;
  };
  const std::vector<Case> cases{
      {"first time", true, false, true, {"RequestBuyPowerUpTutorialScreen", "RequestActivatePowerUpTutorialScreen"}},
      {"no choice panel this level", true, false, false, {}},
      {"already learnt", true, true, true, {}},
      {"not wanted by the settings", false, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TutorialsWorld world;
    world.powerUps->defaultSettings.isChoiceOf3TutorialNeeded = c.needed;
    world.powerUps->defaultSettings.tutorialChoiceOf3ActivateButtonDelay = 0.5f;
    world.List(world.AddTemplate("D1", LevelSpec("LevelDefault")));
    world.BuildWithTutorials();
    if (c.flag) world.SetFlag(PrefsKeys::PowerUpChoiceOf3TutorialKey);
    world.PlayLevel(0);
    // Being needed depends on the settings and the flag only. The case without a panel is needed
    // too, yet must request nothing.
    EXPECT_EQ(world.booster->IsTutorialNeeded(), c.needed && !c.flag);
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(Events::RequestBuyPowerUpTutorialScreen).Watch(Events::RequestActivatePowerUpTutorialScreen);
    if (c.selection) GameEvents::StartUpPowerSelectionStarted.Call();
    Events::CountdownPostFinish.Call();
    world.host.AdvanceSeconds(0.4f);
    EXPECT_EQ(watch.Count(Events::RequestActivatePowerUpTutorialScreen), 0u);
    world.host.AdvanceSeconds(0.2f);
    // Compares the order as well: the buy request has to precede the activation request.
    EXPECT_EQ(watch.Raises(), c.requests);
  }
}

// The countdown ends once before and once after the reset. The first end's schedule must die with
// the reset, and the second must schedule nothing because no panel opened in the new level.
// Waiting 1 s covers the 0.5 s delay in both cases.
TEST(PowerUpLessons, AResetDropsTheScheduledActivationLesson) {
  TutorialsWorld world;
  world.powerUps->defaultSettings.tutorialChoiceOf3ActivateButtonDelay = 0.5f;
  world.List(world.AddTemplate("D1", LevelSpec("LevelDefault")));
  world.BuildWithTutorials();
  world.PlayLevel(0);
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(Events::RequestActivatePowerUpTutorialScreen);
  GameEvents::StartUpPowerSelectionStarted.Call();
  Events::CountdownPostFinish.Call();
  world.Game()->ForceReset();
  Events::CountdownPostFinish.Call();
  world.host.AdvanceSeconds(1);
  EXPECT_EQ(watch.Count(Events::RequestActivatePowerUpTutorialScreen), 0u);
}

// ---- the time-scale owner ----

struct Step {
  char who;      // 'P' the pause, 'A' / 'B' two lessons
  bool request;  // false: release
  float scale;   // a lesson's slow motion
  // This and the factor below are the values expected once the step is done; the scale above is
  // read only when a lesson makes a request.
  float timeScale;
  float stepFactor;  // the fixed step over the base step
};

// The pause sets the time scale to 0 but leaves the fixed step to the lessons: over a lesson of
// 0.2 the scale is 0 and the factor stays 0.2. Among lessons the newest one still held decides, so
// with A at 0.2 and B at 0.5, releasing A changes nothing, while releasing B first falls back to
// 0.2.
TEST(TimeScaleOwner, ThePauseWinsTheStepFollowsOneBaseAndEachReleasesOnlyItsOwn) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {"the pause alone: 0 then 1", {{'P', true, 0, 0, 1}, {'P', false, 0, 1, 1}}},
      {"a lesson alone: its scale then 1", {{'A', true, 0.2f, 0.2f, 0.2f}, {'A', false, 0, 1, 1}}},
      {"pause over a lesson, pause closed first",
       {{'A', true, 0.2f, 0.2f, 0.2f}, {'P', true, 0, 0, 0.2f}, {'P', false, 0, 0.2f, 0.2f}, {'A', false, 0, 1, 1}}},
      {"a lesson under the pause, lesson gone first",
       {{'P', true, 0, 0, 1}, {'A', true, 0.2f, 0, 0.2f}, {'A', false, 0, 0, 1}, {'P', false, 0, 1, 1}}},
      {"two lessons hidden in the order shown",
       {{'A', true, 0.2f, 0.2f, 0.2f}, {'B', true, 0.5f, 0.5f, 0.5f}, {'A', false, 0, 0.5f, 0.5f}, {'B', false, 0, 1, 1}}},
      {"two lessons hidden newest first",
       {{'A', true, 0.2f, 0.2f, 0.2f}, {'B', true, 0.5f, 0.5f, 0.5f}, {'B', false, 0, 0.2f, 0.2f}, {'A', false, 0, 1, 1}}},
      {"a release by one that holds nothing", {{'A', true, 0.2f, 0.2f, 0.2f}, {'B', false, 0, 0.2f, 0.2f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zarvik::Testing::GameHost host;
    // Read once, before any request. If a second lesson scaled the already scaled step, 0.2 and
    // then 0.5 would give a factor of 0.1 instead of the expected 0.5.
    const float base = eng::Time::fixedDeltaTime();
    eng::Time::setTimeScale(0.7f);  // whatever it was before, the last release leaves 1
    // Only the addresses matter, as the owners' keys. They must be three separate variables,
    // because with a shared key one owner's release would end another's request.
    const int pause = 0, a = 0, b = 0;
    auto key = [&](char who) -> const void* { return who == 'P' ? &pause : who == 'A' ? &a : &b; };
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      if (!s.request) {
        TimeScaleOwner::Release(key(s.who));
      } else if (s.who == 'P') {
        TimeScaleOwner::RequestPause(key(s.who));
      } else {
        TimeScaleOwner::RequestSlowMotion(key(s.who), s.scale);
      }
      // Checked after every step, so a wrong value in the middle can't be hidden by a correct end
      // state.
      EXPECT_FLOAT_EQ(eng::Time::timeScale(), s.timeScale);
      EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), base * s.stepFactor);
    }
  }
}

}  // namespace
}  // namespace tutorials_test
