// The player's racer in a whole arena level, headless: the scripted joystick runs it off the floor, it
// jumps, falls into the level's fall-out volume and the level is lost, in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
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

using course_pieces::MakeWhole;

TEST(PlayerRace, TheJoystickRunsThePlayerOffTheArenaIntoItsFallOutVolumeAndTheLevelIsLost) {
  eng::Layers::SetName(8, "Ground");
  eng::Layers::SetName(9, "CharacterCapsule");
  flow_test::FlowWorld world;
  world.List(world.AddTemplate("Arena", flow_test::LevelSpec("LevelArena")));
  world.BuildScene();
  MakeWhole(*world.player);
  // The arena: a floor 6 m across around the start, and below it the volume that takes fallen racers.
  eng::GameObject* floor = eng::CreateGameObject("Floor");
  floor->SetLayer(8);
  floor->GetTransform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<eng::BoxCollider>()->SetSize({6, 1, 6});
  eng::GameObject* pit = eng::CreateGameObject("FallOut");
  pit->GetTransform()->SetPosition({0, -6, 0});
  auto* volume = pit->AddComponent<eng::BoxCollider>();
  volume->SetSize({40, 2, 40});
  volume->SetTrigger(true);
  pit->AddComponent<Zarvik::Game::CharacterFallOutTrigger>();

  world.Start();
  world.host.Step(1);
  world.Play();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::PlayerJumped).Watch(GameEvents::PlayerFallOut).Watch(GameEvents::GameLosed);
  Kestrin::Events::CountdownPreFinish.Call();
  Kestrin::InputManager::SetHorizontal(0);
  Kestrin::InputManager::SetVertical(1);
  Kestrin::InputManager::SetIsPointerDown(true);
  world.host.StepUntil([&] { return world.player->IsFallOut() || world.Game()->IsGameLosed(); }, 64 * 8, "the fall");
  world.host.Step(2);
  Kestrin::InputManager::SetIsPointerDown(false);
  Kestrin::InputManager::SetVertical(0);
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"PlayerJumped", "PlayerFallOut", "GameLosed"}));
  EXPECT_EQ(Zarvik::Game::StateName(*world.playerManager->GetCurrentState()), "PlayerManagerStateGameArenaPlayerFallOff");
  EXPECT_EQ(Zarvik::Game::StateName(*world.player->GetCurrentState()), "CharacterStateStop");
  EXPECT_GT(world.player->GetTransform()->GetPosition().z, 3) << "it ran forward off the edge";
}

}  // namespace
