// The fuel spawner: the balance between the fuel lying ahead of the rearmost racer and the fuel in the
// tanks, the zone timers, pick-ups, the nearest-fuel lookup the bots use, and the faults of a broken level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "tests/game/levels/fuel_world.h"

namespace {

using fuel_test::FuelWorld;
using Zarvik::Game::CharacterJetpackFuel;
using Zarvik::Game::GameEvents;
using Zarvik::Game::JetpackFuelSpawnController;

struct Held {
  float fuel;
  int zone;
};

TEST(FuelSpawner, TheBalanceFillsTheFreeCapacityFromTheRearmostZoneLessTheFuelInTanks) {
  struct Case {
    const char* name;
    float d;
    std::vector<int> points;    // per zone
    std::vector<Held> racers;   // fuel and zone, the player first
    int needed;                 // the count before anything is laid
    std::vector<int> lying;     // per zone once the level is built
  };
  const std::vector<Case> cases{
      {"3 pick-ups of 2 s for 10 s of points less 3 s held", 2, {3, 2}, {{1, 0}, {1, 0}, {1, 0}}, 3, {3, 0}},
      {"half a pick-up short floors to -1, not 0", 1, {2}, {{2.5f, 0}}, -1, {0}},
      {"more fuel held than the points hold", 1, {2, 2}, {{3, 0}, {3, 0}}, -2, {0, 0}},
      // Zone 0 is behind everyone: its points count for nothing and get nothing.
      {"the rearmost racer is in zone 1", 1, {3, 2, 2}, {{0, 1}, {0, 2}}, 4, {0, 2, 2}},
      // The player's zone fills first, then the zone furthest ahead, even ahead of every racer.
      {"the player's zone full sends the rest ahead", 1, {1, 2, 2}, {{1, 0}, {1, 0}}, 3, {1, 0, 2}},
      {"no racer at all", 1, {2, 1}, {}, 3, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FuelWorld world(c.d);
    float x = 100;
    for (const Held& r : c.racers) world.AddRacer({x += 5, 0, 0}, r.fuel, r.zone);
    JetpackFuelSpawnController* spawner = world.LevelOfCounts(c.points);
    EXPECT_EQ(spawner->GetNeededFuelsSpawnCountForPerfectBalance(), c.needed);
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(GameEvents::JetpackFuelSpawnedInController);
    world.Build();
    EXPECT_EQ(world.Lying(), c.lying);
    EXPECT_EQ(watch.Raises().size(), static_cast<std::size_t>(std::max(0, c.needed)));
    // Balanced now: nothing more is asked for until some tank changes.
    EXPECT_EQ(spawner->GetNeededFuelsSpawnCountForPerfectBalance(), std::min(0, c.needed));
  }
}

TEST(FuelSpawner, ARacerNearerThanOneToTheDrawnPointBlocksItAndTheAttemptIsNotMadeAgain) {
  struct Case {
    float distance;
    int lying;
  };
  for (const Case& c : {Case{0.99f, 0}, Case{1.0f, 1}}) {
    SCOPED_TRACE(c.distance);
    FuelWorld world;
    world.AddRacer({0, 0, 10 - c.distance});
    // Two pick-ups are asked for; the player's zone, whose one point the player stands by, comes first.
    world.Level({{{0, 0, 10}}, {{50, 0, 20}}});
    world.Build();
    // Blocked, both attempts go to the player's zone and neither goes elsewhere.
    EXPECT_EQ(world.Lying(), (std::vector<int>{c.lying, c.lying}));
  }
}

TEST(FuelSpawner, AZoneTimerRunsOnlyWhileTheZoneHasAFreePointAndRestartsAtEveryPickUpAdded) {
  FuelWorld world;
  world.Floor(0, 0, 400);
  racers_test::Racer& player = world.AddRacer({0, 0, 0}, 2);
  JetpackFuelSpawnController* spawner = world.Level({{{3, 0, 10}, {-3, 0, 10}}}, 100);
  world.Step();  // the level is built inside a frame: its timers' first step sees that frame's time
  world.Build();
  // The tanks hold what both points could: the balance lays nothing, the timer's first step lays one.
  JetpackFuelSpawnController::Zone& zone = spawner->GetZones()[0];
  EXPECT_EQ(world.Lying(), std::vector<int>{1});
  EXPECT_FLOAT_EQ(zone.GetLeftTimeForRespawn(), 100);
  world.host.AdvanceSeconds(99);
  EXPECT_EQ(world.Lying(), std::vector<int>{1});
  world.host.AdvanceSeconds(1.5f);
  EXPECT_EQ(world.Lying(), std::vector<int>{2});
  // Full: the timer stands still however long nothing is free.
  const float left = zone.GetLeftTimeForRespawn();
  world.host.AdvanceSeconds(300);
  EXPECT_FLOAT_EQ(zone.GetLeftTimeForRespawn(), left);
  // A pick-up frees a point and the timer runs again; emptying the tank lays one by the balance, which
  // restarts the timer too.
  CharacterJetpackFuel* taken = zone.GetSpawnedFuels().front().Get();
  taken->TryPickUp(*player.capsule);
  EXPECT_EQ(world.Lying(), std::vector<int>{1});
  world.host.AdvanceSeconds(50);
  EXPECT_EQ(world.Lying(), std::vector<int>{1});
  player.character->GetJetpack()->DecreaseAvailableActivatedDuration(3);
  EXPECT_EQ(world.Lying(), std::vector<int>{2});
  EXPECT_FLOAT_EQ(zone.GetLeftTimeForRespawn(), 100);
}

TEST(FuelSpawner, APickUpIsCountedInTheTankBeforeItsPointIsFreedSoTakingFuelLaysNone) {
  FuelWorld world;
  racers_test::Racer& player = world.AddRacer({0, 0, 0});
  world.AddRacer({5, 0, 0});
  JetpackFuelSpawnController* spawner = world.Level({{{3, 0, 10}, {-3, 0, 10}, {0, 0, 14}}});
  world.Build();
  ASSERT_EQ(world.Lying(), std::vector<int>{3});
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::JetpackFuelSpawnedInController).Watch(GameEvents::JetpackFuelRemovedInController);
  JetpackFuelSpawnController::Zone& zone = spawner->GetZones()[0];
  CharacterJetpackFuel* taken = zone.GetSpawnedFuels()[1].Get();
  taken->TryPickUp(*player.capsule);
  EXPECT_FLOAT_EQ(player.character->GetJetpack()->GetAvailableFuelDuration(), 1);
  EXPECT_EQ(world.Lying(), std::vector<int>{2});
  EXPECT_EQ(zone.GetAvailableSpawnPoints().size(), 1u);
  ASSERT_EQ(watch.Arguments(GameEvents::JetpackFuelRemovedInController).size(), 1u);
  EXPECT_EQ(std::get<0>(watch.Arguments(GameEvents::JetpackFuelRemovedInController)[0]), taken);
  EXPECT_TRUE(watch.Arguments(GameEvents::JetpackFuelSpawnedInController).empty());
  // The same news again (a pick-up the zone no longer holds) frees nothing twice.
  GameEvents::CharacterPickUpJetpackFuel.Call(player.character, taken);
  EXPECT_EQ(zone.GetAvailableSpawnPoints().size(), 1u);
  EXPECT_EQ(watch.Arguments(GameEvents::JetpackFuelRemovedInController).size(), 1u);
  // Burning half a pick-up lays nothing; burning the whole of it lays one on the freed point.
  player.character->GetJetpack()->DecreaseAvailableActivatedDuration(0.5f);
  EXPECT_EQ(world.Lying(), std::vector<int>{2});
  player.character->GetJetpack()->DecreaseAvailableActivatedDuration(0.5f);
  EXPECT_EQ(world.Lying(), std::vector<int>{3});
  EXPECT_EQ(watch.Arguments(GameEvents::JetpackFuelSpawnedInController).size(), 1u);
}

TEST(FuelSpawner, TheNthClosestFuelSortsStablyByDistanceAndClampsTheIndex) {
  FuelWorld world;
  world.AddRacer({100, 0, 0});
  // Two points 2 from the origin and one 5 away, in zone 1; zone 0 stays empty of fuel.
  JetpackFuelSpawnController* spawner = world.Level({{{60, 0, 60}}, {{0, 0, 2}, {0, 0, -2}, {0, 0, 5}}});
  world.Build();
  spawner->GetZones()[0].RemoveFuel(spawner->GetZones()[0].GetSpawnedFuels().front().Get());
  ASSERT_EQ(world.Lying(), (std::vector<int>{0, 3}));
  // Equal distances keep the order of laying, whichever of the two points was drawn first.
  std::vector<CharacterJetpackFuel*> near;
  CharacterJetpackFuel* far = nullptr;
  for (const auto& f : spawner->GetZones()[1].GetSpawnedFuels()) {
    if (f->GetTransform()->GetPosition().z == 5) {
      far = f.Get();
    } else {
      near.push_back(f.Get());
    }
  }
  ASSERT_EQ(near.size(), 2u);
  struct Case {
    int fuelIndex;
    CharacterJetpackFuel* expected;
  };
  for (const Case& c : {Case{-1, near[0]}, Case{0, near[0]}, Case{1, near[1]}, Case{2, far}, Case{5, far}}) {
    SCOPED_TRACE(c.fuelIndex);
    EXPECT_EQ(spawner->TryGetClosestFuelAtIndexInZone(1, {0, 0, 0}, c.fuelIndex), c.expected);
  }
  EXPECT_EQ(spawner->TryGetClosestFuelAtIndexInZone(0, {0, 0, 0}, 0), nullptr);
  // From the far end the far one is nearest.
  EXPECT_EQ(spawner->TryGetClosestFuelAtIndexInZone(1, {0, 0, 6}, 0), far);
}

TEST(FuelSpawner, TheSpawnerIsNoneOnceItsLevelIsDestroyedButNotWhenALaterLevelTookItsPlace) {
  FuelWorld world;
  world.AddRacer({100, 0, 0});
  JetpackFuelSpawnController* first = world.LevelOfCounts({1});
  eng::GameObject* firstLevel = world.level;
  world.Build();
  EXPECT_EQ(JetpackFuelSpawnController::GetInstance(), first);
  // The next level is built before the first one's deferred destruction, as a replay does.
  firstLevel->SetActive(false);
  JetpackFuelSpawnController* second = world.LevelOfCounts({1});
  world.Build();
  eng::Destroy(firstLevel);
  world.Step();
  EXPECT_EQ(JetpackFuelSpawnController::GetInstance(), second);
  eng::Destroy(world.level);
  world.Step();
  EXPECT_EQ(JetpackFuelSpawnController::GetInstance(), nullptr);
}

TEST(FuelSpawner, ALevelPutAwayTakesItsLyingFuelBackAndLaysNoMore) {
  FuelWorld world;
  racers_test::Racer& player = world.AddRacer({100, 0, 0}, 0);
  world.LevelOfCounts({2, 1});
  world.Build();
  std::vector<CharacterJetpackFuel*> lying;
  for (const auto& zone : world.spawner->GetZones())
    for (const auto& f : zone.GetSpawnedFuels()) lying.push_back(f.Get());
  ASSERT_EQ(lying.size(), 3u);
  world.level->SetActive(false);
  for (CharacterJetpackFuel* f : lying) EXPECT_FALSE(f->GetGameObject()->IsActiveSelf());
  // A tank changing before the level's destruction at the end of the frame lays nothing.
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::JetpackFuelSpawnedInController);
  player.character->AddFuelDurationToJetpack(1);
  player.character->GetJetpack()->DecreaseAvailableActivatedDuration(1);
  EXPECT_TRUE(watch.Raises().empty());
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "pool"), 0);
}

