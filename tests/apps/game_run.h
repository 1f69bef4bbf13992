#pragma once
// One run of the game from its start scene on the test host, as the road tests and the screenshots of the
// road play it: the shipped content, the scripted publisher SDK, the race driver and a watcher on the hubs.
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/assets/project.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/events/events.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/lobby_events.h"
#include "game/levels/mode_events.h"
#include "game/testing/game_host.h"
#include "tools/race_driver/autopilot.h"
#include "tools/race_driver/race_driver.h"
#include "tools/tools_types.h"

namespace road_test {

using Zarvik::Game::GameEvents;
using Zarvik::Global::GlobalEvents;
using Zarvik::Lobby::LobbyEvents;
using Zarvik::GameDefault::GameDefaultEvents;

struct Progress {
  int coins, bricks, incr, level;
  bool operator==(const Progress&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Progress& p) {
  return os << "{coins " << p.coins << ", bricks " << p.bricks << ", lvl.incr " << p.incr << ", level " << p.level << "}";
}

inline Zarvik::Testing::GameHost::Options FromContent() {
  Zarvik::Testing::GameHost::Options o;
  o.contentRoot = std::string(GAME_SOURCE_DIR) + "/content";
  o.bootFramework = true;
  o.start = false;
  o.buildScenes = eng::LoadProject(o.contentRoot).buildScenes;
  return o;
}

inline eng::SimulatedPublisherSdk::Options ReadyAtOnce() {
  eng::SimulatedPublisherSdk::Options o;
  o.readyDelaySeconds = 0;
  return o;
}

/// One run of the game from its start scene, on the scripted publisher SDK.
class GameRun {
 public:
  /// `saved`: the store of an earlier run, copied in before the start (the app closed and opened again).
  /// `beforeStart` adds what the run needs besides the game (a window and a renderer) before the engine starts.
  explicit GameRun(const eng::MemoryKeyValueStore* saved = nullptr,
                   eng::SimulatedPublisherSdk::Options sdkOptions = ReadyAtOnce(),
                   const std::function<void(eng::Engine&)>& beforeStart = {})
      : sdk(sdkOptions) {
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
    if (beforeStart) beforeStart(engine);
    engine.Start();
    host.StepUntil([this] { return InLobby(); }, 2000, "the lobby after start-up");
    host.StepUntil([this] { return watch.Count(GlobalEvents::ScreenLoaderHidden) > 0; }, 2000, "the loading screen gone");
    driver = engine.FindObjectOfType<Tools::RaceDriver>();
    if (!driver) throw std::runtime_error("the main scene has no race driver");
  }

  // The scenes' objects (those kept across loads too) go while the settings, templates and SDK they read in
  // their last hooks still live (members are destroyed before the host): a memorise level clears its
  // contents' texture when it goes, a bot stops its racer.
  ~GameRun() {
    eng::Engine& engine = host.GetEngine();
    std::vector<eng::Scene*> scenes = engine.Scenes().LoadedScenes();
    scenes.push_back(engine.Scenes().KeptScene());
    for (eng::Scene* scene : scenes) {
      // A copy: each destroyed root leaves the scene's own list.
      const std::vector<eng::GameObject*> roots = scene->GetRootGameObjects();
      for (eng::GameObject* root : roots)
        if (root->IsAlive()) engine.DestroyImmediate(root);
    }
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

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
  /// The player's racer steered by the autopilot from now on, as a play-through steers it.
  Tools::Autopilot* AddAutopilot() {
    eng::GameObject* pilot = host.GetEngine().CreateGameObject("Autopilot");
    host.GetEngine().KeepAcrossLoads(pilot);
    return pilot->AddComponent<Tools::Autopilot>();
  }
  void BackToTheLobby() {
    if (!driver->BackToLobby()) throw std::runtime_error("the way back was refused");
    host.StepUntil([this] { return InLobby(); }, 2000, "the lobby");
  }

  Zarvik::Testing::GameHost host{FromContent()};
  eng::ProjectSettings project = eng::LoadProject(FromContent().contentRoot);
  // The settings assets and templates, as the game loads them before its first scene.
  eng::Resources resources{FromContent().contentRoot, {.project = &project}};
  eng::SimulatedPublisherSdk sdk;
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

}  // namespace road_test
