// The first fuel race played through the game flow: its spawner fills its zones when the level is built,
// tells the bots of every pick-up laid and freed, and leaves no fuel behind a replay or the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "framework/testing/event_watcher.h"
#include "game/game_types.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/racers/character_jetpack_fuel.h"
#include "tests/game/flow/flow_world.h"
#include "tests/game/levels/fuel_world.h"

namespace {

using Zarvik::Game::CharacterJetpackFuel;
using Zarvik::Game::GameEvents;
using Zarvik::Game::JetpackFuelSpawnController;

const std::string kContent = std::string(GAME_SOURCE_DIR) + "/content";

struct Registered {
  Registered() {
    eng::RegisterPhysicsTypes();
    Zarvik::RegisterGameTypes();
  }
};

struct FuelRaceWorld {
  Registered registered;
  eng::Resources content{kContent};
  flow_test::FlowWorld world;

  FuelRaceWorld() {
    const std::string tile = kContent + "/resources/Levels/Parts/TileRect.tpl.json";
    world.resources.AddForTests("Levels/Parts/TileRect",
                                eng::Template::FromJson(eng::ParseJson(eng::ReadTextFile(tile, "TileRect"), tile), tile));
    auto& fuel = world.settings->gameTrellonSettings;
    fuel.maxJetpackDuration = 3;
    fuel.jetpackDurationPerFuel = 1;
    // The pick-up's collider and behaviour without its look, whose materials are the content index's.
    fuel.jetpackFuelTemplate = world.resources.AddForTests(
        "Levels/Parts/Fuel", eng::Template::FromJson(eng::ParseJson(fuel_test::kFuelTemplate, "Fuel"), "Fuel.tpl.json"));
    world.List(content.Load<eng::Template>("Levels/Trellon01"));
    world.BuildScene();
    world.Start();
  }

  /// Every pick-up lying in the world, whoever laid it.
  std::set<CharacterJetpackFuel*> Active() {
    std::set<CharacterJetpackFuel*> out;
    for (auto* f : world.host.GetEngine().FindObjectsOfType<CharacterJetpackFuel>()) out.insert(f);
    return out;
  }
  static std::set<CharacterJetpackFuel*> Lying(const JetpackFuelSpawnController& spawner) {
    std::set<CharacterJetpackFuel*> out;
    for (const auto& zone : spawner.GetZones())
      for (const auto& f : zone.GetSpawnedFuels()) out.insert(f.Get());
    return out;
  }
};

TEST(FuelRaceLevel, TheFirstFuelRaceFillsItsZonesAndTellsOfEveryPickUpLaidAndFreed) {
  FuelRaceWorld w;
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::JetpackFuelSpawnedInController).Watch(GameEvents::JetpackFuelRemovedInController);
  w.world.Play();
  w.world.fade.Cover();
  JetpackFuelSpawnController* spawner = JetpackFuelSpawnController::GetInstance();
  ASSERT_NE(spawner, nullptr);
  ASSERT_EQ(spawner->GetZones().size(), 3u);
  // No tank holds fuel yet: every point of every zone holds a pick-up.
  for (const auto& zone : spawner->GetZones()) EXPECT_FALSE(zone.HasAvailableSpawnPoints()) << zone.GetZoneIndex();
  std::set<CharacterJetpackFuel*> told;
  for (const auto& [fuel] : watch.Arguments(GameEvents::JetpackFuelSpawnedInController)) told.insert(fuel);
  EXPECT_EQ(told, FuelRaceWorld::Lying(*spawner));
  EXPECT_EQ(w.Active(), told);
  // A bot takes one in zone 1: the zone frees its point and says which pick-up went.
  CharacterJetpackFuel* taken = spawner->TryGetClosestFuelAtIndexInZone(1, {0, 0, 16}, 0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->ZoneIndex, 1);
  GameEvents::CharacterPickUpJetpackFuel.Call(w.world.bots[0], taken);
  const auto removed = watch.Arguments(GameEvents::JetpackFuelRemovedInController);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(std::get<0>(removed[0]), taken);
  EXPECT_TRUE(spawner->GetZones()[1].HasAvailableSpawnPoints());
}

TEST(FuelRaceLevel, AReplayAndTheLobbyLeaveNoFuelOfTheLevelBefore) {
  FuelRaceWorld w;
  w.world.Play();
  w.world.fade.Cover();
  JetpackFuelSpawnController* first = JetpackFuelSpawnController::GetInstance();
  ASSERT_NE(first, nullptr);
  w.world.Game()->ReplayGameMode();
  w.world.fade.Cover();
  JetpackFuelSpawnController* second = JetpackFuelSpawnController::GetInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // What lies is the new level's, in the same frame and after the old level's destruction.
  EXPECT_EQ(w.Active(), FuelRaceWorld::Lying(*second));
  w.world.host.Step();
  EXPECT_EQ(JetpackFuelSpawnController::GetInstance(), second);
  EXPECT_EQ(w.Active(), FuelRaceWorld::Lying(*second));
  w.world.manager->EnterStartLobbyState();
  w.world.fade.Cover();
  w.world.host.Step();
  EXPECT_TRUE(w.Active().empty());
  EXPECT_EQ(JetpackFuelSpawnController::GetInstance(), nullptr);
  EXPECT_EQ(w.world.host.Logs().Count(eng::LogType::Error, "pool"), 0);
}

}  // namespace
