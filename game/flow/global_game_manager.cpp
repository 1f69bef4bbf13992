/*
 * Drives the game's one state machine from start-up through the lobby and the bonus choice into a
 * mode, and runs the common life of a level there. Switches that play causes are sent to the fade
 * with a callback that changes the state at full cover; start-up and the instant lobby return
 * change it directly. A game state resets the level on entry, starts it and settles it once. The
 * level increase takes two steps: a win saves a request, and the next reset, exit or app start
 * commits it. Mode states add their part through hooks called after the general events.
 */
#include "game/flow/global_game_manager.h"

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/pools/pools_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager_states.h"
#include "game/flow/level_reward_manager.h"
#include "game/flow/levels_manager.h"
#include "game/flow/lobby_events.h"
#include "game/levels/i_level.h"
#include "game/levels/jetpack_fuel_pool_manager.h"
#include "game/levels/level_game_choice_bonus.h"
#include "game/levels/mode_events.h"
#include "game/racers/level_booster_selection.h"

namespace Zarvik::Global {

using Game::GameEvents;
using Game::LevelsManager;

namespace {
constexpr const char* kNotGameState = "BUG! Trying to get Game State but currently is not game state.";
}  // namespace

// ---- GlobalGameManager -----------------------------------------------------------------------------

GlobalGameManager::GlobalGameManager() = default;
GlobalGameManager::~GlobalGameManager() = default;

// Builds the states once and keeps them for the manager's life, so the bare state pointers held by
// the machine or by a waiting fade callback last as long as the manager does. Idle is entered
// before the splash event is subscribed, so a state is already running when that event arrives.
void GlobalGameManager::OnCreated() {
  BaseSingleton::OnCreated();
  stateIdle = std::make_unique<GlobalGameManagerStateIdle>(this);
  stateLobbyStart = std::make_unique<GlobalGameManagerStateLobbyStart>(this);
  stateGameChoiceBonus = std::make_unique<GlobalGameManagerStateGameChoiceBonus>(this);
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGameDefault>(this));
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGameBonus>(this));
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGameArena>(this));
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGamePerfectMatch>(this));
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGameTipToe>(this));
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGameFallio>(this));
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGameDefaultTrivia>(this));
  gameStates.push_back(std::make_unique<GlobalGameManagerStateGameTrellon>(this));
  ChangeState(stateIdle.get());
  GlobalEvents::ScenePostLoadedAfterSplash += Kestrin::Bind<&GlobalGameManager::OnScenePostLoadedAfterSplash>(this);
}

void GlobalGameManager::OnDestroyed() {
  GlobalEvents::ScenePostLoadedAfterSplash -= Kestrin::Bind<&GlobalGameManager::OnScenePostLoadedAfterSplash>(this);
  // The states are plain objects: their handlers must leave with the manager, not with the freed memory.
  for (auto& state : gameStates) state->modeHandlers.Clear();
}

void GlobalGameManager::OnFrame() {
  if (GlobalGameManagerState* state = currentState.Current()) {
    // Copied before the update, so if the update switches states, debugInfo keeps the old name
    // until the next frame.
    debugInfo = state->GetStateName();
    currentState.Update();
  }
}

// Gives no null back despite its name: the cast yields null for the idle, lobby and choice states,
// and also when no state runs, and each of these cases throws.
GlobalGameManager::GlobalGameManagerStateGame* GlobalGameManager::TryGetGameState() const {
  if (auto* game = dynamic_cast<GlobalGameManagerStateGame*>(currentState.Current())) return game;
  throw std::logic_error(kNotGameState);
}

bool GlobalGameManager::IsGameState() const {
  return dynamic_cast<GlobalGameManagerStateGame*>(currentState.Current()) != nullptr;
}

void GlobalGameManager::OnScenePostLoadedAfterSplash() {
  // A win whose level increase was still pending when the app was closed counts before the lobby shows.
  if (auto* levels = LevelsManager::GetInstance()) levels->TryIncreaseLevel();
  // Switched directly, without asking for the fade.
  ChangeState(stateLobbyStart.get());
}

// The callback runs later, so it holds the manager by Ref and looks it up again. The manager owns
// the state behind next, so that bare pointer may be used only after the lookup has succeeded.
void GlobalGameManager::RequestChangeState(GlobalGameManagerState* next) {
  GlobalEvents::RequestSplashTransitionToAction.Call([self = eng::Ref<GlobalGameManager>(this), next] {
    if (auto* manager = self.Get()) manager->ChangeState(next);
  });
}

// The template's mode picks the path: a choice entry leads to the choice state, which calls
// EnterGameModeState itself once an offer is accepted, and other modes go there at once. True
// means that a switch was requested, not that it has happened; the old state runs on until full
// cover.
bool GlobalGameManager::EnterGameState() {
  auto* levels = LevelsManager::GetInstance();
  const Game::ILevel* level = levels ? levels->GetCurrentLevelTemplate() : nullptr;
  if (!level) {
    eng::Log::Error("There is no current level to enter.", this);
    return false;
  }
  const Game::GameModeType mode = level->GetGameMode();
  if (mode != Game::GameModeType::GameChoiceBonus) return EnterGameModeState(mode);
  RequestChangeState(stateGameChoiceBonus.get());
  return true;
}

