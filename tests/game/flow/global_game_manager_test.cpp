// The main state machine: the orders in which it raises the hubs' events on the way into a level, through
// its one decision and back to the lobby; the switch made at full cover of the fade to a target picked
// before it; the deferred level increase; the choice between bonus levels.
#include "game/flow/global_game_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <type_traits>
#include <variant>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/lobby_events.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_events.h"
#include "game/levels/world_map_level_settings.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;
using Zarvik::Game::GameModeType;
using Zarvik::Global::GlobalEvents;
using Zarvik::Lobby::LobbyEvents;
using Strings = std::vector<std::string>;
namespace Default = Zarvik::GameDefault;
namespace Choice = Zarvik::GameChoiceBonus;

// Every state, reset and outcome event of the road through a Default level, and the countdown request.
void WatchTheRoad(Kestrin::Testing::EventWatcher& watch) {
  // The watcher records the names of these events in the order they are raised. An event not
  // listed here leaves no trace, so the exact comparisons below say nothing about it.
  watch.Watch(LobbyEvents::EnterLobbyStartState)
      .Watch(LobbyEvents::PostEnterLobbyStartState)
      .Watch(LobbyEvents::ExitLobbyStartState)
      .Watch(GameEvents::EnterGameState)
      .Watch(GameEvents::PostEnterGameState)
      .Watch(GameEvents::LevelIncreased)
      .Watch(GameEvents::BeforeGenerationReset)
      .Watch(GameEvents::Generation)
      .Watch(GameEvents::AfterGenerationPreReset)
      .Watch(GameEvents::AfterGenerationReset)
      .Watch(GameEvents::AfterGenerationPostReset)
      .Watch(GameEvents::GameStarted)
      .Watch(GameEvents::GameSucceed)
      .Watch(GameEvents::GameLosed)
      .Watch(GameEvents::ExitGameState)
      .Watch(Default::GameDefaultEvents::EnterGameDefaultState)
      .Watch(Default::GameDefaultEvents::ExitGameDefaultState)
      .Watch(Default::GameDefaultEvents::GameDefaultReset)
      .Watch(Default::GameDefaultEvents::GameDefaultStarted)
      .Watch(Default::GameDefaultEvents::GameDefaultSucceed)
      .Watch(Default::GameDefaultEvents::GameDefaultLosed)
      .Watch(Choice::GameChoiceBonusEvents::EnterGameChoiceBonusState)
      .Watch(Choice::GameChoiceBonusEvents::ExitGameChoiceBonusState)
      .Watch(Choice::GameChoiceBonusEvents::GameChoiceBonusAccepted)
      .Watch(Kestrin::Events::RequestCountdown);
}

// The order other code relies on: the lobby is left before the game is entered, the general event
// comes before the mode's own one, and the level is generated and reset before anything starts.
// The countdown is asked for last, when all listeners know the game has started.
const Strings kEnterDefault{"ExitLobbyStartState",     "EnterGameState",        "PostEnterGameState",
                            "EnterGameDefaultState",   "BeforeGenerationReset", "Generation",
                            "AfterGenerationPreReset", "AfterGenerationReset",  "AfterGenerationPostReset",
                            "GameDefaultReset",        "GameStarted",           "GameDefaultStarted",
                            "RequestCountdown"};

struct StoredValues {
  int level, increase, coins, bricks;
  // Lets the tests compare all four values at once with EXPECT_EQ.
  bool operator==(const StoredValues&) const = default;
};

// Found by GoogleTest through its name and argument type; without it a failed comparison would
// print raw bytes.
void PrintTo(const StoredValues& s, std::ostream* os) {
  *os << "level " << s.level << ", lvl.incr " << s.increase << ", coins " << s.coins << ", bricks " << s.bricks;
}

// Read from the store and not from the managers, so it shows what would survive a restart. A key
// never written reads as 0.
StoredValues Stored(FlowWorld& world) {
  return {world.Stored("level"), world.Stored("lvl.incr"), world.Stored("coins"), world.Stored("bricks")};
}

