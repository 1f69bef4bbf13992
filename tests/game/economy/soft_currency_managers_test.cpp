// The three currency managers: what each operation stores and raises, the level's earnings and multiplier,
// the saturation of every sum, prices, balances written behind the managers' back and balances that hold
// no integer; and the lookup of a manager and an icon by currency type.
#include "game/economy/i_soft_currency_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "framework/events/subscriptions.h"
#include "framework/testing/event_watcher.h"
#include "game/economy/soft_currencies_controller.h"
#include "game/flow/game_settings.h"
#include "game/flow/global_events.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Game::ISoftCurrencyManager;
using Zarvik::Game::InGameCurrencyType;
using Zarvik::Global::GlobalEvents;

// A fresh game with the three managers on one object. The host is declared first, so it exists
// before the constructor body uses its engine and is destroyed last. The manager pointers are
// borrowed from the game object.
struct Managers {
  Zarvik::Testing::GameHost host;
  Zarvik::Game::CoinsManager* coins = nullptr;
  Zarvik::Game::GemsManager* gems = nullptr;
  Zarvik::Game::BricksManager* bricks = nullptr;

  Managers() {
    eng::GameObject* go = host.GetEngine().CreateGameObject("Managers");
    coins = go->AddComponent<Zarvik::Game::CoinsManager>();
    gems = go->AddComponent<Zarvik::Game::GemsManager>();
    bricks = go->AddComponent<Zarvik::Game::BricksManager>();
  }
};

// Which currency a run of the table is for: its manager, key and count-changed event.
struct Currency {
  const char* key;
  // A function rather than a pointer, because the table outlives the worlds: each case builds its
  // own Managers and asks for the manager in it.
  ISoftCurrencyManager* (*manager)(Managers&);
  // A reference to the global event itself, so a subscription made through the table hears what
  // the manager raises.
  Kestrin::Event<>& changed;
};

// The lambdas capture nothing and so convert to plain function pointers; their stated return type
// turns each concrete manager into the shared interface.
std::vector<Currency> AllCurrencies() {
  return {{"coins", [](Managers& m) -> ISoftCurrencyManager* { return m.coins; }, GlobalEvents::CoinsCountChanged},
          {"gems", [](Managers& m) -> ISoftCurrencyManager* { return m.gems; }, GlobalEvents::GemsCountChanged},
          {"bricks", [](Managers& m) -> ISoftCurrencyManager* { return m.bricks; }, GlobalEvents::BricksCountChanged}};
}

// Reads the stored balance at each raise of a count-changed event.
struct CurrencyStoreProbe {
  eng::KeyValueStore* store;
  const char* key;
  std::vector<std::optional<int>> seen;
  // A missing key is recorded as no value instead of 0. An event raised before the first write
  // would therefore show up as nullopt and not pass for a balance of 0.
  void OnChanged() { seen.push_back(store->HasKey(key) ? std::optional<int>(store->GetInt(key, 0)) : std::nullopt); }
};

// One row: the state before the operation, the operation, and all that may be seen after it. The
// same rows serve the three currencies, so they are written against the interface.
struct OperationCase {
  const char* name;
  std::optional<int> balance;  // none: the key is missing
  int earned;                  // the level's earnings before the operation, after a reset
  std::function<void(ISoftCurrencyManager&)> apply;
  std::optional<int> storedAfter;  // none: the key is still missing (nothing was written)
  int earnedAfter;
  // The last multiplier applied, not the product: multiplying by 2 and then by 3 leaves 3. A reset
  // puts it at 1, which is what rows without a multiplication expect.
  int multiplierAfter;
  // How often the currency's own event is raised, and also the total over the three currencies'
  // events.
  int events;
};

