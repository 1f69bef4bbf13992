// The player's racer through a whole default level, headless: the scripted joystick runs it onto the course,
// past a checkpoint, into a gap where the tiles have gone, back at the checkpoint, and once the gap has
// closed again through the finish onto the first place of the podium; the level is won and paid.
#include <gtest/gtest.h>

#include <tuple>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "framework/events/events.h"
#include "framework/input/input_manager.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/character/state_name.h"
#include "tests/game/flow/flow_world.h"
#include "tests/game/racers/course_pieces.h"

namespace {

using Zarvik::Game::GameEvents;

using course_pieces::kGround;

using course_pieces::MakeWhole;

using course_pieces::Ground;
using course_pieces::Volume;

template <class T>
T* Holder(const char* name, eng::Vector3 at, eng::Vector3 size, eng::Vector3 point) {
  T* holder = Volume<T>(name, at, size);
  eng::GameObject* p = eng::CreateGameObject(std::string(name) + "Point");
  p->GetTransform()->SetPosition(point);
  holder->respawnPoints.emplace_back(p->GetTransform());
  return holder;
}

TEST(PlayerCourse, TheJoystickRunsThePlayerThroughAGapBackAtItsCheckpointAndOntoTheFirstPlaceAndTheLevelIsWonAndPaid) {
  eng::Layers::SetName(kGround, "Ground");
  eng::Layers::SetName(9, "CharacterCapsule");
  flow_test::FlowWorld world;
  world.List(world.AddTemplate("Default", flow_test::LevelSpec("LevelDefault")));
  world.BuildScene();
  MakeWhole(*world.player);
  // The course: the start and a checkpoint, a gap where tiles have vanished, the rest up to the finish line
  // in front of the level's podium (z = 32), and under it all the zone that catches the fallen.
  Ground("Start", -4, 8);
  eng::GameObject* bridge = Ground("Vanished", 8, 18);
  bridge->SetActive(false);
  Ground("Rest", 18, 34);
  Holder<Zarvik::Game::CharacterCheckpointTrigger>("Checkpoint", {0, 1, 4}, {10, 4, 1}, {0, 0, 5});
  Holder<Zarvik::Game::CharacterRespawnTrigger>("Catch", {0, -8, 15}, {60, 2, 60}, {0, 0, -2});
  Volume<Zarvik::Game::CharacterFinishTrigger>("Finish", {0, 1, 28}, {10, 4, 1});

  world.Start();
  world.host.Step(1);
  world.Play();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::CharacterBeforeRespawn)
      .Watch(GameEvents::PlayerRespawned)
      .Watch(GameEvents::PlayerFinishRotateAround)
      .Watch(GameEvents::GameSucceed)
      .Watch(GameEvents::GameLosed);
  Kestrin::Events::CountdownPreFinish.Call();
  Kestrin::InputManager::SetHorizontal(0);
  Kestrin::InputManager::SetVertical(1);
  Kestrin::InputManager::SetIsPointerDown(true);
  auto* respawn = world.player->GetCharacterRespawn();
  world.host.StepUntil([&] { return respawn->GetRespawnCount() == 1; }, 64 * 10, "the fall and the respawn");
  EXPECT_LT(world.player->GetTransform()->GetPosition().z, 6) << "back at the checkpoint's point";
  EXPECT_EQ(respawn->GetRespawnZoneIndex(), 1);
  // The colour call brings the tiles back.
  bridge->SetActive(true);
  world.host.StepUntil([&] { return world.Game()->IsGameSucceed() || world.Game()->IsGameLosed(); }, 64 * 20,
                       "the finish");
  Kestrin::InputManager::SetIsPointerDown(false);
  Kestrin::InputManager::SetVertical(0);
  world.host.Step(64);
  std::vector<std::string> names;
  for (const std::string& raise : watch.Raises()) names.push_back(raise.substr(0, raise.find('(')));
  EXPECT_EQ(names, (std::vector<std::string>{"CharacterBeforeRespawn", "PlayerRespawned", "PlayerFinishRotateAround",
                                             "GameSucceed"}));
  // The respawn tells of the player's racer and of the one checkpoint it had reached.
  const auto before = watch.Arguments(GameEvents::CharacterBeforeRespawn);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(std::get<0>(before[0]), world.player);
  EXPECT_EQ(std::get<1>(before[0]), 1);
  ASSERT_TRUE(world.Podium()->HasPlayerOnPedestal());
  EXPECT_EQ(world.Podium()->GetPlayerPlaceIndex(), 0);
  const eng::Vector3 first = world.Podium()->pedestalPoints123.points[0].Get()->GetPosition();
  EXPECT_LT(eng::Vector3::Distance(world.player->GetTransform()->GetPosition(), first), 1e-3f);
  EXPECT_EQ(world.Stored("coins"), 100);
  EXPECT_EQ(world.Stored("bricks"), 3);
}

}  // namespace
