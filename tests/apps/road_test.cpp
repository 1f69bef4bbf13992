// The whole road on the shipped content: the loading screen, the lobby, one level played by the race
// driver's commands, the outcome and the way back, watched as the exact raises of the hubs and the stored
// progress at each step.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/lobby_events.h"
#include "game/levels/mode_events.h"
#include "game/testing/game_host.h"
#include "tools/race_driver/race_driver.h"
#include "tools/tools_types.h"

namespace {

using Strings = std::vector<std::string>;
using Zarvik::Game::GameEvents;
using Zarvik::Global::GlobalEvents;
using Zarvik::Lobby::LobbyEvents;
using Zarvik::GameDefault::GameDefaultEvents;

struct Progress {
  int coins, bricks, incr, level;
  bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
  return os << "{coins " << p.coins << ", bricks " << p.bricks << ", lvl.incr " << p.incr << ", level " << p.level << "}";
}

Zarvik::Testing::GameHost::Options FromContent() {
  Zarvik::Testing::GameHost::Options o;
  o.contentRoot = std::string(GAME_SOURCE_DIR) + "/content";
  o.bootFramework = true;
  o.start = false;
  o.buildScenes = eng::LoadProject(o.contentRoot).buildScenes;
  return o;
}

eng::SimulatedPublisherSdk::Options ReadyAtOnce() {
  eng::SimulatedPublisherSdk::Options o;
  o.readyDelaySeconds = 0;
  return o;
}

/// One run of the game from its start scene, on the scripted publisher SDK.
class GameRun {
 public:
  /// `saved`: the store of an earlier run, copied in before the start (the app closed and opened again).
  explicit GameRun(const eng::MemoryKeyValueStore* saved = nullptr) {
    eng::Audio::UseNullBackend();
    Tools::RegisterToolsTypes();
    eng::Engine& engine = host.GetEngine();
    eng::ApplyProject(engine, project);
    eng::PublisherSdk::SetCurrent(&sdk);
    if (saved)
      for (const auto& [key, value] : saved->Values()) {
        if (const int* i = std::get_if<int>(&value)) host.Store().SetInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) host.Store().SetFloat(key, *f);
        if (const std::string* s = std::get_if<std::string>(&value)) host.Store().SetString(key, *s);
      }
    WatchTheRoad();
    engine.Start();
    host.StepUntil([this] { return InLobby(); }, 2000, "the lobby after start-up");
    host.StepUntil([this] { return watch.Count(GlobalEvents::ScreenLoaderHidden) > 0; }, 2000, "the loading screen gone");
    driver = engine.FindObjectOfType<Tools::RaceDriver>();
    if (!driver) throw std::runtime_error("the main scene has no race driver");
  }

  Zarvik::Global::GlobalGameManager* Manager() { return Zarvik::Global::GlobalGameManager::GetInstance(); }
  bool InLobby() { return Manager() && Manager()->GetCurrentState() == Manager()->GetLobbyStart(); }
  Progress Stored() {
    auto& s = host.Store();
    return {s.GetInt("coins", 0), s.GetInt("bricks", 0), s.GetInt("lvl.incr", 0), s.GetInt("level", 0)};
  }
  /// Play from the lobby, up to the racers' start.
  void PlayToTheStart() {
    if (!driver->Play()) throw std::runtime_error("Play was refused");
    host.StepUntil([this] { return driver->IsRaceRunning(); }, 2000, "the race's start");
  }
  void BackToTheLobby() {
    if (!driver->BackToLobby()) throw std::runtime_error("the way back was refused");
    host.StepUntil([this] { return InLobby(); }, 2000, "the lobby");
  }

  Zarvik::Testing::GameHost host{FromContent()};
  eng::ProjectSettings project = eng::LoadProject(FromContent().contentRoot);
  // The settings assets and templates, as the game loads them before its first scene.
  eng::Resources resources{FromContent().contentRoot, {.project = &project}};
  eng::SimulatedPublisherSdk sdk{ReadyAtOnce()};
  Kestrin::Testing::EventWatcher watch;
  Tools::RaceDriver* driver = nullptr;

