// The first fuel race played whole on the shipped content: three bots and a player held still on the
// scripted joystick. A bot takes fuel, flies over a gap and reaches the first checkpoint; the first finisher
// takes the only place and the podium is full at once; every pick-up the spawner tells of was laid or taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "framework/input/input_manager.h"
#include "game/flow/game_events.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/racers/character.h"
#include "game/racers/character/character_respawn.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "game/racers/player_manager.h"
#include "tests/apps/game_run.h"

namespace {

using road_test::GameRun;
using Zarvik::Game::Character;
using Zarvik::Game::CharacterJetpackFuel;
using Zarvik::Game::GameEvents;
using Zarvik::Game::JetpackFuelSpawnController;

constexpr int kFirstFuelRace = 8;  // Levels/Trellon01 in the level list

eng::MemoryKeyValueStore AtTheFirstFuelRace() {
  eng::MemoryKeyValueStore store;
  store.SetInt("level", kFirstFuelRace);
  store.SetInt("tut.show.finish", 1);  // no fly-over: the race starts at once

  return store;
}

TEST(FuelRaceRun, ABotFliesToTheFirstCheckpointAndTheFirstFinisherTakesTheOnlyPlace) {
  const eng::MemoryKeyValueStore saved = AtTheFirstFuelRace();
  GameRun run(&saved);
  Kestrin::Testing::EventWatcher fuel;
  fuel.Watch(GameEvents::JetpackFuelSpawnedInController)
      .Watch(GameEvents::JetpackFuelRemovedInController)
      .Watch(GameEvents::CharacterPickUpJetpackFuel)
      .Watch(GameEvents::FinishPedestalLimitReached);
  // Every pick-up lying when a handler runs: the level fills its zones before the racers start.
  std::set<CharacterJetpackFuel*> laid;
  run.PlayToTheStart();
  ASSERT_NE(JetpackFuelSpawnController::GetInstance(), nullptr) << "the first fuel race is the level played";
  for (const auto& zone : JetpackFuelSpawnController::GetInstance()->GetZones())
    for (const auto& f : zone.GetSpawnedFuels()) laid.insert(f.Get());
  EXPECT_FALSE(laid.empty());

  Character* player = Zarvik::Game::PlayerManager::GetInstance()->character.Get();
  std::vector<Character*> bots;
  for (Character* c : run.host.GetEngine().FindObjectsOfType<Character>())
    if (c != player && c->GetGameObject()->IsActiveInHierarchy()) bots.push_back(c);
  ASSERT_EQ(bots.size(), 3u);
  std::vector<int> reached(bots.size(), 0);
  // Flights started before the checkpoint: the fuel that took the bot over the first gap.
  std::vector<int> flights(bots.size(), 0), flightsBefore(bots.size(), 0);
  for (std::size_t i = 0; i < bots.size(); ++i) {
    bots[i]->GetCharacterRespawn()->onReachedCheckpoint.Add(std::function<void()>([&, i] {
      if (++reached[i] == 1) flightsBefore[i] = flights[i];
    }));
    bots[i]->GetJetpack()->onStartUse.Add(std::function<void()>([&flights, i] { ++flights[i]; }));
  }

  Kestrin::InputManager::SetHorizontal(0);
  Kestrin::InputManager::SetVertical(0);
  bool full = false;
  int finishers = 0;
  Kestrin::Testing::EventWatcher end;
  end.Watch(GameEvents::FinishPedestalLimitReached);
  run.host.StepUntil(
      [&] {
        finishers = 0;
        for (Character* c : bots) finishers += c->IsFinished() ? 1 : 0;
        finishers += player->IsFinished() ? 1 : 0;
        full = end.Count(GameEvents::FinishPedestalLimitReached) > 0;
        return full;
      },
      64 * 120, "the podium's only place taken");
  Kestrin::InputManager::SetIsPointerDown(false);
  Kestrin::InputManager::SetVertical(0);

  EXPECT_EQ(finishers, 1) << "the podium was full on the first finish";
  EXPECT_EQ(fuel.Count(GameEvents::FinishPedestalLimitReached), 1u);
  bool aBotFlewToTheCheckpoint = false;
  for (std::size_t i = 0; i < bots.size(); ++i) aBotFlewToTheCheckpoint = aBotFlewToTheCheckpoint || flightsBefore[i] > 0;
  EXPECT_TRUE(aBotFlewToTheCheckpoint) << "checkpoints " << ::testing::PrintToString(reached) << ", flights "
                                       << ::testing::PrintToString(flights);

  // Every pick-up told of was laid, and every one told gone was laid before it and taken or cleared.
  std::set<CharacterJetpackFuel*> taken;
  bool aBotTookFuel = false;
  for (const auto& [racer, f] : fuel.Arguments(GameEvents::CharacterPickUpJetpackFuel)) {
    taken.insert(f);
    aBotTookFuel = aBotTookFuel || std::find(bots.begin(), bots.end(), racer) != bots.end();
  }
  EXPECT_TRUE(aBotTookFuel);
  std::multiset<CharacterJetpackFuel*> spawned;
  for (const auto& [f] : fuel.Arguments(GameEvents::JetpackFuelSpawnedInController)) spawned.insert(f);
  for (CharacterJetpackFuel* f : laid) EXPECT_GE(spawned.count(f), 1u) << "a pick-up lying at the start was told of";
  std::size_t removedTaken = 0;
  for (const auto& [f] : fuel.Arguments(GameEvents::JetpackFuelRemovedInController)) {
    EXPECT_GT(spawned.count(f), 0u) << "a pick-up told gone was told laid";
    removedTaken += taken.count(f) > 0 ? 1 : 0;
  }
  EXPECT_EQ(removedTaken, fuel.Arguments(GameEvents::JetpackFuelRemovedInController).size())
      << "every pick-up told gone was taken by a racer";
  EXPECT_EQ(run.host.Logs().Count(eng::LogType::Error), 0);
}

}  // namespace