TEST(SoftCurrencyManagers, EachOperationStoresThenRaisesExactlyAsItsRuleSays) {
  // Multiplying changes the balance by the level's gain alone: 10 earned times 3 is 30, a gain of
  // 20, so 50 becomes 70. By 0 the gain is -10 and the balance falls from 10 to 0. A plain change
  // of 0 leaves a missing key missing, while the silent forms write the 0. At the edges, 0 minus
  // INT_MIN is 2147483648 and is held to INT_MAX.
  const std::vector<OperationCase> cases = {
      {"IncreaseCoins(0) writes nothing", std::nullopt, 0, [](auto& m) { m.IncreaseCoins(0); }, std::nullopt, 0, 1, 0},
      {"DecreaseCoins(0) writes nothing", std::nullopt, 0, [](auto& m) { m.DecreaseCoins(0); }, std::nullopt, 0, 1, 0},
      {"IncreaseCoinsUtil(0) as IncreaseCoins", std::nullopt, 0, [](auto& m) { m.IncreaseCoinsUtil(0); }, std::nullopt,
       0, 1, 0},
      {"silent increase of 0 rewrites", std::nullopt, 0, [](auto& m) { m.IncreaseCoinsWithoutNotify(0); }, 0, 0, 1, 0},
      {"silent util increase of 0 rewrites", std::nullopt, 0, [](auto& m) { m.IncreaseCoinsWithoutNotifyUtil(0); }, 0,
       0, 1, 0},
      {"increase", 10, 0, [](auto& m) { m.IncreaseCoins(5); }, 15, 5, 1, 1},
      {"negative increase decreases", 10, 0, [](auto& m) { m.IncreaseCoins(-3); }, 7, -3, 1, 1},
      {"decrease below 0 stays negative", 10, 0, [](auto& m) { m.DecreaseCoins(15); }, -5, -15, 1, 1},
      {"silent decrease", 10, 2, [](auto& m) { m.DecreaseCoinsWithoutNotify(4); }, 6, -2, 1, 0},
      {"multiply a level of 0 sets the multiplier only", std::nullopt, 0, [](auto& m) { m.MultiplyCoinsOnLevel(3); },
       std::nullopt, 0, 3, 0},
      {"multiply 10 by 3", 50, 10, [](auto& m) { m.MultiplyCoinsOnLevel(3); }, 70, 30, 3, 1},
      {"multiply util as multiply", 50, 10, [](auto& m) { m.MultiplyCoinsUtil(3); }, 70, 30, 3, 1},
      {"multiply by 1 has no gain", 50, 10, [](auto& m) { m.MultiplyCoinsOnLevel(1); }, 50, 10, 1, 0},
      {"silent multiply by 1 still writes", std::nullopt, 10, [](auto& m) { m.MultiplyCoinsOnLevelWithoutNotify(1); },
       0, 10, 1, 0},
      {"silent multiply by 2", 7, 7, [](auto& m) { m.MultiplyCoinsUtilWithoutNotify(2); }, 14, 14, 2, 0},
      {"multiplications compound", 5, 5,
       [](auto& m) {
         // The first call takes the level from 5 to 10, the second from 10 to 30. The balance
         // follows with gains of 5 and 20, ending at 30 after two events.
         m.MultiplyCoinsOnLevel(2);
         m.MultiplyCoinsOnLevel(3);
       },
       30, 30, 3, 2},
      {"multiply by 0 takes the level back", 10, 10, [](auto& m) { m.MultiplyCoinsOnLevel(0); }, 0, 0, 0, 1},
      // Sums in 64 bits, held to the int32 range.
      {"increase stops at the top", INT_MAX - 1, 0, [](auto& m) { m.IncreaseCoins(INT_MAX); }, INT_MAX, INT_MAX, 1,
       1},
      {"decrease by the lowest int does not wrap", 0, 0, [](auto& m) { m.DecreaseCoins(INT_MIN); }, INT_MAX, INT_MAX,
       1, 1},
      {"decrease stops at the bottom", INT_MIN + 5, -10, [](auto& m) { m.DecreaseCoinsWithoutNotify(INT_MAX); },
       INT_MIN, INT_MIN, 1, 0},
      {"multiply stops at the top", 0, 1000, [](auto& m) { m.MultiplyCoinsOnLevelWithoutNotify(INT_MAX); }, INT_MAX,
       INT_MAX, INT_MAX, 0},
      {"multiply the lowest by the lowest", 0, INT_MIN, [](auto& m) { m.MultiplyCoinsOnLevel(INT_MIN); }, INT_MAX,
       INT_MAX, INT_MIN, 1},
  };
  for (const Currency& currency : AllCurrencies()) {
    for (const OperationCase& c : cases) {
      SCOPED_TRACE(std::string(currency.key) + ": " + c.name);
      // A new world for each row, so no balance, earnings, multiplier or logged error carries over
      // from the row before.
      Managers world;
      ISoftCurrencyManager& m = *currency.manager(world);
      // The reset brings the multiplier from its initial 0 to 1 and clears the earnings, the
      // starting point each row assumes.
      m.ResetCoinsCountOnLevel();
      // Earnings can be set up only by earning, and that writes the balance as well. The key is
      // therefore deleted afterwards and the row's own balance put in; in the opposite order the
      // set-up would spoil the balance.
      m.IncreaseCoinsWithoutNotify(c.earned);
      world.host.Store().DeleteKey(currency.key);
      if (c.balance) world.host.Store().SetInt(currency.key, *c.balance);
      // Each event must find the balance already stored.
      CurrencyStoreProbe probe{&world.host.Store(), currency.key, {}};
      // Declared after the probe it points to, so it is destroyed before it.
      Kestrin::SubscriptionSet listening;
      listening.Add(currency.changed, Kestrin::Bind<&CurrencyStoreProbe::OnChanged>(&probe));
      Kestrin::Testing::EventWatcher watch;
      // Watching the three events together, besides the probe on one, shows whether an operation
      // raises the event of a wrong currency.
      for (const Currency& other : AllCurrencies()) watch.Watch(other.changed);

      c.apply(m);

      if (c.storedAfter) {
        // The fallback -12345 is no row's expected balance, so a missing key cannot pass for a
        // stored one.
        EXPECT_EQ(world.host.Store().GetInt(currency.key, -12345), *c.storedAfter);
      } else {
        EXPECT_FALSE(world.host.Store().HasKey(currency.key));
      }
      EXPECT_EQ(m.GetCoinsCountOnLevel(), c.earnedAfter);
      EXPECT_EQ(m.GetCoinsMultiplierOnLevel(), c.multiplierAfter);
      // An assertion that ends the test on a mismatch, so back() below is not reached with an
      // empty list.
      ASSERT_EQ(static_cast<int>(probe.seen.size()), c.events);
      if (c.events > 0) {
        // The balance seen at the last raise equals the final one, which holds only if the write
        // comes before the event.
        EXPECT_EQ(probe.seen.back(), c.storedAfter);
      }
      EXPECT_EQ(static_cast<int>(watch.Raises().size()), c.events) << "no other currency's event";
      // Holding a sum to the int range is ordinary behaviour and must not log an error.
      EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error), 0);
    }
  }
}