// Two race templates, the player in the lobby, the fade waiting for the test's word.
class RoadTest : public ::testing::Test {
 protected:
  // First is listed before LobbyWith appends Second, so the stored level 0 plays First. The fade
  // is told to wait, and the watcher connected, only once the lobby is reached; the records
  // therefore start empty.
  void SetUp() override {
    world.List(world.AddTemplate("First"));
    world.LobbyWith("Second");
    world.fade.immediate = false;
    WatchTheRoad(watch);
  }

  FlowWorld world;
  Kestrin::Testing::EventWatcher watch;
};

TEST_F(RoadTest, AWonLevelRaisesEachStepInOrderAndCommitsTheIncreaseOnTheWayBack) {
  world.Play();
  EXPECT_TRUE(watch.Raises().empty()) << "nothing switches before the fade covers the screen";
  // Pressing Play leaves exactly one switch waiting, and Cover is what performs it.
  ASSERT_EQ(world.fade.pending.size(), 1u);
  world.fade.Cover();
  EXPECT_EQ(watch.Raises(), kEnterDefault);
  EXPECT_EQ(Stored(world), (StoredValues{0, 0, 0, 0}));

  watch.Clear();
  // The podium is empty, so the player takes first place: 100 coins and 3 bricks in the world's
  // settings.
  world.Finish(world.player);
  EXPECT_EQ(watch.Raises(), (Strings{"GameSucceed", "GameDefaultSucceed"}));
  EXPECT_EQ(Stored(world), (StoredValues{0, 1, 100, 3})) << "paid for first place, the increase only requested";

  watch.Clear();
  world.manager->EnterStartLobbyState();
  // The win is not committed when the lobby is requested, only when the switch is made.
  EXPECT_TRUE(watch.Raises().empty());
  world.fade.Cover();
  // The increase comes before the game state is left, so listeners to the exit and to the lobby
  // already see the new level.
  EXPECT_EQ(watch.Raises(), (Strings{"LevelIncreased", "ExitGameState", "ExitGameDefaultState", "EnterLobbyStartState",
                                     "PostEnterLobbyStartState"}));
  // The request is used up: lvl.incr goes back to 0 as level goes to 1, so the same win cannot
  // count twice.
  EXPECT_EQ(Stored(world), (StoredValues{1, 0, 100, 3}));
  EXPECT_EQ(world.generation->TryGetSpawnedLevel(), nullptr);
}

TEST_F(RoadTest, ALostLevelPaysNothingAndTheNextPlayEntersItAgain) {
  world.Play();
  world.fade.Cover();
  const eng::Template* played = world.settings->levelSettingsGroups[0].levels[0];
  // The three bots fill the three places of the podium. The player's finish then finds none free,
  // and that makes it a loss.
  for (int i = 0; i < 3; ++i) world.Finish(world.bots[static_cast<std::size_t>(i)]);
  world.Finish(world.player);
  EXPECT_TRUE(world.Game()->IsGameLosed());
  watch.Clear();
  world.manager->EnterStartLobbyState();
  world.fade.Cover();
  // The same way back as after a win, but without LevelIncreased.
  EXPECT_EQ(watch.Raises(), (Strings{"ExitGameState", "ExitGameDefaultState", "EnterLobbyStartState", "PostEnterLobbyStartState"}));
  EXPECT_EQ(Stored(world), (StoredValues{0, 0, 0, 0}));
  // Compared with the first template itself, as the level to play next must be the one just lost
  // and not merely one of the same mode.
  EXPECT_EQ(world.levels->GetCurrentLevelTemplate(), Zarvik::Game::ILevel::OfTemplate(*played));
}

TEST_F(RoadTest, TheOutcomeIsDecidedOnceWhateverFollows) {
  world.Play();
  world.fade.Cover();
  watch.Clear();
  world.Finish(world.player);
  // Each of these could decide a running level: a second win, a loss, then the bots' finishes.
  // None may raise an outcome event or pay again.
  world.Game()->TrySuccessGame();
  world.Game()->TryLoseGame();
  for (auto* bot : world.bots) world.Finish(bot);
  EXPECT_EQ(watch.Raises(), (Strings{"GameSucceed", "GameDefaultSucceed"}));
  EXPECT_EQ(world.Stored("coins"), 100) << "paid once";
}

