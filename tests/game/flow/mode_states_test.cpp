// The eight game states: what each answers about its level, the rule that turns racer news into the level's
// one decision, and the levels the content should not hold but the game survives.
#include "game/flow/global_game_manager_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/persistence/prefs_keys.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/levels/mode_events.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;
using Zarvik::Game::GameModeType;
using Zarvik::Game::InGameCurrencyType;

// Plays `script` in the level: "P" the player finishes (taking a free podium place, as the racers would),
// "B" the next bot finishes likewise, "p" the player falls out, "b" a bot falls out, "r" the player respawns,
// "m" the memorise rounds end. Returns the outcome after each step.
std::string Play(FlowWorld& world, const std::string& script) {
  // Each step adds one letter, so the returned string is as long as the script and can be compared
  // with it position by position.
  std::string after;
  // The count starts at the first bot on each call and wraps, so a script with more B steps than
  // bots lets an earlier bot finish again. A second Play on the same world does not carry on from
  // where the first one stopped.
  std::size_t nextBot = 0;
  for (const char step : script) {
    switch (step) {
      case 'P': world.Finish(world.player); break;
      case 'B': world.Finish(world.bots[nextBot++ % world.bots.size()]); break;
      case 'p': GameEvents::PlayerFallOut.Call(); break;
      case 'b': GameEvents::BotFallOut.Call(); break;
      case 'r': GameEvents::PlayerRespawned.Call(); break;
      case 'm': Zarvik::PerfectMatch::GamePerfectMatchEvents::AllTilesForMemoriseFinished.Call(); break;
      // An unknown letter fails the test but does not stop the loop: an outcome is still added for
      // it, so the later steps keep their positions.
      default: ADD_FAILURE() << "unknown step " << step;
    }
    auto* game = world.Game();
    after += game->IsGameSucceed() ? 'W' : game->IsGameLosed() ? 'L' : '-';
  }
  return after;
}

// One row of the rules table. Script and after line up letter by letter: "BBBP" against "--LL"
// says the third bot's finish decides the loss and the player's finish after it changes nothing.
struct RuleCase {
  const char* what;
  LevelSpec level;
  std::string script;
  std::string after;  // W won, L lost, - undecided, after each step
};

