// The fuel-race bots' configuration: each list read on scripted draws (which entries draw, which wins, what
// an empty list gives), the configuration chosen by standing against the player, and what the content check
// refuses.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_validation.h"
#include "engine/assets/resources.h"
#include "game/flow/game_settings.h"
#include "game/racers/bots/bot_trellon_config.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Game::BotTrellonAdaptiveConfig;
using Zarvik::Game::BotTrellonConfig;
using Zarvik::Game::TrellonDraw;

/// Hands out the scripted numbers in order, noting each range asked for; a draw past the script fails.
struct ScriptedDraws {
  // The front is the next number handed out. Whatever is still here after a read was never asked
  // for, which is how the table test notices an entry that should have drawn and did not.
  std::deque<float> left;
  std::vector<std::pair<float, float>> ranges;
  // The returned function works on this struct through its captured pointer, so the struct must
  // stay alive and in place while the function is in use. Functions taken from the same struct
  // share one script.
  TrellonDraw Draw() {
    return [this](float min, float max) {
      ranges.emplace_back(min, max);
      if (left.empty()) {
        // ADD_FAILURE marks the test as failed without stopping it, so the read under test still
        // needs a number to finish with. The lower end of the range is one it could have drawn.
        ADD_FAILURE() << "a draw more than scripted";
        return min;
      }
      // The scripted number is handed out as it stands, with no check against min and max. A wrong
      // range therefore shows only in `ranges`, not in the result of the read.
      const float v = left.front();
      left.pop_front();
      return v;
    };
  }
};

std::unique_ptr<BotTrellonConfig> Config() {
  auto made = std::make_unique<BotTrellonConfig>();
  BotTrellonConfig& c = *made;
  c.probabilityToMoveToNearestFuel.defaultClosestFuelIndex = 2;
  // Neither entry is sure, so both can lose and the default can be reached. The default 2 differs
  // from the entries' 0 and 1, so the result alone tells which of the three answered.
  c.probabilityToMoveToNearestFuel.probabilities = {{"", 0.2f, 0}, {"", 0.7f, 1}};
  c.delayBeforeFuelPickUp.defaultDelay = 0.25f;
  // The second range holds the single value 3, yet it still takes a draw: its case scripts 0.6, 1
  // and 3, the last being the delay itself.
  c.delayBeforeFuelPickUp.probabilities = {{"", 0.5f, {1, 2}}, {"", 1, {3, 3}}};
  // The larger minimum stands first. With 2 s of fuel it is passed over and only the second entry
  // draws, while with 4 s both qualify and the order decides which one draws first.
  c.probabilityToMoveForward.probabilities = {{"", 0.5f, 3}, {"", 1, 1}};
  // Two entries name tick 3, so losing the first draw leaves a second chance: 0.4 loses against
  // 0.3 and 0.5 then wins against 0.5. Tick 2 is left unnamed on purpose for the case that draws
  // nothing.
  c.probabilityWaitForCountdown.probabilities = {{"", 0.3f, 3}, {"", 0.5f, 3}, {"", 1, 1}};
  return made;
}

