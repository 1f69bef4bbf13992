// The first tiles race on the shipped content, raced for real by the three bots: the podium, the outcome
// and the bots' end states, with the player idle or finishing first; and a whole level steered by the
// autopilot, raced twice from one seed, racer by racer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/generation_manager.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/racers/bots/bot_manager.h"
#include "game/racers/bots/bots_navigation.h"
#include "game/racers/character.h"
#include "game/racers/character/state_name.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/player_manager.h"
#include "tests/apps/game_run.h"
#include "tests/apps/sure_footed_bots.h"
#include "tools/race_driver/autopilot.h"

namespace {

using road_test::GameRun;
using Zarvik::Game::BotManager;
using Zarvik::Game::Character;
using Zarvik::Game::GameEvents;

// A level of the tiles race lasts well under two minutes of game time (64 frames a second).
constexpr int kLevelFrames = 64 * 150;

Zarvik::Game::FinishPedestal* Podium() {
  auto* pedestals = Zarvik::Game::FinishPedestalManager::GetInstance();
  return pedestals ? pedestals->GetFinishPedestal() : nullptr;
}

Character* Player() { return Zarvik::Game::PlayerManager::GetInstance()->GetCharacter(); }

/// The racing bots' managers, by index.
std::vector<BotManager*> Managers(GameRun& run) {
  std::vector<BotManager*> managers = run.host.GetEngine().FindObjectsOfType<BotManager>(true);
  std::sort(managers.begin(), managers.end(), [](auto* a, auto* b) { return a->botIndex < b->botIndex; });
  return managers;
}

bool Decided() {
  auto* game = Zarvik::Global::GlobalGameManager::GetInstance()->TryGetGameState();
  return game->IsGameSucceed() || game->IsGameLosed();
}

/// What the end of a level raises, in the order it is raised, with the podium's count at each raise, and
/// the bots in their order of turning around at the finish.
struct BotsRaceEndOfLevel {
  std::vector<std::string> raises;
  std::vector<Character*> arrivals;
  Kestrin::SubscriptionSet listening;