TEST(SoftCurrencyManagers, TheMultiplierIsZeroUntilTheFirstResetAndTheUnmultipliedCountNeverDividesByIt) {
  Managers world;
  ISoftCurrencyManager& m = *world.coins;
  // No reset has run in this world yet, so the multiplier still has its initial 0, and dividing
  // the earnings by it has to be avoided.
  EXPECT_EQ(m.GetCoinsMultiplierOnLevel(), 0);
  m.IncreaseCoinsWithoutNotify(9);
  EXPECT_EQ(m.GetCoinsCountOnLevelWithoutMultiplier(), 9) << "multiplier 0: the earnings as they are";

  struct Case {
    int earned;
    int multiplier;
    int withoutMultiplier;
  };
  // Going back divides the earnings by the multiplier when that is positive: 7 times 2 is 14, and
  // 14 / 2 is 7. With -2 the earnings of -14 come back undivided, and with 0 they are 0 already.
  for (const Case& c : {Case{7, 2, 7}, Case{-7, 2, -7}, Case{7, -2, -14}, Case{5, 0, 0}, Case{0, 3, 0}}) {
    SCOPED_TRACE(std::to_string(c.earned) + " x " + std::to_string(c.multiplier));
    // Without a reset in each round the earnings and multiplier of the previous row would still
    // count.
    m.ResetCoinsCountOnLevel();
    EXPECT_EQ(m.GetCoinsMultiplierOnLevel(), 1);
    m.IncreaseCoinsWithoutNotify(c.earned);
    m.MultiplyCoinsOnLevelWithoutNotify(c.multiplier);
    EXPECT_EQ(m.GetCoinsCountOnLevelWithoutMultiplier(), c.withoutMultiplier);
  }
  // A truncating division: -15 / 2 is -7.
  m.ResetCoinsCountOnLevel();
  // -5 times 3 is -15, and times 2 is -30. The manager keeps just the last multiplier, 2, so the
  // unmultiplied count is -30 / 2 = -15 and not the -5 first earned.
  m.IncreaseCoinsWithoutNotify(-5);
  m.MultiplyCoinsOnLevelWithoutNotify(3);
  m.MultiplyCoinsOnLevelWithoutNotify(2);
  EXPECT_EQ(m.GetCoinsCountOnLevel(), -30);
  EXPECT_EQ(m.GetCoinsCountOnLevelWithoutMultiplier(), -15);
}