// Many scripts run on past the deciding step, which checks that a decision is final: in the Arena
// "bpb" reads "-LL", as the bot's fall after the loss does not overturn it.
TEST(WinRules, EachModeDecidesOnItsOwnNewsOnce) {
  // There is one bot here, and the first finish takes the only place, so a single step decides
  // either way: "PB" is won at P and "BP" is lost at B.
  const LevelSpec trellon = LevelSpec("LevelTrellon").Trellon(1);
  const std::vector<RuleCase> cases{
      {"Default: the player first", LevelSpec("LevelDefault"), "PBB", "WWW"},
      {"Default: a bot on a podium with free places decides nothing", LevelSpec("LevelDefault"), "BBP", "--W"},
      {"Default: the last bot fills the podium and loses at once", LevelSpec("LevelDefault"), "BBBP", "--LL"},
      {"Default: falls decide nothing", LevelSpec("LevelDefault"), "pbbb", "----"},
      {"DefaultTrivia", LevelSpec("LevelDefaultTrivia"), "BBBP", "--LL"},
      {"TipToe", LevelSpec("LevelTipToe"), "BP", "-W"},
      {"Trellon: one place, the player's", trellon, "PB", "WW"},
      {"Trellon: one place, a bot's", trellon, "BP", "LL"},
      {"Bonus: finishing wins", LevelSpec("LevelBonus").NoPodium(), "prP", "--W"},
      {"Bonus: a respawn decides nothing", LevelSpec("LevelBonus").NoPodium(), "rr", "--"},
      {"Arena: the third bot's fall wins", LevelSpec("LevelArena").NoPodium(), "bbbp", "--WW"},
      {"Arena: the player's fall loses", LevelSpec("LevelArena").NoPodium(), "bpb", "-LL"},
      {"Arena: finishes decide nothing", LevelSpec("LevelArena"), "PB", "--"},
      {"Fallio: the third bot's fall wins", LevelSpec("LevelFallio").NoPodium(), "bbb", "--W"},
      {"Fallio: the player's fall loses", LevelSpec("LevelFallio").NoPodium(), "p", "L"},
      {"PerfectMatch: bots falling never win", LevelSpec("LevelPerfectMatch").NoPodium(), "bbbbm", "----W"},
      {"PerfectMatch: the player's fall loses", LevelSpec("LevelPerfectMatch").NoPodium(), "pm", "LL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row, so podium places and fallen bots left by one script cannot reach
    // the next.
    FlowWorld world;
    world.LobbyWith("Level", c.level);
    world.Play();
    // Rows that expect only dashes, such as "pbbb", could pass on a level that never ran, so the
    // start is asserted before the script.
    ASSERT_TRUE(world.Game()->IsGameStarted());
    EXPECT_EQ(Play(world, c.script), c.after);
  }
}

TEST(WinRules, TheFallenBotsAreCountedAgainFromZeroAfterAReset) {
  FlowWorld world;
  world.LobbyWith("Arena", LevelSpec("LevelArena").NoPodium());
  world.Play();
  EXPECT_EQ(Play(world, "bb"), "--");
  // Two falls came before the reset and two come after it. A count carried over would reach three
  // on the first of the later ones and win, where the test expects two dashes.
  world.Game()->ForceReset();
  world.Game()->TryStartGame();
  EXPECT_EQ(Play(world, "bb"), "--");
  // Play holds no count of falls itself, so this one adds to the two of the call before and is the
  // third since the reset.
  EXPECT_EQ(Play(world, "b"), "W");
}

TEST(WinRules, RacerNewsOutsideTheModesStateDecidesNothing) {
  FlowWorld world;
  // The Arena is listed first and so is the level played first; Race follows it and is reached
  // below by storing 1 as the level.
  world.List(world.AddTemplate("Arena", LevelSpec("LevelArena").NoPodium()));
  world.LobbyWith("Race");
  world.Play();
  world.manager->EnterStartLobbyState();
  // The lobby, then a Default level: the Arena's fall handlers have left with its state.
  for (int i = 0; i < 3; ++i) GameEvents::BotFallOut.Call();
  world.host.Store().SetInt("level", 1);
  world.Play();
  // In the Arena this one fall would lose and three bot falls would win, so a handler left behind
  // would set one of the two flags read below.
  GameEvents::PlayerFallOut.Call();
  for (int i = 0; i < 3; ++i) GameEvents::BotFallOut.Call();
  EXPECT_FALSE(world.Game()->IsGameSucceed());
  EXPECT_FALSE(world.Game()->IsGameLosed());
}

struct AnswerCase {
  LevelSpec level;
  GameModeType mode;
  int bots;
  InGameCurrencyType currency;
  const char* headline;
};

TEST(ModeStates, EachAnswersItsModeBotsCurrencyAndHeadline) {
  const std::vector<AnswerCase> cases{
      {LevelSpec("LevelDefault"), GameModeType::GameDefault, 3, InGameCurrencyType::coins, "WINNER!"},
      {LevelSpec("LevelBonus").NoPodium(), GameModeType::GameBonus, 0, InGameCurrencyType::gems, "COMPLETED!"},
      {LevelSpec("LevelArena").NoPodium(), GameModeType::GameArena, 3, InGameCurrencyType::coins, "WINNER!"},
      {LevelSpec("LevelPerfectMatch").NoPodium(), GameModeType::GamePerfectMatch, 0, InGameCurrencyType::coins, "WINNER!"},
      {LevelSpec("LevelTipToe"), GameModeType::GameTipToe, 3, InGameCurrencyType::coins, "WINNER!"},
      {LevelSpec("LevelFallio").NoPodium(), GameModeType::GameFallio, 3, InGameCurrencyType::coins, "WINNER!"},
      {LevelSpec("LevelDefaultTrivia"), GameModeType::GameDefaultTrivia, 3, InGameCurrencyType::coins, "WINNER!"},
      {LevelSpec("LevelTrellon").Trellon(5, 12), GameModeType::GameTrellon, 5, InGameCurrencyType::coins, "WINNER!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level.levelClass);
    FlowWorld world;
    world.LobbyWith("Level", c.level);
    world.Play();
    auto* game = world.Game();
    EXPECT_EQ(game->GetGameModeType(), c.mode);
    EXPECT_EQ(game->GetBotsCount(), c.bots);
    EXPECT_EQ(game->GetCurrencyType(), c.currency);
    EXPECT_EQ(game->GetSuccessScreenUIInfoText(), c.headline);
    // Only the Trellon row brings ticks of its own, the second argument 12; the other seven modes
    // answer 4.
    EXPECT_EQ(world.settings->tikCount(), c.mode == GameModeType::GameTrellon ? 12 : 4);
  }
  // The eight in their fixed order.
  FlowWorld world;
  // The order can be read from a built scene alone: no level is listed and nothing is started.
  world.BuildScene();
  std::vector<GameModeType> order;
  for (const auto& state : world.manager->GetGameStates()) order.push_back(state->GetGameModeType());
  EXPECT_EQ(order, (std::vector<GameModeType>{GameModeType::GameDefault, GameModeType::GameBonus, GameModeType::GameArena,
                                              GameModeType::GamePerfectMatch, GameModeType::GameTipToe,
                                              GameModeType::GameFallio, GameModeType::GameDefaultTrivia,
                                              GameModeType::GameTrellon}));
}

TEST(ModeStates, EachModesHubHearsEnterResetStartOutcomeAndExitRightAfterTheGameHubs) {
  FlowWorld world;
  world.LobbyWith("Fuel", LevelSpec("LevelTrellon").Trellon(1));
  namespace T = Zarvik::GameTrellon;
  Kestrin::Testing::EventWatcher watch;
  // All events go to one watcher, which lists them in the order raised. That shows the pairing:
  // GameStarted must be followed directly by GameTrellonStarted, with nothing watched in between.
  watch.Watch(GameEvents::PostEnterGameState)
      .Watch(T::GameTrellonEvents::EnterGameTrellonState)
      .Watch(T::GameTrellonEvents::PostEnterGameTrellonState)
      .Watch(GameEvents::BeforeGenerationReset)
      .Watch(T::GameTrellonEvents::GameTrellonReset)
      .Watch(GameEvents::GameStarted)
      .Watch(T::GameTrellonEvents::GameTrellonStarted)
      .Watch(GameEvents::GameLosed)
      .Watch(T::GameTrellonEvents::GameTrellonLosed)
      .Watch(GameEvents::ExitGameState)
      .Watch(T::GameTrellonEvents::ExitGameTrellonState);
  world.Play();
  // The one bot takes the one place, which loses the level and so brings the two Losed events.
  world.Finish(world.bots[0]);
  world.manager->EnterStartLobbyState();
  EXPECT_EQ(watch.Raises(),
            (std::vector<std::string>{"PostEnterGameState", "EnterGameTrellonState", "PostEnterGameTrellonState",
                                      "BeforeGenerationReset", "GameTrellonReset", "GameStarted", "GameTrellonStarted",
                                      "GameLosed", "GameTrellonLosed", "ExitGameState", "ExitGameTrellonState"}));
}

// No fly-over of the finish will run (its tutorial is not in the game), so no fuel race waits for it,
// whether or not it is the mode's first level and whether or not the tutorial was seen.
TEST(ModeStates, AFuelRaceStartsOnEntryWhenItsFinishTutorialWasSeenOrWillNotRun) {
  for (const bool seen : {false, true}) {
    for (const bool first : {true, false}) {
      SCOPED_TRACE(std::string(seen ? "seen" : "not seen") + (first ? ", first fuel race" : ", second fuel race"));
      FlowWorld world;
      // An earlier level of the same mode makes Fuel the second one, so
      // GetLevelNumberOfGameModeType gives 2 instead of 1.
      if (!first) world.List(world.AddTemplate("Earlier", LevelSpec("LevelTrellon").Trellon(1)));
      world.List(world.AddTemplate("Fuel", LevelSpec("LevelTrellon").Trellon(1)));
      world.host.Store().SetInt("level", first ? 0 : 1);
      if (seen) world.host.Store().SetInt(Kestrin::PrefsKeys::ShowFinishTutorialKey, 1);
      world.BuildScene();
      world.Start();
      world.Play();
      EXPECT_EQ(world.levels->GetLevelNumberOfGameModeType(), first ? 1 : 2);
      EXPECT_TRUE(world.Game()->IsNeedToStartGameOnEnter());
      EXPECT_TRUE(world.Game()->IsGameStarted());
    }
  }
}

TEST(ModeStates, ARaceWithoutAPodiumIsWonByThePlayersFinishAndBotsDecideNothing) {
  for (const char* cls : {"LevelDefault", "LevelDefaultTrivia", "LevelTipToe"}) {
    SCOPED_TRACE(cls);
    FlowWorld world;
    world.LobbyWith("Bare", LevelSpec(cls).NoPodium());
    world.Play();
    // With its podium LevelDefault is lost on the third bot's finish; here a fourth finish still
    // leaves the race open.
    EXPECT_EQ(Play(world, "BBBB"), "----");
    EXPECT_GE(world.host.Logs().Count(eng::LogType::Error, "has no finish podium"), 1);
    EXPECT_EQ(Play(world, "P"), "W");
    EXPECT_EQ(world.Stored("coins"), 100) << "no podium pays entry 0";
  }
}

TEST(ModeStates, AFuelRaceWithoutItsInfosHasNoBotsAndTheDefaultTicks) {
  FlowWorld world;
  world.LobbyWith("Fuel", LevelSpec("LevelTrellon"));
  world.Play();
  // Entering the level may have logged as well. After clearing, the two questions below account
  // for exactly two errors.
  world.host.Logs().Clear();
  EXPECT_EQ(world.Game()->GetBotsCount(), 0);
  EXPECT_EQ(world.settings->tikCount(), 4);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "LevelTrellonInfos"), 2);
}

TEST(ModeStates, TheTicksOfTheColourCallAreAskedOnlyInsideAGameState) {
  FlowWorld world;
  world.LobbyWith("Race");
  // Play was not called, so the manager is still in the lobby. The question throws there rather
  // than falling back to 4.
  EXPECT_THROW(world.settings->tikCount(), std::logic_error);
}

}  // namespace