  BotsRaceEndOfLevel() {
    listening.Add(GameEvents::BotFinishRotateAround, Kestrin::Bind<&BotsRaceEndOfLevel::OnBotFinish>(this))
        .Add(GameEvents::PlayerFinishRotateAround, Kestrin::Bind<&BotsRaceEndOfLevel::OnPlayerFinish>(this))
        .Add(GameEvents::FinishPedestalLimitReached, Kestrin::Bind<&BotsRaceEndOfLevel::OnFull>(this))
        .Add(GameEvents::GameSucceed, Kestrin::Bind<&BotsRaceEndOfLevel::OnSucceed>(this))
        .Add(GameEvents::GameLosed, Kestrin::Bind<&BotsRaceEndOfLevel::OnLost>(this));
  }
  void OnBotFinish(Character* c) {
    arrivals.push_back(c);
    Note("bot finish");
  }
  void OnPlayerFinish() { Note("player finish"); }
  void OnFull() { Note("podium full"); }
  void OnSucceed() { Note("succeed"); }
  void OnLost() { Note("lost"); }
  void Note(const std::string& what) {
    auto* podium = Podium();
    raises.push_back(what + " " + std::to_string(podium ? podium->GetCharacters().size() : 0));
  }
};

TEST(BotsRaceTest, TheBakeOfTheSpawnedLevelHoldsEveryTileAndReachesThePointPastTheFinish) {
  GameRun run;
  run.PlayToTheStart();
  auto* nav = Zarvik::Game::BotsNavigation::Instance();
  auto* level = Zarvik::Game::GenerationManager::GetInstance()->TryGetSpawnedLevelWithTiles();
  ASSERT_NE(level, nullptr);
  ASSERT_FALSE(level->GetAllTiles().empty());
  for (const Zarvik::Game::ITile* tile : level->GetAllTiles()) {
    const eng::Vector3 at = tile->GetTransform()->GetPosition();
    EXPECT_TRUE(nav->FindNearest(at, 0.5f).has_value()) << "tile at " << at.x << ", " << at.z;
  }
  // Each bot, from its start pose, has a path to the point past the finish it runs to after the outcome.
  for (BotManager* m : Managers(run)) {
    eng::Vector3 from = m->GetCharacter()->GetTransform()->GetPosition();
    from.y = 0;
    EXPECT_TRUE(nav->TryCalculatePath(from, m->stateGameDefaultBotLose.CalculateNextPointToMove()).has_value()) << m->botIndex;
  }
}

TEST(BotsRaceTest, WithThePlayerIdleTheThreeBotsFillThePodiumInTheirOrderOfArrivalAndTheLevelIsLost) {
  GameRun run;
  run.PlayToTheStart();
  const std::vector<BotManager*> managers = Managers(run);
  ASSERT_EQ(managers.size(), 3u);
  const auto sure = bots_test::SureFooted(managers);
  bots_test::UseSettings(managers, sure);
  BotsRaceEndOfLevel end;
  const std::vector<Character*>& arrivals = end.arrivals;
  run.host.StepUntil([] { return Decided(); }, kLevelFrames, "the level decided by the bots");
  run.host.Step(64 * 3);

  // The limit comes when the third racer takes its place, before that racer turns around on it; the level
  // is lost at the first turn-around that finds the podium full. Bots close behind each other may take their
  // places before the one ahead has turned around, so only that order is fixed, not the whole sequence.
  const auto at = [&](const std::string& what) {
    return std::find(end.raises.begin(), end.raises.end(), what) - end.raises.begin();
  };
  EXPECT_EQ(std::count_if(end.raises.begin(), end.raises.end(), [](const std::string& r) { return r.rfind("bot finish", 0) == 0; }), 3)
      << ::testing::PrintToString(end.raises);
  EXPECT_EQ(std::count(end.raises.begin(), end.raises.end(), "podium full 3"), 1) << ::testing::PrintToString(end.raises);
  EXPECT_EQ(std::count(end.raises.begin(), end.raises.end(), "lost 3"), 1) << ::testing::PrintToString(end.raises);
  EXPECT_EQ(end.raises.front(), "bot finish 1");
  EXPECT_LT(at("podium full 3"), at("bot finish 3")) << ::testing::PrintToString(end.raises);
  EXPECT_EQ(at("lost 3"), at("bot finish 3") + 1) << ::testing::PrintToString(end.raises);
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_EQ(Podium()->GetCharacters(), arrivals) << "the podium holds the bots in their order of arrival";
  for (BotManager* m : managers) {
    EXPECT_NE(std::find(arrivals.begin(), arrivals.end(), m->GetCharacter()), arrivals.end()) << m->botIndex;
    EXPECT_TRUE(m->GetCurrentState() == &m->stateGameDefaultBotFinishedOnPedestal || m->GetCurrentState() == &m->stateStop)
        << m->botIndex << ": " << m->debugInfo;
  }
  EXPECT_FALSE(Podium()->HasPlayerOnPedestal());
  EXPECT_EQ(Zarvik::Game::PlayerManager::GetInstance()->GetCurrentState(),
            &Zarvik::Game::PlayerManager::GetInstance()->stateGameDefaultPlayerLose);
}

TEST(BotsRaceTest, APlayerFinishingFirstWinsAndTheBotsRunToThePodiumAndStopOnceItIsFull) {
  GameRun run;
  run.PlayToTheStart();
  const std::vector<BotManager*> managers = Managers(run);
  ASSERT_EQ(managers.size(), 3u);
  run.host.Step(64);  // the bots set off
  BotsRaceEndOfLevel end;
  ASSERT_TRUE(run.driver->FinishPlayer());
  // The outcome comes with the player's turn-around on the first place.
  EXPECT_EQ(end.raises, (std::vector<std::string>{"player finish 1", "succeed 1"}));
  for (BotManager* m : managers)
    EXPECT_EQ(m->GetCurrentState(), &m->stateGameDefaultBotLose) << m->botIndex << ": " << m->debugInfo;

  run.host.StepUntil([] { return !Podium()->HasAvailablePlaces(); }, kLevelFrames, "the podium full");
  run.host.Step(64 * 3);
  // Both bots take their places before either turns around on it; the third place taken fills the podium.
  EXPECT_EQ(end.raises, (std::vector<std::string>{"player finish 1", "succeed 1", "podium full 3", "bot finish 3",
                                                  "bot finish 3"}));
  const std::vector<Character*> podium = Podium()->GetCharacters();
  ASSERT_EQ(podium.size(), 3u);
  EXPECT_EQ(podium[0], Player());
  for (BotManager* m : managers) {
    const auto place = std::find(podium.begin(), podium.end(), m->GetCharacter()) - podium.begin();
    // The bot whose arrival filled the podium stops as the one left out does; the earlier one stands on it.
    BotManager::BotManagerState* expected = place == 1 ? static_cast<BotManager::BotManagerState*>(&m->stateGameDefaultBotFinishedOnPedestal)
                                                       : &m->stateStop;
    EXPECT_EQ(m->GetCurrentState(), expected) << m->botIndex << " at place " << place << ": " << m->debugInfo;
  }
  // Stopped bots stay where they are.
  std::vector<eng::Vector3> before;
  for (BotManager* m : managers) before.push_back(m->GetCharacter()->GetTransform()->GetPosition());
  run.host.Step(64 * 2);
  for (std::size_t i = 0; i < managers.size(); ++i) {
    const eng::Vector3 p = managers[i]->GetCharacter()->GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, before[i].x, 0.05f) << i;
    EXPECT_NEAR(p.z, before[i].z, 0.05f) << i;
  }
}

/// One level steered by the autopilot: a hash of every racer's position and state at each second.
std::vector<std::uint64_t> RaceOneLevel(int& choices, bool& decided) {
  GameRun run;
  Tools::Autopilot* pilot = run.AddAutopilot();
  run.PlayToTheStart();
  std::vector<Character*> racers{Player()};
  for (BotManager* m : Managers(run)) racers.push_back(m->GetCharacter());
  std::vector<std::uint64_t> seconds;
  for (int frame = 1; frame <= kLevelFrames && !Decided(); ++frame) {
    run.host.Step();
    if (frame % 64) continue;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (Character* c : racers) {
      const eng::Vector3 p = c->GetTransform()->GetPosition();
      // Millimetres: the same run gives the same bits, a drift of a millimetre shows.
      for (float v : {p.x, p.y, p.z}) mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(v * 1000)));
      for (char ch : Zarvik::Game::StateName(*c->GetCurrentState())) mix(static_cast<unsigned char>(ch));
    }
    seconds.push_back(h);
  }
  choices = pilot->ChoicesCount();
  decided = Decided();
  return seconds;
}

TEST(BotsRaceTest, OneLevelRacedTwiceFromOneSeedRacesTheSameRacerByRacerEverySecond) {
  int choices[2] = {0, 0};
  bool decided[2] = {false, false};
  const auto first = RaceOneLevel(choices[0], decided[0]);
  const auto second = RaceOneLevel(choices[1], decided[1]);
  EXPECT_TRUE(decided[0]) << "the level ends within " << kLevelFrames / 64 << " s";
  EXPECT_GT(choices[0], 3) << "the autopilot chooses at every colour call";
  EXPECT_EQ(choices[0], choices[1]);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "the runs part at second " << i + 1;
}

}  // namespace
