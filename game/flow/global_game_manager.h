#pragma once
// The one state machine of the game: an idle state at start-up, the lobby, the choice between bonus levels and
// one game state per playable mode. It owns the life of a level: entering a game state rebuilds the level,
// starts it, decides it once, pays it and requests the level increase that leaving commits. Every switch the
// player causes runs through the fade, which makes it at full cover.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/core/state_machine.h"
#include "framework/events/subscriptions.h"
#include "game/economy/in_game_currency_type.h"
#include "game/levels/game_mode_type.h"

namespace Zarvik::Global {

class GlobalGameManager : public Kestrin::BaseSingleton<GlobalGameManager> {
 public:
  ENG_COMPONENT(GlobalGameManager)

  class GlobalGameManagerState : public Kestrin::StateMachineState<GlobalGameManager> {
   public:
    using StateMachineState::StateMachineState;
    /// The class name, shown in debugInfo.
    virtual const char* GetStateName() const = 0;
  };
  class GlobalGameManagerStateIdle;
  class GlobalGameManagerStateLobbyStart;
  class GlobalGameManagerStateGameChoiceBonus;
  class GlobalGameManagerStateGame;
  // The mode states (global_game_manager_states.h).
  class GlobalGameManagerStateGameMode;
  class GlobalGameManagerStateGamePodiumRace;
  class GlobalGameManagerStateGameFallOuts;
  class GlobalGameManagerStateGameDefault;
  class GlobalGameManagerStateGameBonus;
  class GlobalGameManagerStateGameArena;
  class GlobalGameManagerStateGamePerfectMatch;
  class GlobalGameManagerStateGameTipToe;
  class GlobalGameManagerStateGameFallio;
  class GlobalGameManagerStateGameDefaultTrivia;
  class GlobalGameManagerStateGameTrellon;

  GlobalGameManager();
  ~GlobalGameManager() override;

  /// The running game state. Outside one it is a programming error: std::logic_error with "BUG! Trying to
  /// get Game State but currently is not game state."; callers that may run in the lobby ask IsGameState.
  GlobalGameManagerStateGame* TryGetGameState() const;
  bool IsGameState() const;
  GlobalGameManagerStateLobbyStart* GetLobbyStart() const { return stateLobbyStart.get(); }
  GlobalGameManagerStateGameChoiceBonus* GetGameChoiceBonusState() const { return stateGameChoiceBonus.get(); }

  /// Enters the current level's mode through the fade (its bonus choice first, for a choice entry). False,
  /// with nothing switched, when there is no current level or no game state plays its mode.
  bool EnterGameState();
  /// Enters the game state of `type` through the fade; the state is picked now, before the fade. A mode no
  /// game state plays is logged and nothing switches (false).
  bool EnterGameModeState(Game::GameModeType type);
  /// Back to the lobby through the fade.
  void EnterStartLobbyState();
  /// Back to the lobby at once.
  void EnterStartLobbyStateInstant();