 private:
  void WatchTheRoad() {
    watch.Watch(GlobalEvents::ScenePreLoadedAfterSplash)
        .Watch(GlobalEvents::SceneLoadedAfterSplash)
        .Watch(GlobalEvents::ScenePostLoadedAfterSplash)
        .Watch(GlobalEvents::ScreenLoaderHidden)
        .Watch(LobbyEvents::EnterLobbyStartState)
        .Watch(LobbyEvents::PostEnterLobbyStartState)
        .Watch(LobbyEvents::ExitLobbyStartState)
        .Watch(GameEvents::EnterGameState)
        .Watch(GameEvents::PostEnterGameState)
        .Watch(GameEvents::ExitGameState)
        .Watch(GameEvents::LevelIncreased)
        .Watch(GameEvents::BeforeGenerationReset)
        .Watch(GameEvents::Generation)
        .Watch(GameEvents::AfterGenerationPreReset)
        .Watch(GameEvents::AfterGenerationReset)
        .Watch(GameEvents::AfterGenerationPostReset)
        .Watch(GameEvents::GameStarted)
        .Watch(GameEvents::GameSucceed)
        .Watch(GameEvents::GameLosed)
        .Watch(GameEvents::PlayerFinishRotateAround)
        .Watch(GameEvents::FinishPedestalLimitReached)
        .Watch(GameDefaultEvents::EnterGameDefaultState)
        .Watch(GameDefaultEvents::ExitGameDefaultState)
        .Watch(GameDefaultEvents::GameDefaultReset)
        .Watch(GameDefaultEvents::GameDefaultStarted)
        .Watch(GameDefaultEvents::GameDefaultSucceed)
        .Watch(GameDefaultEvents::GameDefaultLosed)
        .Watch(Kestrin::Events::RequestCountdown)
        .Watch(Kestrin::Events::CountdownStart)
        .Watch(Kestrin::Events::CountdownTik)
        .Watch(Kestrin::Events::CountdownPreFinish)
        .Watch(Kestrin::Events::CountdownPostFinish);
  }
};

// A raise is recorded when the watcher's handler runs, after the handlers that were there before it: what a
// handler raises inside a raise is listed before it (the lobby inside the last start-up notice, the
// outcome inside the finish). The countdown starts on the frame after its request.
const Strings kStartUp = {"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash", "EnterLobbyStartState",
                          "PostEnterLobbyStartState", "ScenePostLoadedAfterSplash", "ScreenLoaderHidden"};
const Strings kToTheStart = {"ExitLobbyStartState", "EnterGameState", "PostEnterGameState", "EnterGameDefaultState",
                             "BeforeGenerationReset", "Generation", "AfterGenerationPreReset", "AfterGenerationReset",
                             "AfterGenerationPostReset", "GameDefaultReset", "GameStarted", "GameDefaultStarted",
                             "RequestCountdown", "CountdownStart", "CountdownTik(3)", "CountdownTik(2)",
                             "CountdownTik(1)", "CountdownPreFinish", "CountdownPostFinish"};