bool GlobalGameManager::EnterGameModeState(Game::GameModeType type) {
  // The first state with a matching mode is taken, so a second state for the same mode would not
  // be reached.
  for (auto& state : gameStates) {
    if (state->GetGameModeType() != type) continue;
    RequestChangeState(state.get());
    return true;
  }
  const std::string_view name = Game::GameModeTypeName(type);
  eng::Log::Error("No game state plays " + (name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name)) +
                      "; the game stays where it is.",
                  this);
  return false;
}

void GlobalGameManager::EnterStartLobbyState() {
  GlobalEvents::RequestSplashTransitionToAction.Call([self = eng::Ref<GlobalGameManager>(this)] {
    if (auto* manager = self.Get()) manager->EnterStartLobbyStateInstant();
  });
}

void GlobalGameManager::EnterStartLobbyStateInstant() { ChangeState(stateLobbyStart.get()); }

// ---- Lobby -----------------------------------------------------------------------------------------

void GlobalGameManager::GlobalGameManagerStateLobbyStart::OnEnter() {
  Lobby::LobbyEvents::EnterLobbyStartState.Call();
  Lobby::LobbyEvents::PostEnterLobbyStartState.Call();
}

void GlobalGameManager::GlobalGameManagerStateLobbyStart::OnExit() { Lobby::LobbyEvents::ExitLobbyStartState.Call(); }

bool GlobalGameManager::GlobalGameManagerStateLobbyStart::PlayLevel() { return host->EnterGameState(); }

// ---- Bonus choice ----------------------------------------------------------------------------------

namespace {
// Looks the entry up afresh on each call, so it follows the current level. No manager, no template
// and a template of another kind all end in the same logic_error, because a dynamic_cast of null
// is null.
const Game::LevelGameChoiceBonus& CurrentChoice() {
  auto* levels = LevelsManager::GetInstance();
  const auto* choice = levels ? dynamic_cast<const Game::LevelGameChoiceBonus*>(levels->GetCurrentLevelTemplate()) : nullptr;
  if (!choice) throw std::logic_error("The current level is not a choice of bonus levels.");
  return *choice;
}

// Valid indices run from 0 to size - 1: with three offers, 2 is the last one and 3 throws.
// Negative values are rejected before the cast to size_t, which would turn -1 into a huge index.
const Game::LevelGameChoiceBonus::BonusLevel& Offer(int index) {
  const auto& offers = CurrentChoice().gameModes;
  if (index < 0 || index >= static_cast<int>(offers.size()))
    throw std::out_of_range("The bonus choice has no offer " + std::to_string(index) + " (it makes " +
                            std::to_string(offers.size()) + ").");
  return offers[static_cast<std::size_t>(index)];
}
}  // namespace

void GlobalGameManager::GlobalGameManagerStateGameChoiceBonus::OnEnter() {
  GameChoiceBonus::GameChoiceBonusEvents::EnterGameChoiceBonusState.Call();
}

void GlobalGameManager::GlobalGameManagerStateGameChoiceBonus::OnExit() {
  GameChoiceBonus::GameChoiceBonusEvents::ExitGameChoiceBonusState.Call();
}

Game::GameModeType GlobalGameManager::GlobalGameManagerStateGameChoiceBonus::GetGameModeTypeByIndex(int index) const {
  return Offer(index).gameModeType;
}

int GlobalGameManager::GlobalGameManagerStateGameChoiceBonus::GetGameModePriceByIndex(int index) const {
  return Offer(index).price;
}

// The offer is read first, so a bad index throws before anything is announced. The acceptance is
// raised before the switch is requested, so its listeners know the mode before the new state
// generates a level.
void GlobalGameManager::GlobalGameManagerStateGameChoiceBonus::AcceptGameModeByIndex(int index) {
  const Game::GameModeType mode = Offer(index).gameModeType;
  GameChoiceBonus::GameChoiceBonusEvents::GameChoiceBonusAccepted.Call(mode);
  host->EnterGameModeState(mode);
}

// Takes the same two steps as a win, request and then commit, but back to back, so the choice is
// already passed when the lobby opens. Without the commit the request would stay pending until a
// later one.
void GlobalGameManager::GlobalGameManagerStateGameChoiceBonus::DeclineGameModes() {
  if (auto* levels = LevelsManager::GetInstance()) {
    levels->SaveRequestLevelIncreaseKey();
    levels->TryIncreaseLevel();
  }
  host->EnterStartLobbyState();
}

// ---- Game states -----------------------------------------------------------------------------------