TEST_F(RoadTest, TheOldStateKeepsRunningUntilTheFadeCoversTheScreen) {
  world.Play();
  world.fade.Cover();
  // Only a request so far, since the fade is waiting. The game state stays current and keeps its
  // listeners.
  world.manager->EnterStartLobbyState();
  // Still in the level: a finish before full cover decides it.
  world.Finish(world.player);
  EXPECT_TRUE(world.Game()->IsGameSucceed());
  watch.Clear();
  world.fade.Cover();
  // The finish made during the fade counts in full, as its increase is committed by the switch
  // that was already waiting.
  EXPECT_EQ(watch.Raises().front(), "LevelIncreased");
  EXPECT_FALSE(world.manager->IsGameState());
}

TEST_F(RoadTest, AResetCommitsAPendingIncreaseBeforeTheGenerationAndReplayingDoesNotStartTheLevel) {
  world.Play();
  world.fade.Cover();
  world.Finish(world.player);
  watch.Clear();
  // Replaying goes through the fade too, so the finished level stays until Cover.
  world.Game()->ReplayGameMode();
  world.fade.Cover();
  // The increase has to come before Generation, or the level just won would be built again. No
  // enter, exit or start event follows, because the state stays the same and only its level is
  // rebuilt.
  EXPECT_EQ(watch.Raises(), (Strings{"LevelIncreased", "BeforeGenerationReset", "Generation", "AfterGenerationPreReset",
                                     "AfterGenerationReset", "AfterGenerationPostReset", "GameDefaultReset"}));
  auto* game = world.Game();
  // The reset clears the started flag as well as the old outcome, so the rebuilt level can be
  // decided afresh.
  EXPECT_FALSE(game->IsGameStarted());
  EXPECT_FALSE(game->IsGameSucceed());
  EXPECT_FALSE(game->IsGameLosed());
  EXPECT_EQ(Stored(world).level, 1);
  // The mode's handlers stayed: the rebuilt level is still decided by the podium.
  world.Finish(world.player);
  // `game` was fetched before this second finish and is still valid, because a reset keeps the
  // state object.
  EXPECT_TRUE(game->IsGameSucceed());
}

// Both checks are made from inside the events, because afterwards the order could no longer be
// seen.
TEST_F(RoadTest, TheRunningStateIsSetBeforeItsEnterAndTheLevelCountersAreResetBeforeTheStart) {
  // Three different amounts, so that a counter left standing shows which one it is: coins alone
  // would make the probe read "counters 700".
  world.coins->IncreaseCoinsWithoutNotify(7);
  world.bricks->IncreaseCoinsWithoutNotify(8);
  world.gems->IncreaseCoinsWithoutNotify(9);
  struct Probe {
    FlowWorld* world;
    std::vector<std::string> seen;
    void OnEnterGameState() {
      // Asked first, since TryGetGameState throws when no game state is current. If the state were
      // set after its enter event, this would record "not a game state".
      seen.push_back(world->manager->IsGameState() ? world->manager->TryGetGameState()->GetStateName() : "not a game state");
    }
    void OnGameStarted() {
      seen.push_back("counters " + std::to_string(world->coins->GetCoinsCountOnLevel()) +
                     std::to_string(world->bricks->GetCoinsCountOnLevel()) +
                     std::to_string(world->gems->GetCoinsCountOnLevel()));
    }
  } probe{&world, {}};
  // Declared after the probe, so it goes out of scope before the object its handlers point to.
  Kestrin::SubscriptionSet listening;
  listening.Add(GameEvents::EnterGameState, Kestrin::Bind<&Probe::OnEnterGameState>(&probe))
      .Add(GameEvents::GameStarted, Kestrin::Bind<&Probe::OnGameStarted>(&probe));
  world.Play();
  world.fade.Cover();
  EXPECT_EQ(probe.seen, (Strings{"GlobalGameManagerStateGameDefault", "counters 000"}));
  // The balance in the store keeps the 7 coins although the count for the level is back at 0.
  EXPECT_EQ(world.Stored("coins"), 7) << "only the level's earned amounts are reset";
}

