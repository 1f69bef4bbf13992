// The racers as the flow sees them: the finish podium's places and arrival order, the bots that race, and
// the parts of a racer that the screens and cameras read.
#include "game/racers/finish_pedestal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::Character;
using Zarvik::Game::GameEvents;

// Plays the racers inside the flow's test world, where a level, a podium, a player and bots
// already stand together. The podium tests send racers to it in a given order and read back who
// got a place, where they stand and whether the limit was announced. The others check which bots
// count as racing and what a plain racer answers to its readers. Game events are raised by hand
// for the resets, so the tests see the effect of a single event.
struct PodiumCase {
  const char* what;
  LevelSpec level;
  std::vector<int> arrivals;  // -1 the player, else a bot's index; each tries to take a place
  std::vector<bool> taken;
  bool playerOn;
  int playerPlace;
  bool free;
  std::size_t limitReached;  // raises of FinishPedestalLimitReached
};

// Runs each arrival list against a fresh world, so no place taken in one case is left over in the
// next. The limit is announced once, when the last free place goes: with three places and arrivals
// 0, 1, 2, -1 the third raises it, and the refused fourth does not raise it again.
TEST(FinishPedestal, PlacesAreTakenInArrivalOrderUpToThePlacesOfTheMode) {
  const std::vector<PodiumCase> cases{
      {"three places, the player second", LevelSpec(), {0, -1}, {true, true}, true, 1, true, 0},
      {"three places filled, the player too late", LevelSpec(), {0, 1, 2, -1}, {true, true, true, false}, false, 0, false, 1},
      {"the player first of three", LevelSpec(), {-1, 0, 1}, {true, true, true}, true, 0, false, 1},
      {"a racer takes one place only", LevelSpec(), {0, 0}, {true, false}, false, 0, true, 0},
      {"the fuel race's one place", LevelSpec("LevelTrellon").Trellon(1), {-1, 0}, {true, false}, true, 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlowWorld world;
    world.LobbyWith("Race", c.level);
    world.Play();
    Kestrin::Testing::EventWatcher watch;
    // Watching starts after the race has begun, so only the arrivals below are counted.
    watch.Watch(GameEvents::FinishPedestalLimitReached);
    auto* podium = world.Podium();
    ASSERT_NE(podium, nullptr);
    std::vector<bool> taken;
    for (const int who : c.arrivals)
      taken.push_back(podium->TryTakePlace(who < 0 ? world.player : world.bots[static_cast<std::size_t>(who)]));
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(podium->HasPlayerOnPedestal(), c.playerOn);
    // The place reads 0 both for the player in first place and for a player without one, so it
    // means something only together with the check above.
    EXPECT_EQ(podium->GetPlayerPlaceIndex(), c.playerPlace);
    EXPECT_EQ(podium->HasAvailablePlaces(), c.free);
    EXPECT_EQ(watch.Count(GameEvents::FinishPedestalLimitReached), c.limitReached);
  }
}

// The bot goes first, so the player has to stand on the second point, and the list keeps the order
// of arrival.
TEST(FinishPedestal, ARacerStandsOnItsPlacesPointAndTheResetEmptiesThePodium) {
  FlowWorld world;
  world.LobbyWith("Race");
  world.Play();
  auto* podium = world.Podium();
  podium->TryTakePlace(world.bots[0]);
  podium->TryTakePlace(world.player);
  EXPECT_EQ(podium->GetCharacters(), (std::vector<Character*>{world.bots[0], world.player}));
  // The level template puts the podium at z 32 and its second place 1 left, 0.5 up.
  const eng::Vector3 at = world.player->GetTransform()->GetPosition();
  EXPECT_FLOAT_EQ(at.x, -1);
  EXPECT_FLOAT_EQ(at.y, 0.5f);
  EXPECT_FLOAT_EQ(at.z, 32);
  // The reset forgets the racers on the podium, and all its places can be taken again.
  GameEvents::AfterGenerationReset.Call();
  EXPECT_TRUE(podium->GetCharacters().empty());
  EXPECT_TRUE(podium->HasAvailablePlaces());
}

// The list is worked out from the objects as they are at the call: switching off the middle of
// three bots drops it at once, and the others keep their order.
TEST(BotsManagers, OnlyTheBotsWhoseObjectsAreActiveRace) {
  FlowWorld world;
  world.BuildScene(3);
  EXPECT_EQ(world.botsManagers->GetActiveBots(), world.bots);
  world.bots[1]->GetGameObject()->SetActive(false);
  EXPECT_EQ(world.botsManagers->GetActiveBots(), (std::vector<Character*>{world.bots[0], world.bots[2]}));
}

// Reads a racer that has not raced: not fallen out, in respawn zone 0 and at zero speed. Only the
// fall-out answer is then changed, by putting the racer in that state.
TEST(Character, ARacerAnswersWhatTheScreensAndCamerasRead) {
  FlowWorld world;
  world.BuildScene();
  Character* player = world.player;
  EXPECT_FALSE(player->IsFallOut());
  player->ChangeState(&player->stateFallOut);
  EXPECT_TRUE(player->IsFallOut());
  EXPECT_EQ(player->GetPivotForTrackingIndicator(), player->GetTransform());
  EXPECT_EQ(player->GetCharacterRespawn()->GetRespawnZoneIndex(), 0);
  EXPECT_EQ(player->characterMovement.Get()->GetSpeed01(), 0);
  auto* turn = player->characterTurnController.Get();
  // Turned to the side first, so that facing +z afterwards can come only from the reset event and
  // not from the starting value.
  turn->turnDirection = eng::Vector3{1, 0, 0};
  GameEvents::AfterGenerationPreReset.Call();
  EXPECT_FLOAT_EQ(turn->turnDirection.z, 1);
  EXPECT_FLOAT_EQ(turn->turnDirection.x, 0);
}

}  // namespace
