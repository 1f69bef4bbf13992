// The main camera rig: the pose of each phase by mode family, the lens beside the rendering camera, the
// speed widening, the lobby's store view, the rig's clocks, and the settings content.
#include "game/flow/camera/main_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/core/time.h"
#include "framework/events/events.h"
#include "game/flow/camera/virtual_rig_camera.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "tests/game/flow/camera_world.h"

namespace {

using camera_test::CameraWorld;
using camera_test::Pose;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;

// "P" the player finishes, "B" the next bot finishes, "p" the player falls, "b" a bot falls.
void Script(CameraWorld& world, const std::string& script) {
  std::size_t nextBot = 0;
  for (const char step : script) {
    if (step == 'P') world.Finish(world.player);
    // Bots finish in list order, and the index wraps round if the script has more B steps than
    // there are bots. It starts again from the first bot on every call.
    if (step == 'B') world.Finish(world.bots[nextBot++ % world.bots.size()]);
    // The fall events carry no argument, so a script tells falls apart only by player or bot and
    // by their number: "bbb" is simply three bot falls.
    if (step == 'p') GameEvents::PlayerFallOut.Call();
    if (step == 'b') GameEvents::BotFallOut.Call();
  }
}

// The fixture's poses hold their own index as local x, so this one number tells which pose the rig
// has reached. A value between two indices means a tween is still running.
float PoseX(const CameraWorld& world) { return world.RigAt().x; }

// One row of the pose table: the level picks the mode family, and the script decides between win
// and loss.
struct PoseCase {
  const char* what;
  LevelSpec level;
  int race;       // pose index after the countdown
  std::string outcomeScript;
  int outcome;    // pose index after the outcome
};

// Walks one level from lobby to outcome and checks the pose after each event. The scripts decide
// the result by order: "P" has the player finish first, while "BBBP" lets three bots in before
// him. In the arena and Fallio rows "bbb" drops three bots and leaves the player standing, and "p"
// drops the player.
TEST(MainCamera, EachPhaseTakesItsPoseByModeFamily) {
  // Poses: 1 countdown, 2 race, 3/4 default won/lost, 5/6 arena, 7 Fallio race, 8/9 Fallio won/lost, 10 Trellon race.
  const std::vector<PoseCase> cases{
      {"Default won", LevelSpec("LevelDefault"), 2, "P", 3},
      {"Default lost", LevelSpec("LevelDefault"), 2, "BBBP", 4},
      {"TipToe lost shares the default loss", LevelSpec("LevelTipToe"), 2, "BBBP", 4},
      {"Arena won", LevelSpec("LevelArena").NoPodium(), 2, "bbb", 5},
      {"Arena lost", LevelSpec("LevelArena").NoPodium(), 2, "p", 6},
      {"PerfectMatch lost shares the arena loss", LevelSpec("LevelPerfectMatch").NoPodium(), 2, "p", 6},
      {"Fallio won", LevelSpec("LevelFallio").NoPodium(), 7, "bbb", 8},
      {"Fallio lost", LevelSpec("LevelFallio").NoPodium(), 7, "p", 9},
      {"Trellon won has its own race view", LevelSpec("LevelTrellon").Trellon(1), 10, "P", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row, so no pose, tween or game state carries over from the row before.
    CameraWorld world;
    world.LobbyWithRig(c.level);
    EXPECT_EQ(PoseX(world), 11) << "the lobby jumps to the player view";
    world.Play();
    EXPECT_EQ(PoseX(world), 1) << "the reset jumps to the countdown view at once";
    EXPECT_FLOAT_EQ(world.lens->GetFieldOfView(), 41);
    EXPECT_FLOAT_EQ(world.renderCamera->GetFieldOfView(), 41);

    // The reset has already put the rig on pose 1, so a tween to the same pose could not be seen.
    // Moving it to x 100 first gives the tween a distance to cover.
    world.rig->GetTransform()->SetLocalPosition({100, 0, 0});
    Kestrin::Events::CountdownStart.Call();
    world.host.Step();
    EXPECT_GT(PoseX(world), 1) << "the countdown view is reached by a tween, not a jump";
    // 0.6 s is long enough for the fixture's pose tweens to end, and the same wait is used after
    // each animated change.
    world.host.AdvanceSeconds(0.6f);
    EXPECT_NEAR(PoseX(world), 1, 1e-4);

    Kestrin::Events::CountdownPreFinish.Call();
    world.host.AdvanceSeconds(0.6f);
    EXPECT_NEAR(PoseX(world), c.race, 1e-4);

    Script(world, c.outcomeScript);
    world.host.AdvanceSeconds(0.6f);
    EXPECT_NEAR(PoseX(world), c.outcome, 1e-4);
  }
}

TEST(MainCamera, TheLensFollowsThePoseAfterItsDelayFromTheRenderingCamerasFovAndDiesWithTheNextChange) {
  CameraWorld world;
  // With a delay of 0.25 s and a duration of 1 s, the check at 0.2 s falls inside the delay. The
  // one at 0.3 s falls just 0.05 s into the tween, where the lens is still close to its starting
  // value.
  world.camera->gameSettings.stateGame.delay = 0.25f;
  world.camera->gameSettings.stateGame.duration = 1;
  world.camera->gameSettings.fovLerp = 0;  // the widening stays out of the way
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  world.Play();
  // Without the brain copying the lens onto the rendering camera the two can differ; the lens tween starts
  // from the rendering camera (41), not from the lens.
  world.brain->SetEnabled(false);
  // 90 is far from the rendering camera's 41, so the value early in the tween shows which camera
  // it started from.
  world.lens->SetFieldOfView(90);
  Kestrin::Events::CountdownPreFinish.Call();
  world.host.AdvanceSeconds(0.2f);
  EXPECT_FLOAT_EQ(world.lens->GetFieldOfView(), 90) << "nothing before the delay";
  world.host.AdvanceSeconds(0.1f);
  EXPECT_LT(world.lens->GetFieldOfView(), 42.5f);
  EXPECT_GE(world.lens->GetFieldOfView(), 41);
  // A new change kills the running lens tween: the instant reset pose holds.
  GameEvents::AfterGenerationReset.Call();
  // Longer than the rest of the old tween, so if it had survived the reset it would have moved the
  // lens away from 41 by now.
  world.host.AdvanceSeconds(1.5f);
  EXPECT_FLOAT_EQ(world.lens->GetFieldOfView(), 41);
  EXPECT_EQ(PoseX(world), 1);
}

TEST(MainCamera, AnInstantPoseWithoutAFieldOfViewLeavesBothAlone) {
  CameraWorld world;
  // A field of view of 0 means that the pose leaves the lens as it is; the position is still
  // applied.
  world.camera->gameSettings.stateCountdown.fov = 0;
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  // Two different values, so a copy from one camera to the other would be noticed as well as a
  // write to both.
  world.lens->SetFieldOfView(52);
  world.renderCamera->SetFieldOfView(53);
  world.Play();
  EXPECT_EQ(PoseX(world), 1);
  EXPECT_FLOAT_EQ(world.lens->GetFieldOfView(), 52);
  EXPECT_FLOAT_EQ(world.renderCamera->GetFieldOfView(), 53);
}

// One physics step of the widening, with the lens before and after it.
struct FovCase {
  const char* what;
  float speed;
  float lensBefore;
  float fovLerp;
  float lensAfter;
};

// The target is baseFov plus the speed, limited to 0 to 1, times the 10 degrees up to runFov. The
// lens covers a share of fovLerp times the step, at most 1. At half speed the target is 65 and the
// share 2 * 0.02 = 0.04, so 60 becomes 60.2. With fovLerp 100 the share would be 2, is held at 1,
// and the lens lands on 65.
TEST(MainCamera, TheSpeedWidensTheLensEveryPhysicsStepOfAStartedRace) {
  // baseFov 60, runFov 70, a step of 0.02 s.
  const std::vector<FovCase> cases{
      {"half speed: target 65, factor 0.04", 0.5f, 60, 2, 60.2f},
      {"standing still approaches the base", 0, 62, 2, 61.92f},
      {"full input and beyond count as 1", 3, 60, 2, 60.4f},
      {"a negative speed counts as 0", -1, 60, 2, 60},
      {"a factor of 1 or more jumps to the target", 0.5f, 60, 100, 65},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraWorld world;
    auto& g = world.camera->gameSettings;
    g.baseFov = 60;
    g.runFov = 70;
    g.fovLerp = c.fovLerp;
    world.LobbyWithRig(LevelSpec("LevelDefault"));
    world.Play();
    // The widening belongs to a started race, so the row would prove nothing if Play had not
    // started one.
    ASSERT_TRUE(world.Game()->IsGameStarted());
    world.player->characterMovement->SetSpeed01(c.speed);
    // Set after Play, because the reset during Play writes the countdown pose's own field of view
    // to the lens.
    world.lens->SetFieldOfView(c.lensBefore);
    // The physics step and the frame are both 0.02 s, so the single Step below holds one physics
    // step and the share is applied once.
    eng::Time::setFixedDeltaTime(0.02f);
    world.host.Step(1, 0.02f);
    EXPECT_NEAR(world.lens->GetFieldOfView(), c.lensAfter, 1e-4);
  }
}

// The store events are raised once in the lobby and once in a level. The same event has to move
// the rig in the first case and leave it alone in the second.
TEST(MainCamera, TheLobbyViewJumpsOnEntryAndTheStoreAnimatesThereAndBackOnlyInTheLobby) {
  CameraWorld world;
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  EXPECT_EQ(world.rig->CurrentState(), world.rig->LobbyState());
  Zarvik::Global::GlobalEvents::GlobalSkinStoreShown.Call();
  world.host.AdvanceSeconds(0.6f);
  EXPECT_NEAR(PoseX(world), 12, 1e-4);
  Zarvik::Global::GlobalEvents::GlobalSkinStoreHidden.Call();
  world.host.AdvanceSeconds(0.6f);
  EXPECT_NEAR(PoseX(world), 11, 1e-4);

  world.Play();
  EXPECT_EQ(world.rig->CurrentState(), world.rig->GameState());
  Zarvik::Global::GlobalEvents::GlobalSkinStoreShown.Call();
  world.host.AdvanceSeconds(0.6f);
  EXPECT_EQ(PoseX(world), 1) << "store news in a level leave the rig";
  // A second game entry is no switch: no second subscription, no pose change.
  world.rig->GetTransform()->SetLocalPosition({50, 0, 0});
  GameEvents::EnterGameState.Call();
  EXPECT_EQ(PoseX(world), 50);
}

TEST(VirtualRigCamera, CutsFromTheFirstEntryAndUpdatesLateInTheLobbyAndOnThePhysicsStepInALevel) {
  CameraWorld world;
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  // LobbyWithRig has already gone through the first lobby entry. Putting the style back to
  // EaseInOut makes a second cut visible.
  world.brain->SetDefaultBlendStyle(eng::CameraBlendStyle::EaseInOut);
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_EQ(world.brain->GetDefaultBlend().style, eng::CameraBlendStyle::EaseInOut)
      << "the first entry made the cut; later entries switch nothing";
  Zarvik::Lobby::LobbyEvents::PostEnterLobbyStartState.Call();
  EXPECT_EQ(world.brain->GetUpdateClock(), eng::CameraUpdateClock::LateFrame);
  EXPECT_EQ(world.brain->GetBlendClock(), eng::CameraUpdateClock::LateFrame);
  // Play moves both clocks from the late frame to the physics step, so the camera updates at the
  // same rate as the speed widening.
  world.Play();
  EXPECT_EQ(world.brain->GetUpdateClock(), eng::CameraUpdateClock::PhysicsStep);
  EXPECT_EQ(world.brain->GetBlendClock(), eng::CameraUpdateClock::PhysicsStep);
}

TEST(VirtualRigCamera, TheFirstEntryMakesTheCut) {
  CameraWorld world;
  // The world is put together step by step here, because the blend style has to be changed after
  // the rig exists but before Start brings the first lobby entry.
  world.List(world.AddTemplate("Level", LevelSpec("LevelDefault")));
  world.BuildScene();
  world.BuildRig();
  world.brain->SetDefaultBlendStyle(eng::CameraBlendStyle::EaseInOut);
  world.Start();
  EXPECT_EQ(world.brain->GetDefaultBlend().style, eng::CameraBlendStyle::Cut);
}

TEST(MainCameraSettings, ContentCheckRefusesAZeroFovOnTheInstantPoses) {
  struct Case {
    const char* what;
    float countdownFov, playerViewFov;
    // The fields expected to be refused, in the order the check reports them; an empty list means
    // the settings pass.
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases{
      {"both set", 55, 50, {}},
      {"countdown without", 0, 50, {"gameSettings.stateCountdown.fov"}},
      {"player view without", 55, 0, {"lobbySettings.playerView.fov"}},
      {"both without", 0, 0, {"gameSettings.stateCountdown.fov", "lobbySettings.playerView.fov"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Zarvik::Global::MainCameraSettings settings;
    settings.gameSettings.stateCountdown.fov = c.countdownFov;
    settings.lobbySettings.playerView.fov = c.playerViewFov;
    settings.gameSettings.stateGame.fov = 0;  // an animated pose may keep the fov
    eng::ContentCheck check("resources/Settings/MainCameraSettings.json", nullptr);
    Zarvik::Global::MainCameraSettings::CheckContent(settings, check);
    std::vector<std::string> fields;
    for (const auto& e : check.Refusals()) {
      fields.push_back(e.Field());
      EXPECT_EQ(e.File(), "resources/Settings/MainCameraSettings.json");
    }
    // Comparing whole lists also catches an extra refusal, a repeated one or a changed order.
    EXPECT_EQ(fields, c.fields);
  }
}

// Reads the game's real content folder, so a broken settings file or camera rig fails here and not
// only when the game runs.
TEST(MainCameraSettings, TheShippedAssetAndRigLoadAndPass) {
  Zarvik::Testing::GameHost host;
  std::vector<eng::ContentError> errors;
  eng::Resources resources(std::string(GAME_SOURCE_DIR) + "/content", {.errors = &errors});
  // Each load error is reported as its own failure without ending the test, so one run lists them
  // all.
  for (const auto& e : errors) ADD_FAILURE() << e.File() << " " << e.Field() << ": " << e.Problem();
  const auto& settings = Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::Global::MainCameraSettings>();
  EXPECT_NE(settings.gameSettings.stateCountdown.fov, 0);
  EXPECT_NE(settings.gameSettings.hitByObstacleShake.duration, 0);
  const eng::Template* rig = resources.Load<eng::Template>("Camera/CameraRig");
  ASSERT_NE(rig, nullptr);
  eng::GameObject* root = eng::Instantiate(*rig);
  auto* mainCamera = root->GetTransform()->Find("MainCamera")->GetGameObject()->GetComponent<Zarvik::Global::MainCamera>();
  ASSERT_NE(mainCamera, nullptr);
  EXPECT_NE(mainCamera->cameraRef.Get(), nullptr);
  EXPECT_NE(mainCamera->virtualCamera.Get(), nullptr);
  // Instantiating the rig is enough to make its camera the one that the static accessor returns.
  EXPECT_EQ(Kestrin::StateMachineCamera::Camera(), mainCamera->cameraRef.Get());
}

// A ticked saveState works as a one-time request: validation copies the current placement into
// that pose and clears the tick, so a later validation does not overwrite it.
TEST(MainCameraSettings, TheEditorSnapshotTakesTheCameraAndRigPlacementOnlyForTickedPoses) {
  CameraWorld world;
  world.BuildRig();
  world.rig->GetTransform()->SetLocalPosition({3, 4, 5});
  // Set on the rendering camera and not on the lens, so the 33 found in the pose shows where the
  // snapshot reads its field of view.
  world.renderCamera->SetFieldOfView(33);
  auto& g = world.camera->gameSettings;
  g.stateLose.saveState = true;
  world.camera->lobbySettings.storeView.saveState = true;
  world.camera->OnEditorValidate();
  EXPECT_FALSE(g.stateLose.saveState);
  EXPECT_EQ(g.stateLose.localPosition, (eng::Vector3{3, 4, 5}));
  EXPECT_FLOAT_EQ(g.stateLose.fov, 33);
  EXPECT_EQ(world.camera->lobbySettings.storeView.localPosition, (eng::Vector3{3, 4, 5}));
  EXPECT_EQ(g.stateSucceed.localPosition, Pose(3).localPosition) << "an unticked pose stays";
}

}  // namespace
