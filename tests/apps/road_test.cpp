// The whole road on the shipped content: the loading screen, the lobby, one level played by the race
// driver's commands, the outcome and the way back, watched as the exact raises of the hubs and the stored
// progress at each step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/camera/camera_follower.h"
#include "game/flow/camera/main_camera.h"
#include "game/flow/camera/main_camera_settings.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/lobby/start_lobby.h"
#include "game/flow/lobby_events.h"
#include "game/flow/screens/lose.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_camera.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_control.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_screen.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"
#include "game/levels/location_settings.h"
#include "game/levels/mode_events.h"
#include "tests/apps/game_run.h"
#include "tools/race_driver/race_driver.h"

namespace {

using road_test::GameRun;
using road_test::Progress;
using road_test::ReadyAtOnce;
using Strings = std::vector<std::string>;
using Zarvik::Game::GameEvents;
using Zarvik::GameDefault::GameDefaultEvents;
using Zarvik::Global::GlobalEvents;
using Zarvik::Lobby::LobbyEvents;
using Zarvik::Lobby::LobbyWorldMapEvents;

// A raise is recorded when the watcher's handler runs, after the handlers that were there before it: what a
// handler raises inside a raise is listed before it (the lobby inside the last start-up notice, the
// outcome inside the finish). The countdown starts on the frame after its request.
const Strings kStartUp = {"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash", "EnterLobbyStartState",
                          "PostEnterLobbyStartState", "ScenePostLoadedAfterSplash", "ScreenLoaderHidden"};
// The rest of the way from the lobby to a running race, in raise order, with an argument written
// in brackets after the name as in CountdownTik(3). Two roads are held to this one list, the
// driver's own start and the press of the Play button, so a raise added or moved on the way to the
// race has to be entered here once.
const Strings kToTheStart = {"ExitLobbyStartState", "EnterGameState", "PostEnterGameState", "EnterGameDefaultState",
                             "BeforeGenerationReset", "Generation", "AfterGenerationPreReset", "AfterGenerationReset",
                             "AfterGenerationPostReset", "GameDefaultReset", "GameStarted", "GameDefaultStarted",
                             "RequestCountdown", "CountdownStart", "CountdownTik(3)", "CountdownTik(2)",
                             "CountdownTik(1)", "CountdownPreFinish", "CountdownPostFinish"};

TEST(RoadTest, AWonLevelIsPaidOnTheWinAndCommittedWhenTheLobbyReturns) {
  GameRun run;
  EXPECT_EQ(run.watch.Raises(), kStartUp);
  // Progress lists coins, bricks, the stored lvl.incr mark and the level index, in that order. A
  // win moves it from 0, 0, 0, 0 to 100, 3, 1, 0, and the return to the lobby turns the mark into
  // a level: 100, 3, 0, 1.
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));

  // The watcher keeps adding up until it is cleared, so each stage clears it first; otherwise the
  // exact comparison below would also see the raises of the stage before.
  run.watch.Clear();
  run.PlayToTheStart();
  EXPECT_EQ(run.watch.Raises(), kToTheStart);
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));

  run.watch.Clear();
  ASSERT_TRUE(run.driver->FinishPlayer());
  // No frame is stepped here between the finish and the checks, so both the outcome's raises and
  // the stored payment have to be there when FinishPlayer returns.
  EXPECT_EQ(run.watch.Raises(), (Strings{"GameSucceed", "GameDefaultSucceed", "PlayerFinishRotateAround"}));
  EXPECT_EQ(run.Stored(), (Progress{100, 3, 1, 0})) << "first place pays 100 coins and 3 bricks";
  EXPECT_FALSE(run.driver->FinishPlayer()) << "a finished racer finishes once";

  run.watch.Clear();
  run.BackToTheLobby();
  // LevelIncreased comes ahead of the exit raises: the level is counted before the game state is
  // left, so the lobby is entered with the new level already in place.
  EXPECT_EQ(run.watch.Raises(), (Strings{"LevelIncreased", "ExitGameState", "ExitGameDefaultState",
                                         "EnterLobbyStartState", "PostEnterLobbyStartState"}));
  EXPECT_EQ(run.Stored(), (Progress{100, 3, 0, 1}));
  EXPECT_EQ(run.host.Logs().Count(eng::LogType::Error), 0);
}