// Arena is level 0 and Race is level 1. A target looked up at full cover would follow the changed
// store and enter the Default mode.
TEST(GlobalGameManager, TheTargetIsPickedWhenPlayIsPressedNotWhenTheFadeCovers) {
  FlowWorld world;
  world.List(world.AddTemplate("Arena", LevelSpec("LevelArena").NoPodium()));
  world.LobbyWith("Race");
  world.fade.immediate = false;
  world.Play();
  // The stored level moves on before the fade covers (another screen's skip): the request still stands.
  world.host.Store().SetInt("level", 1);
  world.fade.Cover();
  EXPECT_EQ(world.Game()->GetGameModeType(), GameModeType::GameArena);
}

// The level starts in both cases. With a booster selection the start itself must not ask for the
// countdown, or it would run while the player is still choosing.
TEST(GlobalGameManager, ThePowerUpChoiceOfALevelRequestsTheCountdownItself) {
  for (const bool booster : {false, true}) {
    SCOPED_TRACE(booster ? "with LevelBoosterSelection" : "without");
    FlowWorld world;
    world.LobbyWith("Race", booster ? LevelSpec().BoosterSelection() : LevelSpec());
    Kestrin::Testing::EventWatcher watch;
    watch.Watch(Kestrin::Events::RequestCountdown).Watch(GameEvents::GameStarted);
    world.Play();
    EXPECT_EQ(watch.Count(GameEvents::GameStarted), 1u);
    EXPECT_EQ(watch.Count(Kestrin::Events::RequestCountdown), booster ? 0u : 1u);
  }
}

// The scene is built but Start is not called at first, so the manager is still idle for the first
// check.
TEST(GlobalGameManager, OutsideAGameStateAskingForItIsAProgrammingError) {
  FlowWorld world;
  world.List(world.AddTemplate("Race"));
  world.BuildScene();
  auto expectRefused = [&](const char* where) {
    SCOPED_TRACE(where);
    EXPECT_FALSE(world.manager->IsGameState());
    // Caught by hand because the exact message is compared too, which EXPECT_THROW alone would not
    // do.
    try {
      world.manager->TryGetGameState();
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "BUG! Trying to get Game State but currently is not game state.");
    }
  };
  EXPECT_STREQ(world.manager->GetCurrentState()->GetStateName(), "GlobalGameManagerStateIdle");
  expectRefused("idle");
  world.Start();
  expectRefused("lobby");
  // The debug text is read after a frame has run in the new state.
  world.host.Step();
  EXPECT_EQ(world.manager->GetDebugInfo(), "GlobalGameManagerStateLobbyStart");
}

TEST(GlobalGameManager, AModeWithoutAGameStateIsReportedAndNothingSwitches) {
  FlowWorld world;
  world.LobbyWith("Race");
  world.fade.immediate = false;
  // RandomInfo has no state at all, GameChoiceBonus has one that is not a game state and is
  // entered by another road, and 42 is no named mode. All three must be turned down in the same
  // way.
  for (const GameModeType mode : {GameModeType::RandomInfo, GameModeType::GameChoiceBonus, static_cast<GameModeType>(42)}) {
    // Cleared for each mode, so that one error per request is what gets counted.
    world.host.Logs().Clear();
    world.manager->EnterGameModeState(mode);
    // The refusal comes before the fade is asked for, so the screen is never covered for a switch
    // that cannot happen.
    EXPECT_TRUE(world.fade.pending.empty());
    EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "No game state plays"), 1);
  }
  EXPECT_STREQ(world.manager->GetCurrentState()->GetStateName(), "GlobalGameManagerStateLobbyStart");
}

TEST(GlobalGameManager, AStateThatIsAlreadyRunningIsNotEnteredAgain) {
  FlowWorld world;
  world.LobbyWith("Race");
  world.fade.immediate = false;
  world.Play();
  world.Play();  // a double tap
  // Connected after both presses and before the cover, so it records only what the switching does.
  Kestrin::Testing::EventWatcher watch;
  WatchTheRoad(watch);
  world.fade.Cover();
  // However many switches were waiting, the road is walked once: no second exit, enter or
  // generation.
  EXPECT_EQ(watch.Raises(), kEnterDefault);
}

