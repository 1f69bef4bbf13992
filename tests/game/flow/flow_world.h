#pragma once
// A main scene in miniature for the flow's tests: the managers and stand-ins the flow calls, a player and
// three bots, game settings over level templates written in the test, and a fade that performs each switch
// either at once or when the test says the screen is covered.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/simulated_publisher_sdk.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/game_settings.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/level_reward_manager.h"
#include "game/flow/levels_manager.h"
#include "game/levels/game_choice_bonus_level_manager.h"
#include "game/levels/jetpack_fuel_pool_manager.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character.h"
#include "game/racers/finish_pedestal.h"
#include "game/racers/player_manager.h"
#include "game/testing/game_host.h"

namespace flow_test {

using Zarvik::Game::GameModeType;

/// What a test level template holds besides its mode class: LevelSpec("LevelBonus").NoPodium().SkipNumber().
struct LevelSpec {
  std::string levelClass = "LevelDefault";
  bool podium = true;
  bool skipNumber = false;
  bool watchAds = false;
  /// LevelTrellonInfos {botsCount, tikCount}; none when botsCount < 0.
  int trellonBots = -1;
  int trellonTiks = 0;
  bool boosterSelection = false;

  LevelSpec() = default;
  explicit LevelSpec(std::string cls) : levelClass(std::move(cls)) {}
  LevelSpec& NoPodium() { podium = false; return *this; }
  LevelSpec& SkipNumber() { skipNumber = true; return *this; }
  LevelSpec& WatchAds() { watchAds = true; return *this; }
  LevelSpec& Trellon(int bots, int tiks = 0) { trellonBots = bots; trellonTiks = tiks; return *this; }
  LevelSpec& BoosterSelection() { boosterSelection = true; return *this; }
};

inline std::string LevelJson(const std::string& name, const LevelSpec& spec) {
  std::string components = R"({"$type": ")" + spec.levelClass + R"(", "isWatchAdsToPlay": )" +
                           (spec.watchAds ? "true" : "false") + R"(, "isSkipLevelNumber": )" +
                           (spec.skipNumber ? "true" : "false") + R"(, "endPoint": {"$ref": "End"}})";
  if (spec.trellonBots >= 0)
    components += R"(, {"$type": "LevelTrellonInfos", "botsCount": )" + std::to_string(spec.trellonBots) +
                  R"(, "tikCount": )" + std::to_string(spec.trellonTiks) + "}";
  if (spec.boosterSelection) components += R"(, {"$type": "LevelBoosterSelection"})";
  std::string children = R"({"name": "End", "position": [0, 0, 30]})";
  if (spec.podium)
    children += R"(, {"name": "Podium", "position": [0, 0, 32], "components": [{"$type": "FinishPedestal",
        "pedestalPoints1": {"points": [{"$ref": "Podium/First"}]},
        "pedestalPoints123": {"points": [{"$ref": "Podium/First"}, {"$ref": "Podium/Second"}, {"$ref": "Podium/Third"}]}}],
      "children": [{"name": "First", "position": [0, 1, 0]}, {"name": "Second", "position": [-1, 0.5, 0]},
                   {"name": "Third", "position": [1, 0.25, 0]}]})";
  return R"({"name": ")" + name + R"(", "components": [)" + components + R"(], "children": [)" + children + "]}";
}

/// A stand-in for the fade: each switch runs at once, or waits for Cover().
class FakeFade {
 public:
  bool immediate = true;
  std::vector<Zarvik::Global::Action> pending;

  FakeFade() { listening.Add(Zarvik::Global::GlobalEvents::RequestSplashTransitionToAction, Kestrin::Bind<&FakeFade::OnRequest>(this)); }
  /// The screen is covered: every waiting switch runs, in request order.
  void Cover() {
    auto actions = std::move(pending);
    pending.clear();
    for (auto& a : actions) a();
  }

 private:
  void OnRequest(Zarvik::Global::Action action) {
    if (immediate) {
      action();
    } else {
      pending.push_back(std::move(action));
    }
  }
  Kestrin::SubscriptionSet listening;
};

class FlowWorld {
 public:
  Zarvik::Testing::GameHost host;
  eng::Resources resources;
  eng::SimulatedPublisherSdk sdk;
  Zarvik::Game::GameSettings* settings = nullptr;
  Zarvik::Game::GameModeSettings* modes = nullptr;

  explicit FlowWorld(const Zarvik::Testing::GameHost::Options& hostOptions = {}) : host(hostOptions) {
    eng::PublisherSdk::SetCurrent(&sdk);
    settings = resources.AddForTests("Settings/GameSettings", std::make_unique<Zarvik::Game::GameSettings>());
    settings->rewardSettings.rewardPerPush = 5;
    settings->rewardSettings.rewardsForPlace = {100, 50, 25};
    settings->rewardSettings.brickRewardForPlace = {3, 2, 1};
    settings->tileSettings.defaultTikCount = 4;
    settings->levelSettingsGroups.emplace_back();
    modes = resources.AddForTests("Settings/GameModeSettings", std::make_unique<Zarvik::Game::GameModeSettings>());
  }

  /// A level template under Levels/<name>.
  const eng::Template* AddTemplate(const std::string& name, const LevelSpec& spec = {}) {
    return resources.AddForTests("Levels/" + name,
                                 eng::Template::FromJson(eng::ParseJson(LevelJson(name, spec), name), name + ".tpl.json"));
  }
  /// Appends `tpl` to the level list.
  void List(const eng::Template* tpl) { settings->levelSettingsGroups.front().levels.push_back(tpl); }
  void SetLoopFrom(int level) { settings->levelSettingsGroups.front().loopLevelsFromLevel = level; }

