// The lobby screen over the world map: the Play road in its fixed order, the rewarded Play and the free skip,
// what shows on the first level and on a watch-ad level, the camera rule, the walk states, and the lobby
// staying usable when a level cannot start or a store closes while the screen is still hiding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/levels/i_level.h"
#include "game/skins/power_up_skin_events.h"
#include "lobby_world.h"

namespace lobby_screen_test {
namespace {

using Zarvik::Game::GameEvents;
using Zarvik::Global::GlobalEvents;
using Zarvik::Lobby::LobbyEvents;
using Zarvik::Lobby::LobbyWorldMapEvents;
using Zarvik::Lobby::UI::StartLobby;

// A level class no game state plays.
class NoStateLevel : public Zarvik::Game::ILevel {
 public:
  // The class is found by name: its test registers it through MapSpec's Register and passes the
  // same name to LevelSpec, so a rename must reach both.
  ENG_COMPONENT(NoStateLevel)
  Zarvik::Game::GameModeType GetGameMode() const override { return Zarvik::Game::GameModeType::RandomInfo; }
  // Takes over the fields ILevel describes and adds none of its own.
  static void DescribeFields(eng::Fields<NoStateLevel>& f) { f.Inherit<ILevel>(); }
};

// States are compared by address, and the void pointer lets one helper take the result of any of
// the lobby's state getters.
bool InState(const StartLobby& lobby, const void* state) { return lobby.GetCurrentState() == state; }

TEST(StartLobby, PlayRunsItsRoadInOrderAndAsksForTheGameStateOnlyInTheLevelStartedCallback) {
  lobby_test::LobbyWorld world;
  world.Start();
  ASSERT_TRUE(InState(*world.lobby, world.lobby->GetStateLobby()));
  ASSERT_TRUE(world.lobby->IsShown());
  // Made after Start, so events raised by the first showing of the lobby stay out of the exact
  // list below.
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestClickSound)
      .Watch(GlobalEvents::RequestContiniousRigidVibration)
      .Watch(LobbyEvents::StartLobbyScreenHidden)
      .Watch(LobbyWorldMapEvents::RequestHideScroll)
      .Watch(GlobalEvents::RequestSplashTransitionToAction);
  world.lobby->Click_Play();
  // The list is exact and read before a frame runs. The splash request is watched but must be
  // missing here, because it may come only once the SDK has answered.
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"RequestClickSound", "RequestContiniousRigidVibration",
                                                      "StartLobbyScreenHidden", "RequestHideScroll"}));
  EXPECT_FALSE(world.lobby->IsShown());  // hidden at once
  EXPECT_TRUE(InState(*world.lobby, world.lobby->GetStateNotInLobby()));
  // The scroll control may fade out over time or be gone already; both count as hidden, so the
  // check does not depend on its hide time.
  EXPECT_TRUE(world.control->IsHiding() || !world.control->IsShown());
  EXPECT_FALSE(world.flow.manager->IsGameState());
  world.flow.host.Step(3);  // the SDK answers on a later frame
  EXPECT_EQ(watch.Count(GlobalEvents::RequestSplashTransitionToAction), 1u);
  EXPECT_TRUE(world.flow.manager->IsGameState());
}

TEST(StartLobby, ShowingPicksTheButtonGroupsTheFirstLevelObjectsAndThePlayHolder) {
  struct Case {
    int passed;
    bool meta;
    bool watchAds;
    bool control, newGroup, plain, rewarded;
  };
  // With no level passed both button groups stay off whatever the branch. After that the branch
  // picks exactly one: branch 0 the control group, branch 1 the new one.
  const std::vector<Case> cases{
      {0, false, false, false, false, true, false},  // the very first level: no groups
      {0, true, false, false, false, true, false},
      {1, false, false, true, false, true, false},
      {1, true, false, false, true, true, false},
      {1, false, true, true, false, false, true},  // a watch-ad level: only the rewarded holder, with the skip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.passed) + (c.meta ? " meta" : " control") + (c.watchAds ? " ads" : ""));
    // Passed(1) makes the second level current, which is why the watch-ad mark goes on levels[1];
    // the resize makes sure that entry exists.
    lobby_test::MapSpec spec = lobby_test::MapSpec().Passed(c.passed);
    spec.levels.resize(2);
    if (c.watchAds) spec.levels[1].WatchAds();
    lobby_test::LobbyWorld world(spec);
    // Set before Start, because the groups are chosen when the lobby shows. The branch is static
    // and outlives this world, so the end of the loop body sets it back to 0; otherwise the next
    // test would inherit it.
    Zarvik::Global::ABVersion::SetBranch(c.meta ? 1 : 0);
    world.Start();
    EXPECT_EQ(world.controlButtons->IsActiveSelf(), c.control);
    EXPECT_EQ(world.newButtons->IsActiveSelf(), c.newGroup);
    EXPECT_EQ(world.lobby->playButtonData.playButtonDefaultHolder->IsActiveSelf(), c.plain);
    EXPECT_EQ(world.lobby->playButtonData.playButtonWithRewardedHolder->IsActiveSelf(), c.rewarded);
    Zarvik::Global::ABVersion::SetBranch(0);
  }
}