// The app is closed on the success screen: the win's increase is still only requested in the store.
TEST(GlobalGameManager, AWinLeftPendingWhenTheAppClosedCountsBeforeTheLobbyShows) {
  // Declared outside the block, because it has to outlive the first world and carry its store over
  // to the second.
  std::map<std::string, eng::MemoryKeyValueStore::Value, std::less<>> kept;
  {
    FlowWorld world;
    world.List(world.AddTemplate("First"));
    world.LobbyWith("Second");
    world.Play();
    world.Finish(world.player);
    ASSERT_EQ(Stored(world), (StoredValues{0, 1, 100, 3}));
    // Copied while the win is still only requested, before any return to the lobby could commit
    // it.
    kept = world.host.Store().Values();
  }
  FlowWorld world;
  // The values are variants, so each is written back through the setter of its own type. Anything
  // that is neither int nor float goes through SetString.
  for (const auto& [key, value] : kept) std::visit([&, k = key](const auto& v) {
      using V = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<V, int>) world.host.Store().SetInt(k, v);
      else if constexpr (std::is_same_v<V, float>) world.host.Store().SetFloat(k, v);
      else world.host.Store().SetString(k, v);
    }, value);
  // The same two levels in the same order, because the stored number only means something against
  // the list.
  world.List(world.AddTemplate("First"));
  const eng::Template* second = world.AddTemplate("Second");
  world.List(second);
  world.BuildScene();
  Kestrin::Testing::EventWatcher watch;
  WatchTheRoad(watch);
  world.Start();
  // The pending win is committed before the lobby is entered, so the lobby never shows the level
  // already won.
  EXPECT_EQ(watch.Raises(), (Strings{"LevelIncreased", "EnterLobbyStartState", "PostEnterLobbyStartState"}));
  // Only the level moves. The coins and bricks were paid at the finish and are not paid a second
  // time.
  EXPECT_EQ(Stored(world), (StoredValues{1, 0, 100, 3}));
  EXPECT_EQ(world.levels->GetCurrentLevelTemplate(), Zarvik::Game::ILevel::OfTemplate(*second));
}

// A bonus choice offering Arena at 40 coins and Bonus at 60, between two races; the accepted offer is played
// from the world map's list of its mode.
class BonusChoiceTest : public ::testing::Test {
 protected:
  // Level 1 is the choice, and it is stored before Start so that Play leads straight to it. The
  // fade is immediate until the lobby is reached and waits from then on, so Play needs a Cover
  // here. BonusArena is put only in the world map's list, never in the main one.
  void SetUp() override {
    world.List(world.AddTemplate("Race"));
    const std::string choice = R"({"name": "Choice", "components": [{"$type": "LevelGameChoiceBonus",
        "gameModes": [{"price": 40, "gameModeType": 1}, {"price": 60, "gameModeType": 2}]}]})";
    world.List(world.resources.AddForTests(
        "Levels/Choice", eng::Template::FromJson(eng::ParseJson(choice, "Choice"), "Choice.tpl.json")));
    world.List(world.AddTemplate("After"));
    auto* lists = world.resources.AddForTests("Settings/WorldMapLevelSettings",
                                              std::make_unique<Zarvik::WorldMap::WorldMapLevelSettings>());
    arena = world.AddTemplate("BonusArena", LevelSpec("LevelArena").NoPodium());
    lists->gameModes.push_back({"", GameModeType::GameArena, {arena}});
    world.BuildScene();
    world.host.Store().SetInt("level", 1);
    world.Start();
    world.fade.immediate = false;
    WatchTheRoad(watch);
    world.Play();
    world.fade.Cover();
  }
  Zarvik::Global::GlobalGameManager::GlobalGameManagerStateGameChoiceBonus* ChoiceState() {
    return world.manager->GetGameChoiceBonusState();
  }

  FlowWorld world;
  Kestrin::Testing::EventWatcher watch;
  const eng::Template* arena = nullptr;
};