  /// The main scene's managers, the player and three bots; settings must be complete by now.
  void BuildScene(int bots = 3) {
    auto& engine = host.GetEngine();
    eng::GameObject* managers = engine.CreateGameObject("Managers");
    monetization = managers->AddComponent<Kestrin::Monetization::OmbrelMonetizationManager>();
    coins = managers->AddComponent<Zarvik::Game::CoinsManager>();
    gems = managers->AddComponent<Zarvik::Game::GemsManager>();
    bricks = managers->AddComponent<Zarvik::Game::BricksManager>();
    levels = managers->AddComponent<Zarvik::Game::LevelsManager>();
    generation = managers->AddComponent<Zarvik::Game::GenerationManager>();
    rewards = managers->AddComponent<Zarvik::Game::LevelRewardManager>();
    pedestals = managers->AddComponent<Zarvik::Game::FinishPedestalManager>();
    bonusChoice = managers->AddComponent<Zarvik::Game::GameChoiceBonusLevelManager>();
    fuel = managers->AddComponent<Zarvik::Game::JetpackFuelPoolManager>();
    playerManager = managers->AddComponent<Zarvik::Game::PlayerManager>();
    botsManagers = managers->AddComponent<Zarvik::Game::BotsManagers>();
    player = MakeRacer("Player");
    playerManager->character = player;
    for (int i = 0; i < bots; ++i) {
      Zarvik::Game::Character* bot = MakeRacer("Bot " + std::to_string(i));
      auto* botManager = bot->GetGameObject()->AddComponent<Zarvik::Game::BotManager>();
      botManager->character = bot;
      this->bots.push_back(bot);
      this->botManagers.push_back(botManager);
    }
    // This scene runs no countdown: the bots a level uses are shown as soon as it is reset, where the
    // countdown's search would show them, each where it stands.
    showBots.Add(Zarvik::Game::GameEvents::AfterGenerationPostReset, Kestrin::Bind<&FlowWorld::ShowWaitingBots>(this));
    manager = engine.CreateGameObject("GlobalGameManager")->AddComponent<Zarvik::Global::GlobalGameManager>();
  }

  void ShowWaitingBots() {
    if (!showBotsAtReset) return;
    for (auto* m : botManagers)
      if (m->GetCurrentState() == &m->stateWaitForCountdown) m->stateWaitForCountdown.ActivateBot();
  }

  /// A list of the one level `name`, the scene built and the game in the lobby.
  void LobbyWith(const std::string& name, const LevelSpec& spec = {}) {
    List(AddTemplate(name, spec));
    BuildScene();
    Start();
  }
  /// The start-up notice that takes the game from Idle to the lobby.
  void Start() { Zarvik::Global::GlobalEvents::ScenePostLoadedAfterSplash.Call(); }
  /// The lobby's Play (the level-started notice's callback).
  void Play() { manager->GetLobbyStart()->PlayLevel(); }

  Zarvik::Global::GlobalGameManager::GlobalGameManagerStateGame* Game() { return manager->TryGetGameState(); }
  Zarvik::Game::FinishPedestal* Podium() { return pedestals->GetFinishPedestal(); }
  /// The racer takes a free podium place, as the racer logic would, then its finish is told.
  void Finish(Zarvik::Game::Character* racer) {
    if (auto* podium = Podium()) podium->TryTakePlace(racer);
    if (racer == player) {
      Zarvik::Game::GameEvents::PlayerFinishRotateAround.Call();
    } else {
      Zarvik::Game::GameEvents::BotFinishRotateAround.Call(racer);
    }
  }
  int Stored(const char* key) { return host.Store().GetInt(key, 0); }

  FakeFade fade;
  Kestrin::Monetization::OmbrelMonetizationManager* monetization = nullptr;
  Zarvik::Game::CoinsManager* coins = nullptr;
  Zarvik::Game::GemsManager* gems = nullptr;
  Zarvik::Game::BricksManager* bricks = nullptr;
  Zarvik::Game::LevelsManager* levels = nullptr;
  Zarvik::Game::GenerationManager* generation = nullptr;
  Zarvik::Game::LevelRewardManager* rewards = nullptr;
  Zarvik::Game::FinishPedestalManager* pedestals = nullptr;
  Zarvik::Game::GameChoiceBonusLevelManager* bonusChoice = nullptr;
  Zarvik::Game::JetpackFuelPoolManager* fuel = nullptr;
  Zarvik::Game::PlayerManager* playerManager = nullptr;
  Zarvik::Game::BotsManagers* botsManagers = nullptr;
  std::vector<Zarvik::Game::BotManager*> botManagers;
  /// Off for tests that run the countdown's showing themselves.
  bool showBotsAtReset = true;
  Kestrin::SubscriptionSet showBots;
  Zarvik::Global::GlobalGameManager* manager = nullptr;
  Zarvik::Game::Character* player = nullptr;
  std::vector<Zarvik::Game::Character*> bots;

 private:
  Zarvik::Game::Character* MakeRacer(const std::string& name) {
    eng::GameObject* g = host.GetEngine().CreateGameObject(name);
    auto* c = g->AddComponent<Zarvik::Game::Character>();
    c->characterMovement = g->AddComponent<Zarvik::Game::CharacterMovement>();
    c->characterTurnController = g->AddComponent<Zarvik::Game::CharacterTurnController>();
    g->AddComponent<Zarvik::Game::CharacterRespawn>();
    return c;
  }
};

}  // namespace flow_test