TEST(BotTrellonConfig, ListsAreReadFirstWinWithOneDrawPerEntryLookedAt) {
  struct Case {
    const char* what;
    // One float return type lets four different reads share a table. A bool becomes 0 or 1 and a
    // fuel index becomes its number, so `expected` compares with all of them.
    std::function<float(const BotTrellonConfig&, const TrellonDraw&)> read;
    std::vector<float> draws;  // every one of them must be used
    float expected;
  };
  using C = const BotTrellonConfig&;
  using D = const TrellonDraw&;
  // The fuel is captured by value because the inner lambda outlives the call that made it.
  // Capturing by reference would leave it reading a dead parameter.
  const auto forward = [](float fuel) { return [fuel](C c, D d) -> float { return c.CanMoveToNextStage(fuel, d); }; };
  const auto wait = [](int tik) { return [tik](C c, D d) -> float { return c.IsNeedToWaitForCountdown(tik, d); }; };
  const auto nearest = [](C c, D d) -> float { return static_cast<float>(c.GetMoveToClosestFuelIndex(d)); };
  const auto delay = [](C c, D d) { return c.GetDelayBeforeFuelPickUp(d); };
  // A draw wins when it is at most the probability. For the default fuel, 0.3 is above 0.2 and 0.8
  // is above 0.7, so both entries lose and the index is 2.
  const std::vector<Case> cases{
      {"2 s of fuel: the 3 s entry takes no draw, the sure one wins", forward(2), {0.99f}, 1},
      {"4 s: the first entry loses its draw, the second catches it", forward(4), {0.6f, 1}, 1},
      {"4 s: a draw equal to the probability wins", forward(4), {0.5f}, 1},
      {"exactly the minimum counts as enough", forward(3), {0.1f}, 1},
      {"0.5 s: nothing is looked at, nothing drawn", forward(0.5f), {}, 0},
      {"tick 3: two entries, each with its draw, the second wins", wait(3), {0.4f, 0.5f}, 1},
      {"tick 3: both entries lose", wait(3), {0.4f, 0.6f}, 0},
      {"a tick no entry names draws nothing", wait(2), {}, 0},
      {"tick 1's sure entry wins", wait(1), {1}, 1},
      {"the first fuel entry wins", nearest, {0.1f}, 0},
      {"the second fuel entry wins", nearest, {0.3f, 0.7f}, 1},
      {"no fuel entry wins: the default", nearest, {0.3f, 0.8f}, 2},
      {"a winning delay is drawn in its range", delay, {0.4f, 1.5f}, 1.5f},
      {"the second delay entry, its draw of 1 still a win", delay, {0.6f, 1, 3}, 3},
  };
  const auto made = Config();
  const BotTrellonConfig& config = *made;
  for (const Case& c : cases) {
    // Each case gets a fresh script copied from its draws, and an empty record of ranges. Sharing
    // one across cases would let a leftover number feed the next read.
    ScriptedDraws draws{{c.draws.begin(), c.draws.end()}, {}};
    EXPECT_EQ(c.read(config, draws.Draw()), c.expected) << c.what;
    // This catches too few draws, and ADD_FAILURE in Draw catches too many. Together they pin the
    // exact number of draws, which a correct result alone would not show.
    EXPECT_TRUE(draws.left.empty()) << c.what << ": " << draws.left.size() << " scripted draws left";
  }

  // The winner's range is the second draw's; the entries' draws are in [0, 1].
  ScriptedDraws draws{{0.4f, 1.5f}, {}};
  (void)config.GetDelayBeforeFuelPickUp(draws.Draw());
  // 0.4 wins against the first entry's 0.5, so the second range asked for must be that entry's
  // delay, 1 to 2, and not the 3 to 3 of the next one.
  EXPECT_EQ(draws.ranges, (std::vector<std::pair<float, float>>{{0, 1}, {1, 2}}));

  // Empty lists: the default or false, without a draw.
  const BotTrellonConfig empty;
  ScriptedDraws none;
  // 100 s of fuel would satisfy the minimums used in these tests, so a false here comes from the
  // empty list and not from a lack of fuel.
  EXPECT_FALSE(empty.CanMoveToNextStage(100, none.Draw()));
  EXPECT_FALSE(empty.IsNeedToWaitForCountdown(0, none.Draw()));
  EXPECT_EQ(empty.GetMoveToClosestFuelIndex(none.Draw()), 0);
  EXPECT_EQ(empty.GetDelayBeforeFuelPickUp(none.Draw()), 0);
  EXPECT_TRUE(none.ranges.empty());
}

