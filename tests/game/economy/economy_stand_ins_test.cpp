// The economy as the flow sees it: each currency's stored balance and level earnings.
#include "game/economy/i_soft_currency_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "framework/buttons/base_button.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/lobby_events.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;

// The three managers are checked with the same steps, so a currency that shared another's key or
// level counter would show up under its own trace name.
TEST(SoftCurrencies, EachKeepsItsOwnStoredBalanceAndItsLevelEarnings) {
  FlowWorld world;
  world.BuildScene();
  struct Case {
    Zarvik::Game::ISoftCurrencyManager* manager;
    const char* key;
  };
  for (const Case& c : {Case{world.coins, "coins"}, Case{world.gems, "gems"}, Case{world.bricks, "bricks"}}) {
    SCOPED_TRACE(c.key);
    // The balance is seeded after the scene is built, so the manager has to add to what the store
    // holds now: 10 + 5 + 2 = 17, while the level counter sees 5 + 2 = 7.
    world.host.Store().SetInt(c.key, 10);
    c.manager->IncreaseCoinsWithoutNotify(5);
    c.manager->IncreaseCoinsWithoutNotify(2);
    EXPECT_EQ(world.Stored(c.key), 17);
    EXPECT_EQ(c.manager->GetCoinsCount(), 17);
    EXPECT_EQ(c.manager->GetCoinsCountOnLevel(), 7);
    c.manager->ResetCoinsCountOnLevel();
    EXPECT_EQ(c.manager->GetCoinsCountOnLevel(), 0);
    EXPECT_EQ(c.manager->GetCoinsMultiplierOnLevel(), 1);
    EXPECT_EQ(world.Stored(c.key), 17) << "the balance stays";
  }
  // Three times 17; a write that landed in another currency's key would change the sum.
  EXPECT_EQ(world.Stored("coins") + world.Stored("gems") + world.Stored("bricks"), 51) << "three separate balances";
  // A balance at the top of the range stops there.
  world.host.Store().SetInt("coins", INT_MAX - 1);
  // INT_MAX - 1 + 5 does not fit an int, so the addition has to stop at INT_MAX instead of
  // wrapping to a negative balance.
  world.coins->IncreaseCoinsWithoutNotify(5);
  EXPECT_EQ(world.Stored("coins"), INT_MAX);
}

}  // namespace