void GlobalGameManager::GlobalGameManagerStateGame::OnEnter() {
  GameEvents::EnterGameState.Call();
  GameEvents::PostEnterGameState.Call();
  // The mode attaches its racer handlers here, ahead of the first reset, so they are in place
  // before the level is generated. Later resets do not attach them again.
  OnEnterGameMode();
  ForceReset();
  // Must follow the reset, which clears isGameStarted: a level started earlier would count as not
  // started again.
  if (IsNeedToStartGameOnEnter()) TryStartGame();
}

// The pools take their objects back before ExitGameState is raised, so its handlers run with
// everything lent already returned. The mode's hook comes last and drops the racer handlers.
void GlobalGameManager::GlobalGameManagerStateGame::OnExit() {
  TryRequestLevelIncrease();
  if (auto* fuel = Game::JetpackFuelPoolManager::GetInstance())
    if (auto* pool = fuel->GetPool()) pool->ReturnAllElements();
  Kestrin::PoolsManager::ReturnAllElements();
  GameEvents::ExitGameState.Call();
  OnExitGameMode();
}

// The order matters. A pending increase is committed before Generation, because the level is built
// from the current template and a later commit would rebuild the level just won. The pools are
// emptied before Generation too, so the new level can borrow the same objects again. The flags are
// cleared before the first event, so handlers see an undecided level.
void GlobalGameManager::GlobalGameManagerStateGame::ForceReset() {
  TryRequestLevelIncrease();
  isGameLosed = false;
  isGameStarted = false;
  isGameSucceed = false;
  Kestrin::PoolsManager::ReturnAllElements();
  GameEvents::BeforeGenerationReset.Call();
  GameEvents::Generation.Call();
  GameEvents::AfterGenerationPreReset.Call();
  GameEvents::AfterGenerationReset.Call();
  GameEvents::AfterGenerationPostReset.Call();
  OnResetGameMode();
}

void GlobalGameManager::GlobalGameManagerStateGame::TryStartGame() {
  if (isGameStarted) return;
  // Set before any event, so a handler that asks for the start again is turned away and the
  // counters are reset once.
  isGameStarted = true;
  if (auto* coins = Game::CoinsManager::GetInstance()) coins->ResetCoinsCountOnLevel();
  if (auto* bricks = Game::BricksManager::GetInstance()) bricks->ResetCoinsCountOnLevel();
  if (auto* gems = Game::GemsManager::GetInstance()) gems->ResetCoinsCountOnLevel();
  GameEvents::GameStarted.Call();
  OnStartGameMode();
  const auto* generation = Game::GenerationManager::GetInstance();
  const Game::ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  // With no level spawned the countdown is still requested; only a level that carries the power-up
  // choice holds it back here.
  if (!level || !level->GetComponent<Game::LevelBoosterSelection>()) Kestrin::Events::RequestCountdown.Call();
}

void GlobalGameManager::GlobalGameManagerStateGame::TrySuccessGame() {
  if (isGameLosed || isGameSucceed) return;
  // Set before the payment and the events, so a handler that reports another outcome returns at
  // the guard and the reward is paid once.
  isGameSucceed = true;
  // The payment and the level increase request stand or fall together: paid without the request, a replay
  // of the same level would pay again.
  eng::StoreWriteGroup together(eng::Engine::Current()->Store());
  if (const auto* rewards = Game::LevelRewardManager::GetInstance()) {
    if (auto* coins = Game::CoinsManager::GetInstance()) coins->IncreaseCoinsWithoutNotify(rewards->GetTotalReward());
    if (auto* bricks = Game::BricksManager::GetInstance())
      bricks->IncreaseCoinsWithoutNotify(rewards->GetBricksForPlace());
  }
  GameEvents::GameSucceed.Call();
  OnSuccessGameMode();
  // Saved but not committed: the won level stays current until the next reset or exit moves the
  // list on.
  if (auto* levels = LevelsManager::GetInstance()) levels->SaveRequestLevelIncreaseKey();
}

// Shares its guard with the win, so the first outcome stands: a loss reported after a win changes
// nothing. No increase is requested, so the level list stays where it is.
void GlobalGameManager::GlobalGameManagerStateGame::TryLoseGame() {
  if (isGameLosed || isGameSucceed) return;
  isGameLosed = true;
  GameEvents::GameLosed.Call();
  OnLoseGameMode();
}

void GlobalGameManager::GlobalGameManagerStateGame::ReplayGameMode() {
  GlobalEvents::RequestSplashTransitionToAction.Call([self = eng::Ref<GlobalGameManager>(host), this] {
    // Only while this state still runs: a reset of a state that has been left would rebuild a level nobody plays.
    if (auto* manager = self.Get(); manager && manager->GetCurrentState() == this) ForceReset();
  });
}

void GlobalGameManager::GlobalGameManagerStateGame::TryRequestLevelIncrease() {
  if (auto* levels = LevelsManager::GetInstance()) levels->TryIncreaseLevel();
}

}  // namespace Zarvik::Global