TEST(BotTrellonConfig, OnTheEnginesGeneratorASureEntryAlwaysWinsAndADelayStaysInItsRange) {
  Zarvik::Testing::GameHost host;
  BotTrellonConfig c;
  // A probability of 1 has to win even when the generator returns exactly 1, which holds because a
  // draw equal to the probability counts as a win.
  c.probabilityWaitForCountdown.probabilities = {{"", 1, 4}};
  c.delayBeforeFuelPickUp.probabilities = {{"", 1, {0.5f, 0.75f}}};
  // The numbers are random here, so one pass would prove little. Repeating the reads gives a wrong
  // comparison or a wrong range many chances to show.
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(c.IsNeedToWaitForCountdown(4));
    const float d = c.GetDelayBeforeFuelPickUp();
    EXPECT_GE(d, 0.5f);
    EXPECT_LE(d, 0.75f);
  }
}

TEST(BotTrellonAdaptiveConfig, TheStandingInCheckpointsAgainstThePlayerPicksTheConfiguration) {
  Zarvik::Testing::GameHost host;
  // All three hold the same default values, so only their addresses tell them apart. That is why
  // the loop below compares pointers and not contents.
  BotTrellonConfig before, with, after;
  BotTrellonAdaptiveConfig adaptive;
  adaptive.botBeforePlayer = &before;
  adaptive.botWithPlayer = &with;
  adaptive.botAfterPlayer = &after;
  struct Case {
    int bot, player;
    const BotTrellonConfig* expected;
  };
  // Only the sign of the difference counts: a lead of three checkpoints picks the same
  // configuration as a lead of one, and 0 against 0 is level just as 1 against 1 is.
  for (const Case& c : std::vector<Case>{{0, 1, &before}, {1, 1, &with}, {2, 1, &after}, {0, 0, &with}, {3, 0, &after}})
    EXPECT_EQ(&adaptive.GetConfig(c.bot, c.player), c.expected) << "bot " << c.bot << ", player " << c.player;

  // Made in code without the content check: a default configuration, never a null read.
  adaptive.botAfterPlayer = nullptr;
  EXPECT_EQ(adaptive.GetConfig(2, 1).pickUpFuelMultiplier, 1);
}