TEST(RoadTest, ALostLevelPaysNothingAndStaysTheCurrentLevel) {
  GameRun run;
  run.PlayToTheStart();
  run.watch.Clear();
  // Three finished bots fill the podium and the player is left without a place; the third finish
  // sets off the limit notice, and the two lost raises follow it.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.driver->FinishNextBot()) << i;
  EXPECT_FALSE(run.driver->FinishNextBot()) << "every racing bot is on the podium";
  EXPECT_EQ(run.watch.Raises(), (Strings{"FinishPedestalLimitReached", "GameLosed", "GameDefaultLosed"}));
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));
  EXPECT_FALSE(run.driver->FinishPlayer()) << "nothing races after the outcome";

  run.watch.Clear();
  run.BackToTheLobby();
  // The same way back as after a win, only without LevelIncreased, because no win has left a mark
  // to commit. The level index therefore stays 0 and the same level is played again.
  EXPECT_EQ(run.watch.Raises(), (Strings{"ExitGameState", "ExitGameDefaultState", "EnterLobbyStartState",
                                         "PostEnterLobbyStartState"}));
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));
}

TEST(RoadTest, AGameClosedAfterAWinCommitsTheLevelBeforeTheLobbyOnTheNextStart) {
  // Held by pointer so that the first run can be destroyed in the middle of the test, before the
  // second one is built.
  auto first = std::make_unique<GameRun>();
  first->PlayToTheStart();
  ASSERT_TRUE(first->driver->FinishPlayer());
  ASSERT_EQ(first->Stored(), (Progress{100, 3, 1, 0}));
  // Taken before the reset, because the store belongs to the first run's host and goes away with
  // it. The object is also declared ahead of the second run, so it outlives the run that is given
  // its address.
  const eng::MemoryKeyValueStore saved = first->host.Store();
  first.reset();  // closed on the success screen

  GameRun again(&saved);
  // The start-up list with LevelIncreased put in after the scene has loaded and before the lobby
  // is entered. The pending mark is settled there, so the lobby already opens on level index 1.
  EXPECT_EQ(again.watch.Raises(), (Strings{"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash", "LevelIncreased",
                                           "EnterLobbyStartState", "PostEnterLobbyStartState",
                                           "ScenePostLoadedAfterSplash", "ScreenLoaderHidden"}));
  // The coins are still 100 and not 200: the restart turns the mark into a level without paying
  // the win again.
  EXPECT_EQ(again.Stored(), (Progress{100, 3, 0, 1})) << "paid once, committed once";
}

TEST(RoadTest, RacersActOnlyInARunningRace) {
  GameRun run;
  run.watch.Clear();
  EXPECT_FALSE(run.driver->FinishPlayer());
  EXPECT_FALSE(run.driver->KnockOutNextBot());
  EXPECT_FALSE(run.driver->Push());
  EXPECT_FALSE(run.driver->EndMemoriseRounds());
  EXPECT_FALSE(run.driver->BackToLobby()) << "already in the lobby";
  // A refused command must leave no trace: besides returning false, none of the five calls above
  // may cause a watched raise.
  EXPECT_TRUE(run.watch.Raises().empty());

  run.PlayToTheStart();
  run.watch.Clear();
  EXPECT_FALSE(run.driver->EndMemoriseRounds()) << "not a memorise level";
  ASSERT_TRUE(run.driver->KnockOutPlayer());
  EXPECT_FALSE(run.driver->FinishPlayer()) << "a fallen racer does not finish";
  EXPECT_FALSE(run.driver->KnockOutPlayer()) << "nor fall again";
  // On this level a fall does not end the race, so the fallen player can be brought back. Without
  // the respawn the finish below would be refused, as it was just above.
  ASSERT_TRUE(run.driver->RespawnAll());
  ASSERT_TRUE(run.driver->Push());
  ASSERT_TRUE(run.driver->FinishPlayer());
  EXPECT_EQ(run.Stored(), (Progress{105, 3, 1, 0})) << "one push pays 5 coins on top of first place";
}