TEST(SoftCurrencyManagers, EnoughComparesTheStoredBalanceAndRefusesANegativePrice) {
  Managers world;
  struct Case {
    int balance;
    int price;
    bool enough;
  };
  // The row with -5 and -6 tells the rule from a bare comparison: -5 is not less than -6, yet a
  // negative price is refused before the balance matters. A price of 0 is valid but still too much
  // for a balance of -5.
  for (const Case& c : {Case{10, 10, true}, Case{10, 11, false}, Case{0, 0, true}, Case{-5, 0, false},
                        Case{-5, -6, false}, Case{10, -1, false}, Case{INT_MAX, INT_MAX, true}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.price));
    // Written straight to the store, so each answer has to come from there and not from a copy
    // inside the manager.
    world.host.Store().SetInt("gems", c.balance);
    EXPECT_EQ(world.gems->IsCoinsEnough(c.price), c.enough);
  }
  // Two errors, for the prices -6 and -1; a refusal for lack of gems logs none of this kind.
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "negative price"), 2);
  EXPECT_EQ(world.host.Store().GetInt("gems", 0), INT_MAX) << "asking changes nothing";
}

TEST(SoftCurrencyManagers, ABalanceWrittenBehindTheirBackIsReadAtOnceWithoutAnEvent) {
  Managers world;
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::BricksCountChanged);
  world.bricks->IncreaseCoins(2);
  // A direct write raises no event and does not tell the manager. A manager that cached its 2
  // bricks would answer wrongly below and would store -13 after the decrease in place of 25.
  world.host.Store().SetInt("bricks", 40);  // the meta rooms buy something
  EXPECT_EQ(world.bricks->GetCoinsCount(), 40);
  EXPECT_TRUE(world.bricks->IsCoinsEnough(40));
  world.bricks->DecreaseCoins(15);
  EXPECT_EQ(world.host.Store().GetInt("bricks", 0), 25) << "the change starts from what the store holds";
  // One event for the increase and one for the decrease; the direct write between them adds none.
  EXPECT_EQ(watch.Count(GlobalEvents::BricksCountChanged), 2u);
}

