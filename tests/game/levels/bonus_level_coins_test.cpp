// Coins picked up in a bonus level are the player's only once that level is won: a loss, a retry or a
// closed game takes them back at the next bonus reset or the next start, and nothing in an ordinary level
// is counted.
#include "game/levels/bonus_level_coins_resetor_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/global_events.h"
#include "game/levels/mode_events.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::GameBonus::BonusLevelCoinsResetorManager;
using Zarvik::GameBonus::PrefsKeysGameBonus;
using Zarvik::Global::GlobalEvents;

constexpr const char* kKey = PrefsKeysGameBonus::BonusLevelResetCoinsCountKey;
constexpr int kBalance = 50;

// A one-level list of a bonus level (or a race), the scene with the take-back manager, 50 coins and the
// level being played.
struct BonusWorld {
  FlowWorld world;
  BonusLevelCoinsResetorManager* resetor = nullptr;

  explicit BonusWorld(bool bonus) {
    world.List(world.AddTemplate("Level", bonus ? LevelSpec("LevelBonus").NoPodium().SkipNumber() : LevelSpec("LevelDefault")));
    world.BuildScene(bonus ? 0 : 3);
    resetor = world.host.GetEngine().CreateGameObject("BonusCoins")->AddComponent<BonusLevelCoinsResetorManager>();
    world.Start();
    world.coins->IncreaseCoinsWithoutNotify(kBalance);
    world.Play();
  }
  // A coin pick-up request; the coins it carries do not matter.
  void PickUp(int coins) { GlobalEvents::RequestInGameCoinPickUpAnimation.Call({1, 0, 4}, coins); }
};

TEST(BonusLevelCoins, PickUpsInABonusLevelAreTakenBackUnlessItIsWon) {
  enum class Then { Retry, CloseAndStart, Win, WinThenRetry };
  struct Case {
    const char* what;
    bool bonus;
    Then then;
    int counted;  // the stored count before the level ends
    int taken;    // coins gone from the balance at the end
  };
  const std::vector<Case> cases{
      {"lost and played again: taken at the bonus reset", true, Then::Retry, 3, 3},
      {"closed mid-level: taken at the next start", true, Then::CloseAndStart, 3, 3},
      {"won: the coins stay", true, Then::Win, 3, 0},
      {"won, then replayed: nothing is left to take", true, Then::WinThenRetry, 3, 0},
      {"an ordinary level counts nothing", false, Then::Retry, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BonusWorld w(c.bonus);
    EXPECT_EQ(w.world.coins->GetCoinsCount(), kBalance) << "nothing to take at the first reset";
    // One count per request, whatever it carries.
    w.PickUp(1);
    w.PickUp(5);
    w.PickUp(0);
    EXPECT_EQ(w.world.Stored(kKey), c.counted);
    int won = 0;  // the level's reward, paid on a win beside the counted coins
    const auto win = [&] {
      w.world.Finish(w.world.player);
      EXPECT_TRUE(w.world.Game()->IsGameSucceed());
      won = w.world.rewards->GetTotalReward();
    };
    switch (c.then) {
      case Then::Retry: w.world.Game()->ForceReset(); break;
      case Then::CloseAndStart: {
        // The next run's scene makes its own manager, which settles at the start notice.
        eng::DestroyImmediate(w.resetor->GetGameObject());
        auto* next = w.world.host.GetEngine().CreateGameObject("BonusCoins")->AddComponent<BonusLevelCoinsResetorManager>();
        (void)next;
        GlobalEvents::ScenePreLoadedAfterSplash.Call();
        break;
      }
      case Then::Win: win(); break;
      case Then::WinThenRetry:
        win();
        w.world.Game()->ForceReset();
        break;
    }
    EXPECT_EQ(w.world.Stored(kKey), 0);
    EXPECT_EQ(w.world.coins->GetCoinsCount(), kBalance + won - c.taken);
  }
}

TEST(BonusLevelCoins, ADamagedNegativeCountPaysNothingOutAndIsCleared) {
  BonusWorld w(true);
  w.world.host.Store().SetInt(kKey, -7);
  GlobalEvents::ScenePreLoadedAfterSplash.Call();
  EXPECT_EQ(w.world.coins->GetCoinsCount(), kBalance);
  EXPECT_EQ(w.world.Stored(kKey), 0);
  EXPECT_EQ(w.world.host.Logs().Count(eng::LogType::Error, "\"lvl.b.r.c\" is -7"), 1);
}

}  // namespace