// --- The lose screen's rewarded skip and the walk through the lobby ---

eng::SimulatedPublisherSdk::Options VideoGranted() {
  // Starts from the shared options that make the SDK ready at once, then adds a rewarded video
  // that is available and grants its reward by itself, so a test needs no step to watch it. The
  // half-second countdown keeps the wait within the step limits.
  eng::SimulatedPublisherSdk::Options o = ReadyAtOnce();
  o.rewardedAvailableWhenReady = true;
  o.autoGrant = true;
  o.countdownSeconds = 0.5f;
  return o;
}

Zarvik::Lobby::UI::StartLobby* LobbyScreen(GameRun& run) {
  return run.host.GetEngine().FindObjectOfType<Zarvik::Lobby::UI::StartLobby>(true);
}

// Position along z is enough to tell the tiles apart, as the next level's tile lies at a greater z
// than the current one.
float CharacterZ() { return Zarvik::Lobby::WorldMapCharacter::GetInstance()->GetTransform()->GetPosition().z; }

/// Steps until the character has walked and the lobby screen is back in its Lobby state, shown.
void WaitForTheWalk(GameRun& run) {
  auto* lobby = LobbyScreen(run);
  // The caller has to be watching CharacterStopMove and to have cleared the watcher before the
  // walk began. Unwatched, the count would stay at 0 until the step limit; uncleared, an older
  // walk would satisfy it at once.
  run.host.StepUntil([&] { return run.watch.Count(LobbyWorldMapEvents::CharacterStopMove) > 0; }, 600, "the walk's end");
  run.host.StepUntil([&] { return lobby->IsShown(); }, 200, "the lobby screen back");
  // Shown and in the Lobby state are separate facts: a map scrolled away hides the screen while
  // its state stays Lobby, so both are checked.
  EXPECT_EQ(lobby->GetCurrentState(), lobby->GetStateLobby());
}

TEST(RoadTest, AWinWalksTheCharacterToTheNextTileThroughTheLobbyScreen) {
  // Set before the run is built, so everything from the loading screen on sees the same 720 by
  // 1280 portrait screen.
  eng::Screen::SetSize(720, 1280);
  GameRun run;
  eng::UiDriver ui(run.host);
  auto* lobby = LobbyScreen(run);
  ASSERT_NE(lobby, nullptr);
  auto* manager = Zarvik::Lobby::WorldMapManager::GetInstance();
  const float firstTile = CharacterZ();
  EXPECT_EQ(firstTile, manager->GetActiveLevelTile()->GetTransform()->GetPosition().z);

  run.host.AdvanceSeconds(1);  // the screen has faded in
  // Reads the image anew on each call, so the same lambda serves before and after the level
  // change. A missing image or sprite gives "none", which fails the comparison with a readable
  // text instead of dereferencing null.
  auto badge = [&] {
    const eng::Sprite* sprite = lobby->levelInfoImg ? lobby->levelInfoImg->sprite : nullptr;
    return sprite ? sprite->ResourcePath() : std::string("none");
  };
  EXPECT_EQ(badge(), "UI/ModeBadges/GameDefault") << "level 1 plays Default";
  run.watch.Clear();
  ui.Click("Canvas/StartLobby/PlayDefault/Play");
  run.host.StepUntil([&] { return run.driver->IsRaceRunning(); }, 2000, "the race's start after Play");
  EXPECT_EQ(run.watch.Raises(), kToTheStart) << "Play by its button takes the same road";
  EXPECT_FALSE(lobby->IsShown());
  ASSERT_TRUE(run.driver->FinishPlayer());
  // The two walk events are added only after the comparison with the shared start list, which does
  // not contain them, and before the return to the lobby, since the walk begins during that
  // return.
  run.watch.Watch(LobbyWorldMapEvents::CharacterStartMove).Watch(LobbyWorldMapEvents::CharacterStopMove);
  run.watch.Clear();
  run.BackToTheLobby();
  EXPECT_EQ(run.watch.Count(LobbyWorldMapEvents::CharacterStartMove), 1);
  EXPECT_EQ(lobby->GetCurrentState(), lobby->GetStatePlayerMoveToNextTile()) << "the walk hides the screen";
  EXPECT_FALSE(lobby->IsShown());

  WaitForTheWalk(run);
  // The active tile is asked for again, because the committed level has moved it on; the value
  // read at the start belongs to the tile the character has left.
  const float nextTile = manager->GetActiveLevelTile()->GetTransform()->GetPosition().z;
  EXPECT_GT(nextTile, firstTile);
  EXPECT_FLOAT_EQ(CharacterZ(), nextTile) << "the character stands on level 2's tile";
  EXPECT_EQ(run.watch.Count(LobbyWorldMapEvents::CharacterStopMove), 1);
  EXPECT_EQ(badge(), "UI/ModeBadges/GameArena") << "level 2 plays Arena";
  EXPECT_EQ(lobby->levelInfoImg->GetRectTransform()->GetSizeDelta(), (eng::Vector2{220, 220})) << "the badge's native size";
}