TEST_F(BonusChoiceTest, PlayEntersTheChoiceWhichReadsItsOffers) {
  // No EnterGameState here: the choice is a state of its own, and TryGetGameState cannot be used
  // during it.
  EXPECT_EQ(watch.Raises(), (Strings{"ExitLobbyStartState", "EnterGameChoiceBonusState"}));
  EXPECT_EQ(world.manager->GetCurrentState(), ChoiceState());
  EXPECT_EQ(ChoiceState()->GetGameModeTypeByIndex(1), GameModeType::GameBonus);
  EXPECT_EQ(ChoiceState()->GetGameModePriceByIndex(0), 40);
  // There are two offers, so index 2 is the first one past the end.
  EXPECT_THROW(ChoiceState()->GetGameModeTypeByIndex(2), std::out_of_range);
}

TEST_F(BonusChoiceTest, DecliningCountsTheChoiceAsPassedBeforeTheFade) {
  watch.Clear();
  ChoiceState()->DeclineGameModes();
  // Unlike a win, declining commits at once and does not leave a request for the switch.
  EXPECT_EQ(watch.Raises(), (Strings{"LevelIncreased"}));
  EXPECT_EQ(Stored(world), (StoredValues{2, 0, 0, 0}));
  world.fade.Cover();
  // The record was not cleared in between, so it also shows that the switch adds no second
  // LevelIncreased.
  EXPECT_EQ(watch.Raises(), (Strings{"LevelIncreased", "ExitGameChoiceBonusState", "EnterLobbyStartState",
                                     "PostEnterLobbyStartState"}));
}

TEST_F(BonusChoiceTest, AnAcceptedOfferPlaysItsModesBonusLevelAndAWinAdvancesTheChoiceLevel) {
  watch.Clear();
  // The offer costs 40 and the player has no coins, yet it is accepted: this call does not check
  // the balance, so that is up to the caller.
  ChoiceState()->AcceptGameModeByIndex(0);
  EXPECT_EQ(watch.Raises(), (Strings{"GameChoiceBonusAccepted(1)"}));
  world.fade.Cover();
  // Entry 0 is still the accepted event from before the fade, so the switch starts at entry 1.
  EXPECT_EQ(watch.Raises()[1], "ExitGameChoiceBonusState");
  EXPECT_EQ(watch.Raises()[2], "EnterGameState");
  ASSERT_TRUE(world.manager->IsGameState());
  EXPECT_EQ(world.Game()->GetGameModeType(), GameModeType::GameArena);
  EXPECT_EQ(world.generation->TryGetSpawnedLevel()->GetGameObject()->GetName(), "BonusArena");

  // Three calls, one for each bot in the scene; with the last rival out the arena is won.
  for (int i = 0; i < 3; ++i) GameEvents::BotFallOut.Call();
  EXPECT_TRUE(world.Game()->IsGameSucceed());
  EXPECT_FALSE(world.bonusChoice->IsBonusLevelAccepted()) << "the win ends the accepted offer";
  // The bonus list has its own position for each mode, and it moves on at the win, so the next
  // offer of this mode takes the next entry.
  EXPECT_EQ(world.bonusChoice->GetGameModeLevelIndex(GameModeType::GameArena), 1);
  // The main level is still 1, with its increase requested as for any other win. It moves past the
  // choice on the way back to the lobby.
  EXPECT_EQ(Stored(world), (StoredValues{1, 1, 100, 3})) << "no podium pays entry 0";
  world.manager->EnterStartLobbyState();
  world.fade.Cover();
  EXPECT_EQ(Stored(world).level, 2);
}

TEST_F(BonusChoiceTest, LeavingAnAcceptedBonusLevelUndecidedEndsTheOffer) {
  ChoiceState()->AcceptGameModeByIndex(0);
  world.fade.Cover();
  ASSERT_TRUE(world.bonusChoice->IsBonusLevelAccepted());
  // No bot has fallen and nothing is decided, so this leaves the level without an outcome.
  world.manager->EnterStartLobbyState();
  world.fade.Cover();
  EXPECT_FALSE(world.bonusChoice->IsBonusLevelAccepted());
  // Nothing was won, so the same bonus level stays next in its list, and the main level stays at
  // the choice.
  EXPECT_EQ(world.bonusChoice->GetGameModeLevelIndex(GameModeType::GameArena), 0);
  EXPECT_EQ(Stored(world).level, 1);
}

}  // namespace
