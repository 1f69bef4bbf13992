#pragma once
// The eight game states, one per playable mode: what each answers about the running level, how it announces
// its steps on its mode's hub, and the rule that turns racer news into the level's one decision.
#include <string>

#include "framework/events/event.h"
#include "game/flow/global_game_manager.h"

namespace Zarvik::Game {
class Character;
}  // namespace Zarvik::Game

namespace Zarvik::Global {

/// The plumbing the eight share: each hook raises the matching event of the mode's hub, and the mode's
/// handlers live from its enter to its exit.
class GlobalGameManager::GlobalGameManagerStateGameMode : public GlobalGameManagerStateGame {
 public:
  struct ModeEvents {
    Kestrin::Event<>& enter;
    Kestrin::Event<>& exit;
    Kestrin::Event<>& reset;
    Kestrin::Event<>& started;
    Kestrin::Event<>& succeed;
    Kestrin::Event<>& losed;
  };

  GlobalGameManagerStateGameMode(GlobalGameManager* owner, ModeEvents modeEvents)
      : GlobalGameManagerStateGame(owner), events(modeEvents) {}

  Game::InGameCurrencyType GetCurrencyType() const override { return Game::InGameCurrencyType::coins; }
  std::string GetSuccessScreenUIInfoText() const override { return "WINNER!"; }
  bool IsNeedToStartGameOnEnter() const override { return true; }

 protected:
  void OnEnterGameMode() override;
  void OnExitGameMode() override;
  void OnResetGameMode() override { events.reset.Call(); }
  void OnStartGameMode() override { events.started.Call(); }
  void OnSuccessGameMode() override { events.succeed.Call(); }
  void OnLoseGameMode() override { events.losed.Call(); }
  /// Adds the racer-news handlers of the mode; they leave on its exit.
  virtual void SubscribeModeHandlers() = 0;

  /// The podium rule: won when the racer logic has put the player on the podium, lost otherwise. A level
  /// without a podium (a content fault, logged) is won by the player's finish.
  void DecideOnPodium();
  /// A bot's finish ends the race only when it took the last place.
  void DecideOnPodiumWhenFull();

  ModeEvents events;
};

/// The colour-call race and the modes that race to the same podium.
class GlobalGameManager::GlobalGameManagerStateGamePodiumRace : public GlobalGameManagerStateGameMode {
 public:
  using GlobalGameManagerStateGameMode::GlobalGameManagerStateGameMode;
  int GetBotsCount() const override { return 3; }

 protected:
  void SubscribeModeHandlers() override;
  void OnPlayerFinishRotateAround() { DecideOnPodium(); }
  void OnBotFinishRotateAround(Game::Character*) { DecideOnPodiumWhenFull(); }
};

/// The modes in which falling out matters: the player's fall loses, the bots' falls are counted.
class GlobalGameManager::GlobalGameManagerStateGameFallOuts : public GlobalGameManagerStateGameMode {
 public:
  using GlobalGameManagerStateGameMode::GlobalGameManagerStateGameMode;
  int GetFallenBotsCount() const { return fallenBotsCount; }

 protected:
  void OnResetGameMode() override;
  void SubscribeModeHandlers() override;
  void OnPlayerFallOut() { TryLoseGame(); }
  virtual void OnBotFallOut() { ++fallenBotsCount; }

  int fallenBotsCount = 0;
};

class GlobalGameManager::GlobalGameManagerStateGameDefault : public GlobalGameManagerStateGamePodiumRace {
 public:
  explicit GlobalGameManagerStateGameDefault(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGameDefault"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GameDefault; }
};

class GlobalGameManager::GlobalGameManagerStateGameDefaultTrivia : public GlobalGameManagerStateGamePodiumRace {
 public:
  explicit GlobalGameManagerStateGameDefaultTrivia(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGameDefaultTrivia"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GameDefaultTrivia; }
};

class GlobalGameManager::GlobalGameManagerStateGameTipToe : public GlobalGameManagerStateGamePodiumRace {
 public:
  explicit GlobalGameManagerStateGameTipToe(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGameTipToe"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GameTipToe; }
};

/// The fuel race: as many bots as the level says, and a start that may wait for the finish fly-over.
class GlobalGameManager::GlobalGameManagerStateGameTrellon : public GlobalGameManagerStateGamePodiumRace {
 public:
  explicit GlobalGameManagerStateGameTrellon(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGameTrellon"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GameTrellon; }
  /// The botsCount of the level's LevelTrellonInfos; 0 (logged) for a level without one.
  int GetBotsCount() const override;
  /// Once the finish tutorial has been seen ("tut.show.finish"), or when its fly-over will not run to start
  /// the level itself: no fuel race waits for ever.
  bool IsNeedToStartGameOnEnter() const override;

 protected:
  void OnEnterGameMode() override;

 private:
  /// The fly-over runs only on the mode's first level, and only with its manager and camera point in the scene.
  bool IsFinishFlyOverComing() const;
};

/// A gem level without bots: finishing wins.
class GlobalGameManager::GlobalGameManagerStateGameBonus : public GlobalGameManagerStateGameMode {
 public:
  explicit GlobalGameManagerStateGameBonus(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGameBonus"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GameBonus; }
  int GetBotsCount() const override { return 0; }
  Game::InGameCurrencyType GetCurrencyType() const override { return Game::InGameCurrencyType::gems; }
  std::string GetSuccessScreenUIInfoText() const override { return "COMPLETED!"; }

 protected:
  void SubscribeModeHandlers() override;

 private:
  void OnPlayerFinishRotateAround() { TrySuccessGame(); }
  void OnPlayerRespawned();
};

/// The last one standing against three bots.
class GlobalGameManager::GlobalGameManagerStateGameArena : public GlobalGameManagerStateGameFallOuts {
 public:
  explicit GlobalGameManagerStateGameArena(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGameArena"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GameArena; }
  int GetBotsCount() const override { return 3; }

 protected:
  /// Won when the count reaches exactly the bots that race.
  void OnBotFallOut() override;
};

/// Floors falling away under three bots: the last one standing wins.
class GlobalGameManager::GlobalGameManagerStateGameFallio : public GlobalGameManagerStateGameFallOuts {
 public:
  explicit GlobalGameManagerStateGameFallio(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGameFallio"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GameFallio; }
  int GetBotsCount() const override { return 3; }

 protected:
  void OnBotFallOut() override;
};

/// Memorise the colours: only the end of the memorise rounds wins; bots falling never do.
class GlobalGameManager::GlobalGameManagerStateGamePerfectMatch : public GlobalGameManagerStateGameFallOuts {
 public:
  explicit GlobalGameManagerStateGamePerfectMatch(GlobalGameManager* owner);
  const char* GetStateName() const override { return "GlobalGameManagerStateGamePerfectMatch"; }
  Game::GameModeType GetGameModeType() const override { return Game::GameModeType::GamePerfectMatch; }
  int GetBotsCount() const override { return 0; }

 protected:
  void SubscribeModeHandlers() override;

 private:
  void OnAllTilesForMemoriseFinished() { TrySuccessGame(); }
};

}  // namespace Zarvik::Global