TEST(SoftCurrencyManagers, ABalanceOfAnotherKindReadsAsZeroIsReportedOnceAndIsKeptBesideTheNextWrite) {
  Managers world;
  // Values of two other kinds, a text and a float, stand where an integer belongs. The coins are
  // read before they are written; the gems go straight to a write.
  world.host.Store().SetString("coins", "12abc");
  world.host.Store().SetFloat("gems", 2.5f);
  EXPECT_EQ(world.coins->GetCoinsCount(), 0);
  EXPECT_EQ(world.coins->GetCoinsCount(), 0);
  // The third read of the same bad value: it counts as 0, less than 1, and adds no further error.
  EXPECT_FALSE(world.coins->IsCoinsEnough(1));
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "\"coins\""), 1) << "once per run";
  EXPECT_FALSE(world.host.Store().HasKey("coins.bad")) << "a read keeps the value where it is";

  // The first write saves the old value under the key with ".bad" added, then stores 0 + 3 = 3.
  // Without the copy, the write would destroy what the player had.
  world.coins->IncreaseCoinsWithoutNotify(3);
  EXPECT_EQ(world.host.Store().GetInt("coins", 0), 3);
  EXPECT_EQ(world.host.Store().GetString("coins.bad", ""), "12abc");
  // The key holds an integer by now, so nothing is copied. A second copy would replace "12abc"
  // with the 3.
  world.coins->IncreaseCoins(1);
  EXPECT_EQ(world.host.Store().GetInt("coins", 0), 4);
  EXPECT_EQ(world.host.Store().GetString("coins.bad", ""), "12abc") << "copied once";

  // Here the write is the first to meet the bad value, so it must report it as well as copy it.
  // The copy keeps its kind, a float, and the balance becomes 0 - 1.
  world.gems->DecreaseCoins(1);
  EXPECT_EQ(world.host.Store().GetInt("gems", 0), -1);
  EXPECT_FLOAT_EQ(world.host.Store().GetFloat("gems.bad", 0), 2.5f);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "\"coins\""), 1);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "\"gems\""), 1);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error), 2);
}

TEST(SoftCurrencyManagers, ASecondManagerOfAClassIsReportedAndTakesOver) {
  Managers world;
  eng::GameObject* other = world.host.GetEngine().CreateGameObject("MoreGems");
  // Added while the first gems manager still exists. The error names the new object, and the
  // class's instance moves to the newcomer, so world.gems is no longer what GetInstance returns.
  auto* second = other->AddComponent<Zarvik::Game::GemsManager>();
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "MoreGems dublicated."), 1);
  EXPECT_EQ(Zarvik::Game::GemsManager::GetInstance(), second);
  // The instance is held per class, so a second gems manager leaves the coins manager in place.
  EXPECT_EQ(Zarvik::Game::CoinsManager::GetInstance(), world.coins);
}

TEST(SoftCurrenciesController, FindsEachManagerAndIconByTypeAndRefusesOtherTypes) {
  Managers world;
  eng::Resources resources;
  // The asset itself is handed over to the resources; the returned pointer is used to fill in the
  // icons.
  auto* settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
  eng::Sprite coin, gem, gemLater;
  // Gems are listed twice, to show that the first entry wins, and bricks not at all, to show a
  // lookup that finds nothing.
  settings->currencySettings.currencies = {
      {InGameCurrencyType::gems, &gem}, {InGameCurrencyType::coins, &coin}, {InGameCurrencyType::gems, &gemLater}};

  using Zarvik::Game::SoftCurrenciesController;
  EXPECT_EQ(SoftCurrenciesController::FindSoftCurrencyManager(InGameCurrencyType::coins), world.coins);
  EXPECT_EQ(SoftCurrenciesController::FindSoftCurrencyManager(InGameCurrencyType::gems), world.gems);
  EXPECT_EQ(SoftCurrenciesController::FindSoftCurrencyManager(InGameCurrencyType::bricks), world.bricks);
  try {
    // The cast makes a type outside the three handled ones. The lookup must throw with the number
    // in its message; if it returned, the next line would fail the test.
    SoftCurrenciesController::FindSoftCurrencyManager(static_cast<InGameCurrencyType>(3));
    ADD_FAILURE() << "type 3 has no manager";
  } catch (const Kestrin::NotImplementedException& e) {
    EXPECT_STREQ(e.what(), "Cannot find soft currency manager of currency type 3.");
  }

  EXPECT_EQ(SoftCurrenciesController::FindCurrencySprite(InGameCurrencyType::coins), &coin);
  EXPECT_EQ(SoftCurrenciesController::FindCurrencySprite(InGameCurrencyType::gems), &gem) << "the first entry";
  // Bricks have a manager but no icon entry here; the icon lookup throws instead of returning
  // null.
  EXPECT_THROW(SoftCurrenciesController::FindCurrencySprite(InGameCurrencyType::bricks), std::out_of_range);
}

}  // namespace