TEST(RoadTest, AWonLevelIsPaidOnTheWinAndCommittedWhenTheLobbyReturns) {
  GameRun run;
  EXPECT_EQ(run.watch.Raises(), kStartUp);
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));

  run.watch.Clear();
  run.PlayToTheStart();
  EXPECT_EQ(run.watch.Raises(), kToTheStart);
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));

  run.watch.Clear();
  ASSERT_TRUE(run.driver->FinishPlayer());
  EXPECT_EQ(run.watch.Raises(), (Strings{"GameSucceed", "GameDefaultSucceed", "PlayerFinishRotateAround"}));
  EXPECT_EQ(run.Stored(), (Progress{100, 3, 1, 0})) << "first place pays 100 coins and 3 bricks";
  EXPECT_FALSE(run.driver->FinishPlayer()) << "a finished racer finishes once";

  run.watch.Clear();
  run.BackToTheLobby();
  EXPECT_EQ(run.watch.Raises(), (Strings{"LevelIncreased", "ExitGameState", "ExitGameDefaultState",
                                         "EnterLobbyStartState", "PostEnterLobbyStartState"}));
  EXPECT_EQ(run.Stored(), (Progress{100, 3, 0, 1}));
  EXPECT_EQ(run.host.Logs().Count(eng::LogType::Error), 0);
}

TEST(RoadTest, ALostLevelPaysNothingAndStaysTheCurrentLevel) {
  GameRun run;
  run.PlayToTheStart();
  run.watch.Clear();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.driver->FinishNextBot()) << i;
  EXPECT_FALSE(run.driver->FinishNextBot()) << "every racing bot is on the podium";
  EXPECT_EQ(run.watch.Raises(), (Strings{"FinishPedestalLimitReached", "GameLosed", "GameDefaultLosed"}));
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));
  EXPECT_FALSE(run.driver->FinishPlayer()) << "nothing races after the outcome";

  run.watch.Clear();
  run.BackToTheLobby();
  EXPECT_EQ(run.watch.Raises(), (Strings{"ExitGameState", "ExitGameDefaultState", "EnterLobbyStartState",
                                         "PostEnterLobbyStartState"}));
  EXPECT_EQ(run.Stored(), (Progress{0, 0, 0, 0}));
}

TEST(RoadTest, AGameClosedAfterAWinCommitsTheLevelBeforeTheLobbyOnTheNextStart) {
  auto first = std::make_unique<GameRun>();
  first->PlayToTheStart();
  ASSERT_TRUE(first->driver->FinishPlayer());
  ASSERT_EQ(first->Stored(), (Progress{100, 3, 1, 0}));
  const eng::MemoryKeyValueStore saved = first->host.Store();
  first.reset();  // closed on the success screen

  GameRun again(&saved);
  EXPECT_EQ(again.watch.Raises(), (Strings{"ScenePreLoadedAfterSplash", "SceneLoadedAfterSplash", "LevelIncreased",
                                           "EnterLobbyStartState", "PostEnterLobbyStartState",
                                           "ScenePostLoadedAfterSplash", "ScreenLoaderHidden"}));
  EXPECT_EQ(again.Stored(), (Progress{100, 3, 0, 1})) << "paid once, committed once";
}

TEST(RoadTest, RacersActOnlyInARunningRace) {
  GameRun run;
  run.watch.Clear();
  EXPECT_FALSE(run.driver->FinishPlayer());
  EXPECT_FALSE(run.driver->KnockOutNextBot());
  EXPECT_FALSE(run.driver->Push());
  EXPECT_FALSE(run.driver->EndMemoriseRounds());
  EXPECT_FALSE(run.driver->BackToLobby()) << "already in the lobby";
  EXPECT_TRUE(run.watch.Raises().empty());

  run.PlayToTheStart();
  run.watch.Clear();
  EXPECT_FALSE(run.driver->EndMemoriseRounds()) << "not a memorise level";
  ASSERT_TRUE(run.driver->KnockOutPlayer());
  EXPECT_FALSE(run.driver->FinishPlayer()) << "a fallen racer does not finish";
  EXPECT_FALSE(run.driver->KnockOutPlayer()) << "nor fall again";
  ASSERT_TRUE(run.driver->RespawnAll());
  ASSERT_TRUE(run.driver->Push());
  ASSERT_TRUE(run.driver->FinishPlayer());
  EXPECT_EQ(run.Stored(), (Progress{105, 3, 1, 0})) << "one push pays 5 coins on top of first place";
}

}  // namespace