TEST(BotTrellonConfig, TheCheckRefusesWhatTheEditorClampedNamingTheFieldAndLabelsTheEntries) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Each one changes a
    // fresh Config(), so a case cannot inherit the damage of the one before.
    void (*breakIt)(BotTrellonConfig&);
    std::string field;  // empty: accepted
  };
  // The limits are tried from both sides: 10000 is accepted and 10001 refused, 3.25 accepted and
  // 3.5 refused. A delay wrong at both ends, -1 to -0.5, still has to give a single refusal for
  // its field.
  const std::vector<Case> cases{
      {"a negative default fuel index", [](BotTrellonConfig& c) { c.probabilityToMoveToNearestFuel.defaultClosestFuelIndex = -1; },
       "probabilityToMoveToNearestFuel.defaultClosestFuelIndex"},
      {"a negative fuel index", [](BotTrellonConfig& c) { c.probabilityToMoveToNearestFuel.probabilities[1].closestFuelIndex = -1; },
       "probabilityToMoveToNearestFuel.probabilities[1].closestFuelIndex"},
      {"a delay ending below 0", [](BotTrellonConfig& c) { c.delayBeforeFuelPickUp.probabilities[0].delay = {-1, -0.5f}; },
       "delayBeforeFuelPickUp.probabilities[0].delay"},
      {"a delay starting below 0", [](BotTrellonConfig& c) { c.delayBeforeFuelPickUp.probabilities[1].delay = {-0.1f, 1}; },
       "delayBeforeFuelPickUp.probabilities[1].delay"},
      {"a delay starting past its end", [](BotTrellonConfig& c) { c.delayBeforeFuelPickUp.probabilities[0].delay = {2, 1}; },
       "delayBeforeFuelPickUp.probabilities[0].delay"},
      {"a zero delay range", [](BotTrellonConfig& c) { c.delayBeforeFuelPickUp.probabilities[0].delay = {0, 0}; }, ""},
      {"a minimum fuel below 0", [](BotTrellonConfig& c) { c.probabilityToMoveForward.probabilities[0].minJetpackDuration = -1; },
       "probabilityToMoveForward.probabilities[0].minJetpackDuration"},
      {"a minimum fuel above the tank", [](BotTrellonConfig& c) { c.probabilityToMoveForward.probabilities[1].minJetpackDuration = 3.5f; },
       "probabilityToMoveForward.probabilities[1].minJetpackDuration"},
      {"a minimum fuel of a full tank", [](BotTrellonConfig& c) { c.probabilityToMoveForward.probabilities[1].minJetpackDuration = 3.25f; }, ""},
      {"a negative tick", [](BotTrellonConfig& c) { c.probabilityWaitForCountdown.probabilities[2].countdownTik = -1; },
       "probabilityWaitForCountdown.probabilities[2].countdownTik"},
      {"a tick past 10000", [](BotTrellonConfig& c) { c.probabilityWaitForCountdown.probabilities[0].countdownTik = 10001; },
       "probabilityWaitForCountdown.probabilities[0].countdownTik"},
      {"tick 10000", [](BotTrellonConfig& c) { c.probabilityWaitForCountdown.probabilities[0].countdownTik = 10000; }, ""},
  };
  Zarvik::Testing::GameHost host;
  eng::Resources index;
  auto game = std::make_unique<Zarvik::Game::GameSettings>();
  // The tank size comes from the game settings in the index, not from the bot's configuration.
  // 3.25 lies above the largest minimum in Config(), which is 3, so an unbroken configuration
  // passes. It must be set before the settings are moved into the index.
  game->gameTrellonSettings.maxJetpackDuration = 3.25f;
  index.AddForTests("Settings/GameSettings", std::move(game));
  for (const Case& c : cases) {
    const auto config = Config();
    c.breakIt(*config);
    eng::ContentCheck check("Racers/Bots/Trellon/Level.json", &index);
    eng::ContentValidation::CheckAsset(*config, check);
    if (c.field.empty()) {
      EXPECT_TRUE(check.Refusals().empty()) << c.what;
      continue;
    }
    // Exactly one refusal shows that the broken field was caught and that nothing else in Config()
    // was refused. It is an ASSERT because the next lines read element 0.
    ASSERT_EQ(check.Refusals().size(), 1u) << c.what;
    EXPECT_EQ(check.Refusals()[0].Field(), c.field) << c.what;
    EXPECT_EQ(check.Refusals()[0].File(), "Racers/Bots/Trellon/Level.json") << c.what;
  }

  const auto labelled = Config();
  BotTrellonConfig& config = *labelled;
  eng::ContentCheck check("Racers/Bots/Trellon/Level.json", &index);
  // The check also writes to the asset: it fills in the entries' names from their values, so
  // `config` must not be const.
  eng::ContentValidation::CheckAsset(config, check);
  EXPECT_EQ(config.probabilityToMoveToNearestFuel.probabilities[1].name, "closest Fuel index = 1, probability = 0.7");
  EXPECT_EQ(config.probabilityToMoveForward.probabilities[0].name, "min available duration = 3, probability = 0.5");
  EXPECT_EQ(config.probabilityWaitForCountdown.probabilities[2].name, "tik = 1, probability = 1");
  // rfind with position 0 looks only at the start of the string, so this is a prefix test. The
  // rest of the label is left open, and the whole name is printed if it fails.
  EXPECT_EQ(config.delayBeforeFuelPickUp.probabilities[0].name.rfind("delay = (1", 0), 0u)
      << config.delayBeforeFuelPickUp.probabilities[0].name;

  BotTrellonAdaptiveConfig adaptive;
  // Two of the three references are filled, and with a configuration that passes, so the only
  // refusal left to expect is the one for the empty `botWithPlayer`.
  adaptive.botBeforePlayer = adaptive.botAfterPlayer = &config;
  eng::ContentCheck adaptiveCheck("Racers/Bots/Trellon/Adaptive.json", &index);
  eng::ContentValidation::CheckAsset(adaptive, adaptiveCheck);
  ASSERT_EQ(adaptiveCheck.Refusals().size(), 1u);
  EXPECT_EQ(adaptiveCheck.Refusals()[0].Field(), "botWithPlayer");
}

}  // namespace