TEST(RoadTest, TheLoseScreensGrantedSkipCountsTheLevelAndWalksOn) {
  eng::Screen::SetSize(720, 1280);
  GameRun run(nullptr, VideoGranted());
  eng::UiDriver ui(run.host);
  run.PlayToTheStart();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.driver->FinishNextBot());
  // The lose screen is looked up before it is known to be shown, then awaited, and its button is
  // pressed only after the holder has scaled in.
  auto* lose = run.host.GetEngine().FindObjectOfType<Zarvik::Game::UI::Lose>(true);
  ASSERT_NE(lose, nullptr);
  run.host.StepUntil([&] { return lose->IsShown(); }, 200, "the lose screen");
  run.host.AdvanceSeconds(1);  // the holder has scaled in

  run.watch.Watch(LobbyWorldMapEvents::CharacterStartMove).Watch(LobbyWorldMapEvents::CharacterStopMove);
  run.watch.Clear();
  ui.Click("Canvas/Lose/Holder/Skip");
  run.host.StepUntil([&] { return run.InLobby(); }, 600, "the lobby after the granted video");
  // CharacterStartMove stands before PostEnterLobbyStartState although the walk begins inside that
  // notice: the watcher's handler runs last, so the inner raise is written down first.
  EXPECT_EQ(run.watch.Raises(), (Strings{"ExitGameState", "ExitGameDefaultState", "EnterLobbyStartState",
                                         "CharacterStartMove", "PostEnterLobbyStartState"}))
      << "a skip is no win: no LevelIncreased; the walk starts inside the lobby's post-entry notice";
  // Against a paid win, which ends at 100, 3, 0, 1, only the level index has moved. It goes from 0
  // to 1 directly, without passing through the lvl.incr mark.
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 1})) << "one level further, nothing paid, no lvl.incr";
  WaitForTheWalk(run);
  EXPECT_FLOAT_EQ(CharacterZ(), Zarvik::Lobby::WorldMapManager::GetInstance()->GetActiveLevelTile()->GetTransform()->GetPosition().z);
  EXPECT_EQ(run.host.Logs().Count(eng::LogType::Error), 0);
}

TEST(RoadTest, TheSettingsColumnsSwitchesSwapTheirIconsWhenPressed) {
  eng::Screen::SetSize(720, 1280);
  GameRun run;
  eng::UiDriver ui(run.host);
  run.host.AdvanceSeconds(1);
  // Looks the icon up by its path and reads its current sprite on each call, so a swap made by a
  // press is seen by the next check.
  auto icon = [&](const char* path) {
    const eng::Sprite* sprite = ui.Find(path)->GetComponent<eng::Image>()->sprite;
    return sprite ? sprite->ResourcePath() : std::string("none");
  };
  EXPECT_EQ(icon("Canvas/Settings/Holder/Sound/Icon"), "UI/SettingsIcons/SoundOn") << "a new player hears the game";
  EXPECT_EQ(icon("Canvas/Settings/Holder/Vibration/Icon"), "UI/SettingsIcons/VibrationOn");

  ui.Click("Canvas/Settings/Holder/Sound");
  // The same press that works further down must change nothing while the column is folded, so
  // opening it with the gear is a needed step before the switches.
  EXPECT_EQ(icon("Canvas/Settings/Holder/Sound/Icon"), "UI/SettingsIcons/SoundOn") << "folded away, it takes no press";

  ui.Click("Canvas/Settings/Gear");
  run.host.AdvanceSeconds(1);  // unfolded
  ui.Click("Canvas/Settings/Holder/Sound");
  ui.Click("Canvas/Settings/Holder/Vibration");
  EXPECT_EQ(icon("Canvas/Settings/Holder/Sound/Icon"), "UI/SettingsIcons/SoundOff");
  EXPECT_EQ(icon("Canvas/Settings/Holder/Vibration/Icon"), "UI/SettingsIcons/VibrationOff");
  // A second press turns the sound back on, which shows that the switch toggles rather than only
  // turning off.
  ui.Click("Canvas/Settings/Holder/Sound");
  EXPECT_EQ(icon("Canvas/Settings/Holder/Sound/Icon"), "UI/SettingsIcons/SoundOn");
}