  /// The running state; never none once the manager is created.
  GlobalGameManagerState* GetCurrentState() const { return currentState.Current(); }
  /// The running state's class name, rewritten every frame.
  const std::string& GetDebugInfo() const { return debugInfo; }
  /// The eight mode states: Default, Bonus, Arena, PerfectMatch, TipToe, Fallio, DefaultTrivia, Trellon.
  const std::vector<std::unique_ptr<GlobalGameManagerStateGame>>& GetGameStates() const { return gameStates; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  void OnScenePostLoadedAfterSplash();
  void ChangeState(GlobalGameManagerState* next) { currentState.ChangeState(next); }
  /// Asks the fade to switch to `next` at full cover; nothing when the manager is gone by then.
  void RequestChangeState(GlobalGameManagerState* next);

  Kestrin::StateMachine<GlobalGameManager, GlobalGameManagerState> currentState;
  std::unique_ptr<GlobalGameManagerStateIdle> stateIdle;
  std::unique_ptr<GlobalGameManagerStateLobbyStart> stateLobbyStart;
  std::unique_ptr<GlobalGameManagerStateGameChoiceBonus> stateGameChoiceBonus;
  std::vector<std::unique_ptr<GlobalGameManagerStateGame>> gameStates;
  std::string debugInfo;
};

class GlobalGameManager::GlobalGameManagerStateIdle : public GlobalGameManagerState {
 public:
  using GlobalGameManagerState::GlobalGameManagerState;
  const char* GetStateName() const override { return "GlobalGameManagerStateIdle"; }
};

class GlobalGameManager::GlobalGameManagerStateLobbyStart : public GlobalGameManagerState {
 public:
  using GlobalGameManagerState::GlobalGameManagerState;
  const char* GetStateName() const override { return "GlobalGameManagerStateLobbyStart"; }
  void OnEnter() override;
  void OnExit() override;
  /// The lobby's Play, in the callback of the level-started notice; false when the level cannot be entered.
  bool PlayLevel();
};

/// The choice between the bonus levels the current level-list entry offers.
class GlobalGameManager::GlobalGameManagerStateGameChoiceBonus : public GlobalGameManagerState {
 public:
  using GlobalGameManagerState::GlobalGameManagerState;
  const char* GetStateName() const override { return "GlobalGameManagerStateGameChoiceBonus"; }
  void OnEnter() override;
  void OnExit() override;

  /// The mode and the price of offer `index`; std::out_of_range for an offer the entry does not make.
  Game::GameModeType GetGameModeTypeByIndex(int index) const;
  int GetGameModePriceByIndex(int index) const;
  /// Accepts offer `index` (the card has taken the price) and enters its mode's game state.
  void AcceptGameModeByIndex(int index);
  /// The choice entry counts as passed at once; back to the lobby.
  void DeclineGameModes();
};

/// The base of the eight mode states: the reset sequence, the one start and the one decision of a level.
class GlobalGameManager::GlobalGameManagerStateGame : public GlobalGameManagerState {
 public:
  using GlobalGameManagerState::GlobalGameManagerState;
  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override {}

  virtual Game::GameModeType GetGameModeType() const = 0;
  /// The bots that race: a bot races only when its index is below this.
  virtual int GetBotsCount() const = 0;
  /// The currency the level's earnings are shown and multiplied in.
  virtual Game::InGameCurrencyType GetCurrencyType() const = 0;
  virtual std::string GetSuccessScreenUIInfoText() const = 0;
  virtual bool IsNeedToStartGameOnEnter() const = 0;

  bool IsGameStarted() const { return isGameStarted; }
  bool IsGameSucceed() const { return isGameSucceed; }
  bool IsGameLosed() const { return isGameLosed; }
  /// Starts the level once: the level counters of coins, bricks and gems, GameStarted, the mode's started
  /// event, then the countdown request unless the level's power-up choice makes it.
  void TryStartGame();
  /// Decides the level won, once: pays its coins and bricks, raises the outcome and requests the level
  /// increase. Ignored once the level is decided.
  void TrySuccessGame();
  /// Decides the level lost, once; nothing is paid or requested. Ignored once the level is decided.
  void TryLoseGame();
  /// Rebuilds the level: commits a pending increase, clears the flags, takes every pool back and raises
  /// the reset events in order.
  void ForceReset();
  /// Asks the fade to reset this state's level again without leaving it. It does not start the rebuilt
  /// level, and after a win it would build the next template inside this mode's state: nothing calls it.
  void ReplayGameMode();
  /// Commits a pending level increase.
  void TryRequestLevelIncrease();

 protected:
  virtual void OnEnterGameMode() = 0;
  virtual void OnExitGameMode() = 0;
  virtual void OnResetGameMode() = 0;
  virtual void OnStartGameMode() = 0;
  virtual void OnSuccessGameMode() = 0;
  virtual void OnLoseGameMode() = 0;

  bool isGameStarted = false;
  bool isGameSucceed = false;
  bool isGameLosed = false;
  /// The racer-news handlers a mode keeps while it runs.
  Kestrin::SubscriptionSet modeHandlers;

 private:
  friend class GlobalGameManager;
};

}  // namespace Zarvik::Global