TEST(StartLobby, OnlyAPlayButtonWhoseOwnObjectIsActivePulses) {
  lobby_test::LobbyWorld world;
  // Switched off before Start, since the lobby decides which buttons pulse as it shows.
  world.playRewarded->GetGameObject()->SetActive(false);
  world.Start();
  // The plain one pulses; the rewarded one's holder is off (a plain level) but that does not matter, its own flag does.
  EXPECT_TRUE(world.play->ContainsSequence(Kestrin::UI::BaseButton::PulsingSequenceID));
  EXPECT_FALSE(world.playRewarded->ContainsSequence(Kestrin::UI::BaseButton::PulsingSequenceID));
}

TEST(StartLobby, TheCameraRuleHidesAtTheTriggerAndShowsWithinPointEightOfTheCharacter) {
  // The largest float under 0.8f. It and 0.8f are neighbours on either side of the double 0.8, so
  // the two rows using them pin the limit to one float step and catch a comparison made in float.
  const float below = std::nextafter(0.8f, 0.0f);
  struct Case {
    const char* name;
    int passed;      // 0: the active tile is the map's first; 2: a tile at x 0, so distances stay exact
    float pivotZ;    // relative to the first tile
    float distance;  // of the camera follower from the character, along x
    bool startShown;
    bool shown;
    bool unlock;
  };
  // The rule has two limits. At 4 or more the screen hides, below 0.8 it shows, and in between it
  // keeps what it had: 3.99 leaves a shown screen shown, 2 leaves a hidden one hidden. The scroll
  // is unlocked only where a hidden screen comes back.
  const std::vector<Case> cases{
      {"at the trigger", 2, 0, 4, true, false, false},
      {"just inside the trigger", 2, 0, 3.99f, true, true, false},
      {"between 0.8 and the trigger stays hidden", 2, 0, 2, false, false, false},
      {"just below 0.8 shows", 2, 0, below, false, true, true},
      {"0.8 as a float is above 0.8 in double", 2, 0, 0.8f, false, false, false},
      {"on the character", 2, 0, 0, false, true, true},
      {"first tile, pivot on it: never far", 0, 0, 50, true, true, false},
      {"first tile, pivot above it: far", 0, 1, 50, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(c.passed));
    world.Start();
    // Only on the first tile does the pivot matter. With it on that tile even a distance of 50
    // does not hide the screen, while with two levels passed the same pivot position still hides
    // it at 4.
    world.pivot->SetPosition({0, 0, world.TileZ(0) + c.pivotZ});
    // Hidden before the watcher exists, so that only the camera move can account for an unlock.
    if (!c.startShown) world.lobby->InstantHide();
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(LobbyWorldMapEvents::UnlockScroll);
    LobbyWorldMapEvents::CameraMove.Call(world.CharacterPosition() + eng::Vector3{c.distance, 0, 0});
    EXPECT_EQ(world.lobby->IsShown(), c.shown);
    EXPECT_EQ(watch.Count(LobbyWorldMapEvents::UnlockScroll), c.unlock ? 1u : 0u);
  }
}

TEST(StartLobby, AWalkHidesTheScreenLocksTheScrollAndTheArrivalShowsItAgain) {
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(1));
  world.Start();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(LobbyWorldMapEvents::LockScroll).Watch(LobbyWorldMapEvents::UnlockScroll);
  // Raising the stored level from 1 to 2 gives the character a tile to walk to. The lobby does not
  // notice the store by itself; the event after it makes it look and start the walk.
  world.flow.host.Store().SetInt("level", 2);
  LobbyEvents::PostEnterLobbyStartState.Call();
  EXPECT_TRUE(InState(*world.lobby, world.lobby->GetStatePlayerMoveToNextTile()));
  EXPECT_FALSE(world.lobby->IsShown());
  EXPECT_FALSE(world.control->IsShown());
  // Only the lock so far: the scroll must stay locked for the whole walk, and the unlock may join
  // the list only after the arrival.
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"LockScroll"}));
  world.flow.host.AdvanceSeconds(2);
  EXPECT_TRUE(InState(*world.lobby, world.lobby->GetStateLobby()));
  EXPECT_TRUE(world.lobby->IsShown());
  EXPECT_TRUE(world.control->IsShown());
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"LockScroll", "UnlockScroll"}));
}