// --- The lobby's view of the map: scrolled away, back, and the locations' sky and fog ---

/// Within a hundredth on every channel.
bool SameColour(eng::Color a, eng::Color b) {
  // Red, green and blue must each differ by less than 0.01; alpha is not compared. A channel of
  // 0.500 against 0.509 passes, 0.500 against 0.520 does not.
  return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

TEST(RoadTest, ScrolledPastTheTriggerTheLobbyHidesAndTheBackButtonBringsTheViewBack) {
  eng::Screen::SetSize(720, 1280);
  GameRun run;
  eng::UiDriver ui(run.host);
  eng::Engine& engine = run.host.GetEngine();
  auto* lobby = LobbyScreen(run);
  auto* control = engine.FindObjectOfType<Zarvik::Lobby::WorldMapControl>(true);
  auto* back = engine.FindObjectOfType<Zarvik::Lobby::WorldMapScreen>(true);
  auto* follower = engine.FindObjectOfType<Zarvik::Global::CameraFollower>(true);
  auto* rendering = engine.FindObjectOfType<Zarvik::Lobby::WorldMapCamera>(true);
  ASSERT_TRUE(lobby && control && back && follower && rendering);
  ASSERT_TRUE(control->scroll && rendering->cameraComponent && rendering->virtualCamera) << "the rig wires the map's camera";
  const auto* locations = Zarvik::Game::LocationSettings::LoadFirst();
  // The expected sky, fog and far plane come from the first two shipped locations, and the waits
  // from the shipped colour duration, so the test follows the content when those values are tuned.
  const Zarvik::Game::WorldFogSettings& near = locations->locations[0].worldMapFogSettings;
  const Zarvik::Game::WorldFogSettings& far = locations->locations[1].worldMapFogSettings;
  const float colourTime = Zarvik::Lobby::WorldMapManager::GetInstance()->settings->cameraColorChangeDuration;
  // How far the camera's follower is from the character, measured anew on each call. The value 0.8
  // is the border used below between being away and being back.
  auto distance = [&] {
    return eng::Vector3::Distance(follower->GetTransform()->GetPosition(),
                                  Zarvik::Lobby::WorldMapCharacter::GetInstance()->GetTransform()->GetPosition());
  };

  run.host.AdvanceSeconds(colourTime + 0.2f);
  ASSERT_TRUE(lobby->IsShown());
  EXPECT_TRUE(SameColour(rendering->cameraComponent->GetBackgroundColor(), near.color)) << "the first location's sky";
  EXPECT_TRUE(SameColour(eng::RenderSettings::GetFogColor(), near.color));
  EXPECT_EQ(rendering->virtualCamera->GetFarClipPlane(), near.endDist);

  // The player scrolls to the far end, a little each frame: past the trigger and the first location's border.
  for (int step = 1; step <= 20; ++step) {
    // The position grows by 0.05 a frame, from 0.05 at step 1 to 1 at step 20, with a frame run
    // after each change. The map's code thus meets the positions in between instead of one jump to
    // the end.
    control->scroll->SetNormalizedPosition(static_cast<float>(step) / 20);
    run.host.Step();
  }
  run.host.StepUntil([&] { return back->isShown; }, 600, "the back button");
  EXPECT_FALSE(lobby->IsShown()) << "scrolled away, the lobby screen hides";
  EXPECT_EQ(lobby->GetCurrentState(), lobby->GetStateLobby());
  run.host.AdvanceSeconds(colourTime + 0.2f);
  EXPECT_TRUE(SameColour(rendering->cameraComponent->GetBackgroundColor(), far.color)) << "the border re-tints the sky";
  EXPECT_TRUE(SameColour(eng::RenderSettings::GetFogColor(), far.color)) << "and the fog";
  EXPECT_EQ(rendering->virtualCamera->GetFarClipPlane(), far.endDist);
  // Guards the second half: were the camera still within 0.8 here, the checks of the return would
  // pass without any return.
  ASSERT_GT(distance(), 0.8f);

  ui.Click("Canvas/WorldMapScreen/Back");
  EXPECT_FALSE(control->GetGameObject()->IsActiveSelf()) << "the back button locks the scroll";
  int frames = 0;
  while (!lobby->IsShown()) {
    ASSERT_LT(++frames, 1200) << "the camera never came back";
    // Checked on each frame of the way back, before the next step. An active scroll is allowed
    // only within 0.8, so an early unlock fails on the frame it happens and not just at the end.
    ASSERT_FALSE(control->GetGameObject()->IsActiveSelf() && distance() > 0.8f) << "unlocked while still away";
    run.host.Step();
  }
  EXPECT_LE(distance(), 0.8f) << "the lobby shows once the camera is back within 0.8";
  EXPECT_TRUE(control->GetGameObject()->IsActiveSelf()) << "and the scroll unlocks with it";
  run.host.AdvanceSeconds(colourTime + 0.2f);
  EXPECT_FALSE(back->isShown);
  EXPECT_TRUE(SameColour(rendering->cameraComponent->GetBackgroundColor(), near.color)) << "back under the first sky";
  EXPECT_EQ(run.host.Logs().Count(eng::LogType::Error), 0);
}

// --- The camera rig along the road ---

using Zarvik::Global::MainCameraSettings;
using Zarvik::Global::MainCameraSettingsState;
using Pose = MainCameraSettingsState MainCameraSettings::CameraGameSettings::*;

/// Where the rig stands now against a pose of the settings: position within a centimetre, rotation within
/// a tenth of a degree.
::testing::AssertionResult AtPose(const MainCameraSettingsState& pose) {
  auto* rig = eng::Engine::Current()->FindObjectOfType<Zarvik::Global::MainCamera>();
  if (!rig) return ::testing::AssertionFailure() << "no main camera";
  const eng::Vector3 p = rig->GetTransform()->GetLocalPosition();
  // One angle between the two rotations covers all axes and does not depend on how they are
  // written: Euler angles of 350 and -10 degrees are the same turn, though their numbers differ by
  // 360.
  const float angle = eng::Quaternion::Angle(rig->GetTransform()->GetLocalRotation(), eng::Quaternion::Euler(pose.localRotation));
  if (eng::Vector3::Distance(p, pose.localPosition) > 0.01f || angle > 0.1f)
    return ::testing::AssertionFailure() << "rig at (" << p.x << ", " << p.y << ", " << p.z << ") turned " << angle
                                         << " deg from the pose at (" << pose.localPosition.x << ", "
                                         << pose.localPosition.y << ", " << pose.localPosition.z << ")";
  return ::testing::AssertionSuccess();
}

// One row for each run of the camera test. The two poses are pointers to members, so a row names a
// field and the test reads its pose, delay and duration from the loaded settings with the .*
// operator.
struct CameraRoad {
  const char* name;
  int level;  // stored "level": 0 Default01, 1 Arena01, 6 Fallio01
  bool win;
  // Read only when win is false; the rows that win leave it false.
  bool lostOnThePodium;  // Default is lost when the bots fill the podium, the others by falling out
  Pose race, outcome;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's own
// namespace. Without it a failing row would be printed as raw bytes.
void PrintTo(const CameraRoad& c, std::ostream* os) { *os << c.name; }

class RoadCameraTest : public ::testing::TestWithParam<CameraRoad> {};

TEST_P(RoadCameraTest, TheRigTakesEachPhasesPose) {
  const CameraRoad& c = GetParam();
  eng::MemoryKeyValueStore saved;
  // The level is put in the store before the run is built, so the game starts up on it as if an
  // earlier session had reached it.
  saved.SetInt("level", c.level);
  GameRun run(&saved);
  const auto& poses = Kestrin::ScriptableManager::GetSettingsAsset<MainCameraSettings>().gameSettings;

  ASSERT_TRUE(run.driver->Play());
  // This test never clears the watcher, so its counts run from start-up. Waiting for more than
  // zero works because the events awaited here are not raised before Play.
  run.host.StepUntil([&] { return run.watch.Count(GameEvents::AfterGenerationReset) > 0; }, 600, "the reset");
  EXPECT_TRUE(AtPose(poses.stateCountdown)) << "the reset puts the rig on the countdown view at once";
  run.host.StepUntil([&] { return run.watch.Count(Kestrin::Events::CountdownStart) > 0; }, 600, "the countdown");
  run.host.AdvanceSeconds(poses.stateCountdown.delay + poses.stateCountdown.duration);
  EXPECT_TRUE(AtPose(poses.stateCountdown)) << "the countdown";
  run.host.StepUntil([&] { return run.driver->IsRaceRunning(); }, 2000, "the race's start");
  // The rig needs its delay and then its duration to arrive, so both are waited out, with a tenth
  // of a second to spare before the pose is compared.
  run.host.AdvanceSeconds((poses.*c.race).delay + (poses.*c.race).duration + 0.1f);
  EXPECT_TRUE(AtPose(poses.*c.race)) << "the race";

  // The mode is taken from the running game and not from the row's level number, and it decides
  // how the win is brought about.
  const auto mode = Zarvik::Global::GlobalGameManager::GetInstance()->TryGetGameState()->GetGameModeType();
  if (c.win && (mode == Zarvik::Game::GameModeType::GameArena || mode == Zarvik::Game::GameModeType::GameFallio)) {
    // The last racer standing wins: every bot falls out.
    ASSERT_TRUE(run.driver->KnockOutNextBot());
    while (run.driver->KnockOutNextBot()) {
    }
  } else if (c.win) {
    ASSERT_TRUE(run.driver->FinishPlayer());
  } else if (c.lostOnThePodium) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.driver->FinishNextBot()) << i;
  } else {
    // In these modes the player's fall itself loses the race, unlike the default mode, where a
    // fallen racer can be respawned.
    ASSERT_TRUE(run.driver->KnockOutPlayer());
  }
  run.host.StepUntil([&] {
    // Waits for either outcome, so that a wrong one fails at once on the count below instead of
    // running into the 600-step limit.
    return run.watch.Count(GameEvents::GameSucceed) + run.watch.Count(GameEvents::GameLosed) > 0;
  }, 600, "the outcome");
  EXPECT_EQ(run.watch.Count(c.win ? GameEvents::GameSucceed : GameEvents::GameLosed), 1);
  run.host.AdvanceSeconds((poses.*c.outcome).delay + (poses.*c.outcome).duration + 0.1f);
  EXPECT_TRUE(AtPose(poses.*c.outcome)) << "the outcome";
}

using G = MainCameraSettings::CameraGameSettings;
// Won and lost for each of three modes. Default and Arena share the race pose and part only at the
// outcome, while Fallio has its own pose for both. The lambda turns the row's name into the test's
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ByModeAndOutcome, RoadCameraTest,
    ::testing::Values(CameraRoad{"DefaultWon", 0, true, false, &G::stateGame, &G::stateSucceed},
                      CameraRoad{"DefaultLost", 0, false, true, &G::stateGame, &G::stateLose},
                      CameraRoad{"ArenaWon", 1, true, false, &G::stateGame, &G::stateArenaSucceed},
                      CameraRoad{"ArenaLost", 1, false, false, &G::stateGame, &G::stateArenaLose},
                      CameraRoad{"FallioWon", 6, true, false, &G::stateFallioGame, &G::stateFallioSucceed},
                      CameraRoad{"FallioLost", 6, false, false, &G::stateFallioGame, &G::stateFallioLose}),
    [](const ::testing::TestParamInfo<CameraRoad>& info) { return std::string(info.param.name); });

}  // namespace