TEST(FuelSpawner, AZoneIndexBeyondTheListIsReadAsTheLastZoneWithOneErrorNamingTheLevel) {
  FuelWorld world;
  // Three checkpoints passed in a level of two zones.
  world.AddRacer({100, 0, 0}, 0, 3);
  JetpackFuelSpawnController* spawner = world.Level({{{0, 0, 10}}, {{0, 0, 20}, {2, 0, 20}}}, 100, "Trellon07");
  world.Build();
  EXPECT_EQ(world.Lying(), (std::vector<int>{0, 2}));
  EXPECT_EQ(spawner->GetLastZoneIndexWithCharacter(), 1);
  EXPECT_EQ(spawner->GetZoneIndexWithAvailableSpawnPoint(), 0);
  EXPECT_NE(spawner->TryGetClosestFuelAtIndexInZone(9, {0, 0, 20}, 0), nullptr);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "Trellon07"), 1);
}

TEST(FuelSpawner, FuelPerPickUpThatIsNotAPositiveNumberLaysNothingAndIsLoggedOnce) {
  for (const float d : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(d);
    FuelWorld world(d);
    racers_test::Racer& player = world.AddRacer({100, 0, 0}, 1);
    world.LevelOfCounts({3});
    world.Build();
    player.character->GetJetpack()->DecreaseAvailableActivatedDuration(1);
    EXPECT_EQ(world.spawner->GetNeededFuelsSpawnCountForPerfectBalance(), 0);
    EXPECT_EQ(world.Lying(), std::vector<int>{0});
    EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "jetpackDurationPerFuel"), 1);
  }
}

TEST(FuelSpawner, AskingForFuelWhenNoZoneHasAFreePointIsABrokenContract) {
  FuelWorld world;
  world.AddRacer({100, 0, 0});
  JetpackFuelSpawnController* spawner = world.LevelOfCounts({1, 1});
  world.Build();
  ASSERT_FALSE(spawner->IsAnyZonesWithAvailableSpawnPoints());
  try {
    spawner->GetZoneIndexWithAvailableSpawnPoint();
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "No zones with available spawn points.");
  }
}

TEST(FuelSpawner, EditorValidationNamesEveryZoneByNumberAndRespawnTime) {
  FuelWorld world;
  JetpackFuelSpawnController* spawner = world.LevelOfCounts({1, 1});
  spawner->GetZones()[1].SetRespawnTime(12.5f);
  spawner->OnEditorValidate();
  EXPECT_EQ(spawner->GetZones()[0].name, "zone_1, respawn time = 100");
  EXPECT_EQ(spawner->GetZones()[1].name, "zone_2, respawn time = 12.5");
}

}  // namespace