TEST(StartLobby, TheSkipMovesTheLevelOnWithoutAVideoOrALevelIncreaseAndWalksTheCharacter) {
  // With one level passed the second entry is current, so the skip acts on the watch-ad level.
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Passed(1).Levels({{}, flow_test::LevelSpec().WatchAds()}));
  world.Start();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::LevelIncreased).Watch(GameEvents::WatchAdsToPlayLevelSkipped).Watch(
      LobbyWorldMapEvents::CharacterStartMove);
  world.lobby->Click_SkipLevel();
  EXPECT_EQ(world.flow.Stored("level"), 2);
  // No request is left pending. One left behind would let a later TryIncreaseLevel move the player
  // on a second time.
  EXPECT_EQ(world.flow.Stored("lvl.incr"), 0);
  EXPECT_TRUE(world.flow.sdk.ShownPlacements().empty());
  // LevelIncreased is watched and must be missing. The walk starts within the click itself, as no
  // frame has run yet.
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"WatchAdsToPlayLevelSkipped", "CharacterStartMove"}));
  EXPECT_FALSE(world.lobby->IsShown());
}

TEST(StartLobby, TheRewardedPlayShakesWithoutAVideoAndARepeatedRewardReportStartsOneLevel) {
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Levels({flow_test::LevelSpec().WatchAds()}));
  world.Start();
  world.lobby->Click_PlayWithRewarded();  // no video ready
  EXPECT_TRUE(world.playRewarded->ContainsSequence(Kestrin::UI::BaseButton::ShakeSequenceID));
  EXPECT_TRUE(world.lobby->IsShown());

  world.flow.sdk.SetRewardedAvailable(true);
  // Made after the click that found no video, so only the road with a video is recorded.
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestClickSound).Watch(GameEvents::EnterGameState);
  world.lobby->Click_PlayWithRewarded();
  EXPECT_EQ(world.flow.sdk.ShowingPlacement(), "Play_Special_Level");
  EXPECT_TRUE(world.lobby->IsShown());  // nothing happens before the reward
  // The reward arrives twice, first through the SDK and then by calling OnReward directly. The
  // first must use up the pending play, or the second would start another level.
  world.flow.sdk.GrantReward();
  world.flow.monetization->OnReward(eng::AdPlacement{});  // the ad network reports it again
  // The level-started answer comes on a later frame, so stepping first gives a wrongly started
  // second level time to show in the counts.
  world.flow.host.Step(4);
  EXPECT_EQ(world.flow.sdk.Notices().size(), 1u);  // one level-started notice
  EXPECT_EQ(watch.Count(GameEvents::EnterGameState), 1u);
  EXPECT_EQ(watch.Count(GlobalEvents::RequestClickSound), 0u);  // no sound or haptic on this road
}

TEST(StartLobby, AVideoClosedWithoutRewardChangesNothing) {
  lobby_test::LobbyWorld world(lobby_test::MapSpec().Levels({flow_test::LevelSpec().WatchAds()}));
  world.Start();
  world.flow.sdk.SetRewardedAvailable(true);
  world.lobby->Click_PlayWithRewarded();
  // Closing must also drop the wait for the reward. The three frames that follow are as many as
  // the plain Play road above needs to reach the game state, so a level started by mistake would
  // be seen.
  world.flow.sdk.CloseWithoutReward();
  world.flow.host.Step(3);
  EXPECT_TRUE(world.lobby->IsShown());
  EXPECT_TRUE(InState(*world.lobby, world.lobby->GetStateLobby()));
  EXPECT_FALSE(world.flow.manager->IsGameState());
}

