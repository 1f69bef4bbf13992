// What a won level pays: coins by podium place plus pushes, bricks by place, and the podium that is read.
#include "game/flow/level_reward_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_events.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;

class RewardsTest : public ::testing::Test {
 protected:
  // One level with a podium and one bonus level without, entered through the game state.
  void Enter(bool podium) {
    world.LobbyWith(podium ? "Race" : "Gems", podium ? LevelSpec() : LevelSpec("LevelBonus").NoPodium());
    world.Play();
  }
  void Push(int times) {
    for (int i = 0; i < times; ++i) GameEvents::PlayerHitAnotherCharacter.Call({1, 0, 2});
  }
  FlowWorld world;
};

TEST(Rewards, ThePlayersPlaceOnThePodiumPicksTheEntry) {
  struct Case {
    int botsFirst;  // bots on the podium before the player arrives
    int coins, bricks;
  };
  for (const Case& c : std::vector<Case>{{0, 100, 3}, {1, 50, 2}, {2, 25, 1}, {3, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.botsFirst) + " bots first");
    FlowWorld fresh;
    fresh.List(fresh.AddTemplate("Race"));
    fresh.BuildScene();
    fresh.Start();
    fresh.Play();
    for (int i = 0; i < c.botsFirst; ++i) fresh.Podium()->TryTakePlace(fresh.bots[static_cast<std::size_t>(i)]);
    fresh.Podium()->TryTakePlace(fresh.player);
    EXPECT_EQ(fresh.rewards->GetRewardForPlace(), c.coins);
    EXPECT_EQ(fresh.rewards->GetBricksForPlace(), c.bricks);
  }
}

TEST_F(RewardsTest, SecondPlaceAfterFourPushesPaysFiftyAndTwenty) {
  Enter(true);
  Push(4);
  world.Podium()->TryTakePlace(world.bots[0]);
  world.Podium()->TryTakePlace(world.player);
  EXPECT_EQ(world.rewards->GetPlayerPushesCount(), 4);
  EXPECT_EQ(world.rewards->GetRewardForPushes(), 20);
  EXPECT_EQ(world.rewards->GetTotalReward(), 70);
}

TEST_F(RewardsTest, ALevelWithoutAPodiumPaysTheFirstEntryOfEach) {
  Enter(false);
  Push(2);
  EXPECT_FALSE(world.pedestals->HasPedestalOnLevel());
  EXPECT_EQ(world.rewards->GetTotalReward(), 110);
  EXPECT_EQ(world.rewards->GetBricksForPlace(), 3);
}

TEST_F(RewardsTest, APlaceWithoutAnEntryPaysNothingAndIsReported) {
  world.settings->rewardSettings.rewardsForPlace = {100};
  world.settings->rewardSettings.brickRewardForPlace = {};
  Enter(true);
  world.Podium()->TryTakePlace(world.bots[0]);
  world.Podium()->TryTakePlace(world.player);
  EXPECT_EQ(world.rewards->GetRewardForPlace(), 0);
  EXPECT_EQ(world.rewards->GetBricksForPlace(), 0);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "rewardsForPlace have no entry for place 1"), 1);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "brickRewardForPlace have no entry for place 1"), 1);
}

TEST_F(RewardsTest, CoinsRoundAsTheirFloatFormDoesAndBricksDoNot) {
  // 2^24 + 1 has no 32-bit float: it rounds to the even neighbour 2^24.
  world.settings->rewardSettings.rewardsForPlace = {16777217, 2, 3};
  world.settings->rewardSettings.brickRewardForPlace = {16777217, 2, 3};
  Enter(false);
  EXPECT_EQ(world.rewards->GetRewardForPlace(), 16777216);
  EXPECT_EQ(world.rewards->GetBricksForPlace(), 16777217);
}

TEST_F(RewardsTest, PushesCountUntilTheNextResetEvenAfterTheLevelIsLeft) {
  Enter(true);
  Push(3);
  world.manager->EnterStartLobbyState();
  EXPECT_EQ(world.rewards->GetPlayerPushesCount(), 3);
  Push(1);  // in the lobby, as a push during the countdown or after the decision would
  EXPECT_EQ(world.rewards->GetPlayerPushesCount(), 4);
  world.Play();
  EXPECT_EQ(world.rewards->GetPlayerPushesCount(), 0);
}

}  // namespace
