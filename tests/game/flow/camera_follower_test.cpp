// The camera follower: per-axis smoothing on the player, the turn toward the track, the glide to the finish
// or the stop by mode family, and the lobby's pursuit of the character or the scroll pivot.
#include "game/flow/camera/camera_follower.h"
#include "game/flow/camera/rotation_resetor_to_camera_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/levels/i_level.h"
#include "tests/game/flow/camera_world.h"

namespace {

using camera_test::CameraWorld;
using eng::Vector3;
using flow_test::LevelSpec;
using Zarvik::Global::CameraFollower;
using Zarvik::Lobby::LobbyWorldMapEvents;

// Compares each axis by itself, so the tolerance bounds each difference and not the distance.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct SmoothCase {
  const char* what;
  // A rate times the step gives the share of the gap closed on that axis: 5 x 0.02 is 0.1, so 2
  // becomes 1.8. A rate of 0 leaves its axis alone, and 100 x 0.02 is 2, which is held to 1 so the
  // camera does not overshoot.
  Vector3 rates;
  // How far the player is moved away from the follower before the single step.
  Vector3 gap;
  Vector3 gapAfter;  // after one step of 0.02 s
};

TEST(CameraFollower, FollowsThePlayerEachAxisAtItsOwnRateOnceTheRaceHasStarted) {
  const std::vector<SmoothCase> cases{
      {"rates of 5 close a tenth: 2 becomes 1.8", {5, 5, 5}, {2, 0, 0}, {1.8f, 0, 0}},
      {"only z moves with (0, 0, 10)", {0, 0, 10}, {1, 1, 1}, {1, 1, 0.8f}},
      {"a factor of 1 or more snaps that axis", {100, 5, 5}, {2, 2, 0}, {0, 1.8f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraWorld world;
    world.camera->gameSettings.positionLerp = c.rates;
    world.LobbyWithRig(LevelSpec("LevelDefault"));
    world.Play();
    ASSERT_TRUE(world.Game()->IsGameStarted());
    const Vector3 player = world.player->GetTransform()->GetPosition();
    // The follower must stand on the player first, or the move below would not produce exactly the
    // row's gap.
    ExpectNear(world.follower->GetTransform()->GetPosition(), player);
    world.player->GetTransform()->SetPosition(player + c.gap);
    // The fixed step and the frame are both 0.02 seconds, so the expected share is the same
    // whichever of the two the follower uses.
    eng::Time::setFixedDeltaTime(0.02f);
    world.host.Step(1, 0.02f);
    ExpectNear(player + c.gap - world.follower->GetTransform()->GetPosition(), c.gapAfter);
  }
}

TEST(CameraFollower, TurnsTowardTheTrackPlusItsYawAndKeepsItsTurnOnAZeroDirection) {
  CameraWorld world;
  // A rate this high finishes the turn in one step, so the heading can be compared directly.
  world.camera->gameSettings.rotationLerp = 1000;
  world.camera->gameSettings.additionalGameRotation = 90;
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  world.Play();
  world.host.Step();
  // The yaw of 90 degrees is added to the track's direction, so on a track that runs forward the
  // camera looks right.
  ExpectNear(world.follower->GetTransform()->GetRotation() * Vector3::Forward(), Vector3::Right(), 1e-3f);
  // A zero vector has no heading. The follower has to skip the turn and keep looking right, not
  // swing back to a default rotation.
  world.player->characterTurnController->turnDirection = Vector3{};
  world.host.Step();
  ExpectNear(world.follower->GetTransform()->GetRotation() * Vector3::Forward(), Vector3::Right(), 1e-3f);
}

struct OutcomeCase {
  const char* what;
  LevelSpec level;
  // Each letter is one piece of news: P the player finishes, p the player falls out, b one bot
  // falls out. "bbb" therefore stands for three bots out.
  std::string win;  // racer news that decide the race
  // The state name the follower is expected to show in debugInfo once the race is decided.
  const char* state;
  // True where the camera must get closer to the finish, false where it must hold its place.
  bool moves;
};

TEST(CameraFollower, ADecidedRaceGlidesToTheFinishInTheDefaultFamilyAndStopsInTheArenaFamily) {
  const std::vector<OutcomeCase> cases{
      {"Default", LevelSpec("LevelDefault"), "P", "CameraFollowerStateGameDefaultFollowFinish", true},
      {"Trellon", LevelSpec("LevelTrellon").Trellon(1), "P", "CameraFollowerStateGameDefaultFollowFinish", true},
      {"Arena", LevelSpec("LevelArena").NoPodium(), "bbb", "CameraFollowerStateGameFallioStop", false},
      {"Fallio", LevelSpec("LevelFallio").NoPodium(), "p", "CameraFollowerStateGameFallioStop", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraWorld world;
    world.LobbyWithRig(c.level);
    world.Play();
    // The news is sent in order, one letter at a time, after the race has begun.
    for (const char step : c.win) {
      if (step == 'P') world.Finish(world.player);
      if (step == 'p') Zarvik::Game::GameEvents::PlayerFallOut.Call();
      if (step == 'b') Zarvik::Game::GameEvents::BotFallOut.Call();
    }
    // The player runs off; only the follow-player states would chase it.
    const Vector3 before = world.follower->GetTransform()->GetPosition();
    world.player->GetTransform()->SetPosition(before + Vector3{0, 0, -50});
    world.host.Step(4);
    EXPECT_EQ(world.follower->debugInfo, c.state);
    const Vector3 after = world.follower->GetTransform()->GetPosition();
    const Vector3 finish = world.generation->TryGetSpawnedLevel()->GetLevelFinishPosition();
    if (c.moves) {
      // Four steps need not reach the finish, so it is enough that the camera is closer than
      // before. The player was moved the other way along z, so chasing it would not pass for this
      // glide.
      EXPECT_LT(Vector3::Distance(after, finish), Vector3::Distance(before, finish));
    } else {
      ExpectNear(after, before);
    }
  }
}

// The world map as the lobby state reads it.
class FakeMap : public Zarvik::Global::ICameraFollowerLobbyWorld {
 public:
  // The three points lie apart along z, so the camera's position tells which one it went to.
  Vector3 character{0, 0, 0}, pivot{0, 0, 10}, tile{0, 0, 4};
  // followSpeed works as a rate, closing a share of the gap, while followPlayerSpeed is a distance
  // per second. At dt 0.1 they give half the gap and 1 metre.
  float trigger = 4, followSpeed = 5, followPlayerSpeed = 10;
  Vector3 GetCharacterPosition() const override { return character; }
  Vector3 GetPivotPosition() const override { return pivot; }
  Vector3 GetActiveLevelTilePosition() const override { return tile; }
  float GetScrollDistanceTrigger() const override { return trigger; }
  float GetCameraFollowSpeed() const override { return followSpeed; }
  float GetCameraFollowPlayerSpeed() const override { return followPlayerSpeed; }
};

// StepLobby is called directly with positions and a distance, so the choice of target and the two
// kinds of movement are tested without a running world.
TEST(CameraFollower, TheLobbyStepFollowsThePivotFromTheTriggerOnAndOtherwiseTheCharacterAtACappedSpeed) {
  FakeMap map;
  struct Case {
    const char* what;
    Vector3 from;
    float distance;
    Vector3 to;
    bool character;
  };
  // dt 0.1: the pivot glide closes half the gap; the character move is at most 1 m.
  const std::vector<Case> cases{
      {"at the trigger the pivot is followed", {0, 0, 0}, 4, {0, 0, 5}, false},
      {"below it the character, capped", {0, 0, 3}, 3.99f, {0, 0, 2}, true},
      {"nearer than the cap lands on the character", {0, 0, 0.5f}, 0, {0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto step = CameraFollower::StepLobby(c.from, map.character, map.pivot, c.distance, map, 0.1f);
    ExpectNear(step.position, c.to);
    EXPECT_EQ(step.followsCharacter, c.character);
  }
}

TEST(CameraFollower, InTheLobbyBreaksScrollingEveryFrameBelowTheTriggerAndReportsOnlyRealMoves) {
  FakeMap map;
  map.followPlayerSpeed = 0.32f;  // 0.005 m a frame of 1/64 s
  CameraWorld world;
  // The map is set before the lobby is entered. It is also declared before the world, so it
  // outlives the follower that reads it.
  CameraFollower::SetLobbyWorld(&map);
  world.LobbyWithRig(LevelSpec("LevelDefault"));
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(LobbyWorldMapEvents::ForceBreakScrolling).Watch(LobbyWorldMapEvents::CameraMove);
  // One metre away at 0.005 a frame, so three frames cover 0.015 and the camera is still on its
  // way, though too slowly for a move to be reported.
  map.character = {0, 0, 1};
  world.host.Step(3);
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::ForceBreakScrolling), 3u);
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::CameraMove), 0u) << "0.005 a frame is no move";
  // At 10 metres a second a frame of 1/64 second covers about 0.16, which counts as a move. The
  // distance is still below the trigger, so scrolling is broken a fourth time.
  map.followPlayerSpeed = 10;
  world.host.Step();
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::CameraMove), 1u);

  // A distance of 4 equals the trigger, and that is enough to switch to the pivot; the count of
  // breaks stays at 4 from here on.
  LobbyWorldMapEvents::MapScrollDistanceChange.Call(4);
  world.host.Step();
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::ForceBreakScrolling), 4u) << "none while the pivot is followed";
  LobbyWorldMapEvents::FocusOnActualTileInstant.Call();
  // No step in between: the focus event itself puts the camera on the tile.
  ExpectNear(world.follower->GetTransform()->GetPosition(), map.tile);

  // A level and back: the last distance still holds, so the pivot is followed straight away.
  world.Play();
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  EXPECT_FLOAT_EQ(world.follower->LobbyState()->CurrentScrollDistance(), 4);
  // Coming back places the camera on the character at once, although the kept distance makes the
  // pivot its target from the next step.
  ExpectNear(world.follower->GetTransform()->GetPosition(), map.character);
  world.host.Step();
  EXPECT_EQ(watch.Count(LobbyWorldMapEvents::ForceBreakScrolling), 4u);
  // The character is at z 1 and the pivot at 10, so a growing z shows that the camera follows the
  // pivot.
  EXPECT_GT(world.follower->GetTransform()->GetPosition().z, map.character.z);
}

}  // namespace

namespace {

TEST(RotationResetorToCameraView, TurnsItsObjectAsTheFollowerIsTurnedEveryFrame) {
  camera_test::CameraWorld world;
  world.BuildRig();
  eng::GameObject* board = world.host.GetEngine().CreateGameObject("Board");
  board->AddComponent<Zarvik::Global::RotationResetorToCameraView>();
  // Two different yaws, each followed by one step: the first alone could also be met by an object
  // that copies the rotation once and then keeps it.
  world.follower->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 40, 0));
  world.host.Step();
  EXPECT_NEAR(board->GetTransform()->GetEulerAngles().y, 40, 1e-3);
  world.follower->GetTransform()->SetRotation(eng::Quaternion::Euler(0, 70, 0));
  world.host.Step();
  EXPECT_NEAR(board->GetTransform()->GetEulerAngles().y, 70, 1e-3);
}

}  // namespace