TEST(StartLobby, ALevelNoGameStatePlaysLeavesTheLobbyShownWithItsScrollControl) {
  lobby_test::LobbyWorld world(
      lobby_test::MapSpec().Levels({flow_test::LevelSpec("NoStateLevel")}).Register([] { ENG_REGISTER_COMPONENT(NoStateLevel); }));
  world.Start();
  world.lobby->Click_Play();
  // The screen hides on the click, before it is known that the level can't start. That comes out a
  // few frames later, and the lobby then has to undo the hiding.
  ASSERT_FALSE(world.lobby->IsShown());
  world.flow.host.Step(3);
  EXPECT_FALSE(world.flow.manager->IsGameState());
  // Coming back takes all three: the lobby state, the screen and the scroll control. With one
  // missing the player would be left on a map without Play or without scrolling.
  EXPECT_TRUE(InState(*world.lobby, world.lobby->GetStateLobby()));
  EXPECT_TRUE(world.lobby->IsShown());
  EXPECT_TRUE(world.control->IsShown());
  // The scroll control listens again: a moved scroll view moves the pivot.
  world.scroll->SetNormalizedPosition(1);
  world.flow.host.Step(1);
  EXPECT_GT(world.pivot->GetPosition().z, 0);
  // And Play can be pressed again.
  world.lobby->Click_Play();
  // A second press hides the screen again, which shows that the failed start left no block on the
  // button.
  EXPECT_FALSE(world.lobby->IsShown());
}

TEST(StartLobby, AStoreOrPopUpClosedWithinTheHideTimeLeavesTheLobbyShownWithPlay) {
  // Each row is a pair of global events, one raised as a store or pop-up opens and one as it
  // closes. Pointers let one loop body drive all four.
  struct Case {
    const char* name;
    Kestrin::Event<>* shown;
    Kestrin::Event<>* hidden;
  };
  const std::vector<Case> cases{
      {"settings", &GlobalEvents::SettingsPopUpShown, &GlobalEvents::SettingsPopUpHidden},
      {"skin store", &GlobalEvents::GlobalSkinStoreShown, &GlobalEvents::GlobalSkinStoreHidden},
      {"power-up store", &Zarvik::PowerUpSkin::PowerUpSkinEvents::SkinStoreShown,
       &Zarvik::PowerUpSkin::PowerUpSkinEvents::SkinStoreHidden},
      {"quests", &GlobalEvents::GlobalQuestsShown, &GlobalEvents::GlobalQuestsHidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lobby_test::LobbyWorld world;
    world.Start();
    world.flow.host.AdvanceSeconds(0.5f);  // shown and settled
    // Opening starts hiding the lobby, and the closing event comes while that hide is still
    // running.
    c.shown->Call();
    world.flow.host.AdvanceSeconds(0.1f);  // closed well within hideTime 0.3
    c.hidden->Call();
    // Runs well past the hide time, so an old hide that was not cancelled would finish here and
    // switch the screen off after it had been shown again.
    world.flow.host.AdvanceSeconds(1);
    EXPECT_TRUE(world.lobby->IsShown());
    // Asks the hierarchy as well as the shown flag: a late hide could switch a parent object off
    // while IsShown still says true.
    EXPECT_TRUE(world.play->GetGameObject()->IsActiveInHierarchy());
  }
}

TEST(StartLobby, TheButtonsRaiseTheirRequestsWithTheClickFeedback) {
  lobby_test::LobbyWorld world;
  world.Start();
  // Pairs a click handler, held as a member function pointer, with the name of the request it must
  // raise.
  struct Case {
    void (StartLobby::*click)();
    const char* request;
  };
  for (const Case& c : {Case{&StartLobby::Click_ShowPopUpSettings, "RequestSettingsPopUp"},
                        Case{&StartLobby::Click_OpenStore, "RequestGlobalSkinStoreShow"},
                        Case{&StartLobby::Click_OpenQuests, "RequestGlobalQuestsShow"},
                        Case{&StartLobby::Click_OpenPowerUpsStore, "RequestSkinStoreShow"}}) {
    SCOPED_TRACE(c.request);
    // A new watcher for each case, so one button's events don't carry over into the next list.
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(GlobalEvents::RequestSettingsPopUp)
        .Watch(GlobalEvents::RequestGlobalSkinStoreShow)
        .Watch(GlobalEvents::RequestGlobalQuestsShow)
        .Watch(Zarvik::PowerUpSkin::PowerUpSkinEvents::RequestSkinStoreShow)
        .Watch(GlobalEvents::RequestClickSound)
        .Watch(GlobalEvents::RequestContiniousRigidVibration);
    (world.lobby->*c.click)();
    // All four requests are watched every time, so a button that opens the wrong screen, or two,
    // breaks the list. The request comes before the click sound and the vibration here, whereas on
    // the Play road the feedback comes first.
    EXPECT_EQ(watch.Raises(),
              (std::vector<std::string>{c.request, "RequestClickSound", "RequestContiniousRigidVibration"}));
  }
}

}  // namespace
}  // namespace lobby_screen_test
