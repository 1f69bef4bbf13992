/*
 * Decides, mode by mode, when a level is won or lost from news of finishes and falls. Each mode
 * hands its own set of events to a shared base, which raises them from the hooks of the general
 * game state and attaches the mode's handlers on entry. The podium races judge by who stands on
 * the finish podium; the fall-out modes compare fallenBotsCount, cleared on each reset, with the
 * number of bots. Handlers stay in modeHandlers from entry to exit, and verdicts go through
 * TrySuccessGame and TryLoseGame, which let only the first one stand.
 */
#include "game/flow/global_game_manager_states.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/events/callback.h"
#include "framework/persistence/prefs_keys.h"
#include "framework/persistence/prefs_x.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/flow/levels_manager.h"
#include "game/flow/tutorials/trellon_show_finish_tutorial_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/level_trellon_infos.h"
#include "game/levels/mode_events.h"
#include "game/racers/finish_pedestal.h"

namespace Zarvik::Global {

using Game::GameEvents;
using GGM = GlobalGameManager;

// ---- Shared plumbing -------------------------------------------------------------------------------

void GGM::GlobalGameManagerStateGameMode::OnEnterGameMode() {
  events.enter.Call();
  // Runs once per entry, after the mode's enter event, and before the first reset generates the
  // level.
  SubscribeModeHandlers();
}

void GGM::GlobalGameManagerStateGameMode::OnExitGameMode() {
  events.exit.Call();
  // The state object outlives the visit, so a handler left attached would go on judging racers
  // after the mode has been left.
  modeHandlers.Clear();
}

// The verdict depends only on whether the player holds a place at this moment, not on which place
// it is. Without a podium the level is given as won, so a player who has finished is not left in a
// level that cannot end. A repeated call is harmless, since a decided level ignores further
// outcomes.
void GGM::GlobalGameManagerStateGameMode::DecideOnPodium() {
  const auto* finder = Game::FinishPedestalManager::GetInstance();
  const Game::FinishPedestal* podium = finder ? finder->GetFinishPedestal() : nullptr;
  if (!podium) {
    eng::Log::Error(std::string("The ") + GetStateName() + " level has no finish podium: the player's finish wins it.");
    TrySuccessGame();
    return;
  }
  if (podium->HasPlayerOnPedestal()) {
    TrySuccessGame();
  } else {
    TryLoseGame();
  }
}

// A bot's finish matters only once it leaves no place free. On a podium with three places, the
// first two bots decide nothing; if a third takes the last place, the player is not on it and the
// level is lost. With no podium it must not fall through to DecideOnPodium, which would turn a
// bot's finish into a win for the player.
void GGM::GlobalGameManagerStateGameMode::DecideOnPodiumWhenFull() {
  const auto* finder = Game::FinishPedestalManager::GetInstance();
  const Game::FinishPedestal* podium = finder ? finder->GetFinishPedestal() : nullptr;
  if (!podium) {
    eng::Log::Error(std::string("The ") + GetStateName() + " level has no finish podium: a bot's finish decides nothing.");
    return;
  }
  if (!podium->HasAvailablePlaces()) DecideOnPodium();
}

// Listens to finishes of both the player and the bots, because either can settle a race: the
// player by arriving, the bots by filling the podium.
void GGM::GlobalGameManagerStateGamePodiumRace::SubscribeModeHandlers() {
  modeHandlers.Add(GameEvents::PlayerFinishRotateAround, Kestrin::Bind<&GlobalGameManagerStateGamePodiumRace::OnPlayerFinishRotateAround>(this))
      .Add(GameEvents::BotFinishRotateAround, Kestrin::Bind<&GlobalGameManagerStateGamePodiumRace::OnBotFinishRotateAround>(this));
}

void GGM::GlobalGameManagerStateGameFallOuts::OnResetGameMode() {
  // The state is reused for later levels, so an old count would carry over: with five bots and
  // three falls left from the last run, two more falls would already win the next one.
  fallenBotsCount = 0;
  GlobalGameManagerStateGameMode::OnResetGameMode();
}

void GGM::GlobalGameManagerStateGameFallOuts::SubscribeModeHandlers() {
  modeHandlers.Add(GameEvents::BotFallOut, Kestrin::Bind<&GlobalGameManagerStateGameFallOuts::OnBotFallOut>(this))
      .Add(GameEvents::PlayerFallOut, Kestrin::Bind<&GlobalGameManagerStateGameFallOuts::OnPlayerFallOut>(this));
}

// ---- The podium races ------------------------------------------------------------------------------

GGM::GlobalGameManagerStateGameDefault::GlobalGameManagerStateGameDefault(GlobalGameManager* owner)
    : GlobalGameManagerStateGamePodiumRace(
          owner, {GameDefault::GameDefaultEvents::EnterGameDefaultState, GameDefault::GameDefaultEvents::ExitGameDefaultState,
                  GameDefault::GameDefaultEvents::GameDefaultReset, GameDefault::GameDefaultEvents::GameDefaultStarted,
                  GameDefault::GameDefaultEvents::GameDefaultSucceed, GameDefault::GameDefaultEvents::GameDefaultLosed}) {}

// The event list is positional: enter, exit, reset, started, succeeded, losed. A swapped pair
// would announce the wrong moment to the mode's listeners, so a new mode must keep this order.
GGM::GlobalGameManagerStateGameDefaultTrivia::GlobalGameManagerStateGameDefaultTrivia(GlobalGameManager* owner)
    : GlobalGameManagerStateGamePodiumRace(
          owner, {GameDefaultTrivia::GameDefaultTriviaEvents::EnterGameDefaultTriviaState,
                  GameDefaultTrivia::GameDefaultTriviaEvents::ExitGameDefaultTriviaState,
                  GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaReset,
                  GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaStarted,
                  GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaSucceed,
                  GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaLosed}) {}

GGM::GlobalGameManagerStateGameTipToe::GlobalGameManagerStateGameTipToe(GlobalGameManager* owner)
    : GlobalGameManagerStateGamePodiumRace(
          owner, {TipToe::GameTipToeEvents::EnterGameTipToeState, TipToe::GameTipToeEvents::ExitGameTipToeState,
                  TipToe::GameTipToeEvents::GameTipToeReset, TipToe::GameTipToeEvents::GameTipToeStarted,
                  TipToe::GameTipToeEvents::GameTipToeSucceed, TipToe::GameTipToeEvents::GameTipToeLosed}) {}

GGM::GlobalGameManagerStateGameTrellon::GlobalGameManagerStateGameTrellon(GlobalGameManager* owner)
    : GlobalGameManagerStateGamePodiumRace(
          owner, {GameTrellon::GameTrellonEvents::EnterGameTrellonState, GameTrellon::GameTrellonEvents::ExitGameTrellonState,
                  GameTrellon::GameTrellonEvents::GameTrellonReset, GameTrellon::GameTrellonEvents::GameTrellonStarted,
                  GameTrellon::GameTrellonEvents::GameTrellonSucceed, GameTrellon::GameTrellonEvents::GameTrellonLosed}) {}

// Repeats the shared entry steps instead of calling the base, so that the post-enter event falls
// between the enter event and the subscriptions. A step added to the base version has to be added
// here as well.
void GGM::GlobalGameManagerStateGameTrellon::OnEnterGameMode() {
  events.enter.Call();
  GameTrellon::GameTrellonEvents::PostEnterGameTrellonState.Call();
  SubscribeModeHandlers();
}

// The number comes from the spawned level, not from the mode, so it is meaningful only after
// generation; asked earlier, it logs the error and gives 0. A bot races when its index is below
// the result: with botsCount 4, bots 0 to 3 race.
int GGM::GlobalGameManagerStateGameTrellon::GetBotsCount() const {
  const auto* generation = Game::GenerationManager::GetInstance();
  const Game::ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  if (const auto* infos = level ? level->GetComponent<Game::LevelTrellonInfos>() : nullptr) return infos->botsCount;
  eng::Log::Error("The fuel-race level has no LevelTrellonInfos: no bot races it.");
  return 0;
}

// Asked after the reset on entry. The level starts at once when the saved flag is set, in which
// case the fly-over is not even consulted, or when no fly-over is coming. Otherwise it stays
// unstarted until something else calls TryStartGame.
bool GGM::GlobalGameManagerStateGameTrellon::IsNeedToStartGameOnEnter() const {
  return Kestrin::Utils::PrefsX::GetBool(Kestrin::PrefsKeys::ShowFinishTutorialKey, false) || !IsFinishFlyOverComing();
}

bool GGM::GlobalGameManagerStateGameTrellon::IsFinishFlyOverComing() const {
  auto* flyOver = Quennet::Game::TrellonShowFinishTutorialManager::GetInstance();
  // A scene without the tutorial manager answers false, so the level starts at once instead of
  // waiting for a fly-over that nobody would run.
  return flyOver && flyOver->WillRunOnEnter();
}

// ---- Bonus -----------------------------------------------------------------------------------------

GGM::GlobalGameManagerStateGameBonus::GlobalGameManagerStateGameBonus(GlobalGameManager* owner)
    : GlobalGameManagerStateGameMode(
          owner, {GameBonus::GameBonusEvents::EnterGameBonusState, GameBonus::GameBonusEvents::ExitGameBonusState,
                  GameBonus::GameBonusEvents::GameBonusReset, GameBonus::GameBonusEvents::GameBonusStarted,
                  GameBonus::GameBonusEvents::GameBonusSucceed, GameBonus::GameBonusEvents::GameBonusLosed}) {}

// Only the player's news is attached: bot finishes play no part in the result of a bonus level.
void GGM::GlobalGameManagerStateGameBonus::SubscribeModeHandlers() {
  modeHandlers.Add(GameEvents::PlayerFinishRotateAround, Kestrin::Bind<&GlobalGameManagerStateGameBonus::OnPlayerFinishRotateAround>(this))
      .Add(GameEvents::PlayerRespawned, Kestrin::Bind<&GlobalGameManagerStateGameBonus::OnPlayerRespawned>(this));
}

void GGM::GlobalGameManagerStateGameBonus::OnPlayerRespawned() {
  // The A/B feature flag of a win after a fall on a gems level answers false in every branch.
  constexpr bool isSuccessAfterFallOnGemsLevel = false;
  if (isSuccessAfterFallOnGemsLevel) TrySuccessGame();
}

// ---- The fall-out modes ----------------------------------------------------------------------------

GGM::GlobalGameManagerStateGameArena::GlobalGameManagerStateGameArena(GlobalGameManager* owner)
    : GlobalGameManagerStateGameFallOuts(
          owner, {GameArena::GameArenaEvents::EnterGameArenaState, GameArena::GameArenaEvents::ExitGameArenaState,
                  GameArena::GameArenaEvents::GameArenaReset, GameArena::GameArenaEvents::GameArenaStarted,
                  GameArena::GameArenaEvents::GameArenaSucceed, GameArena::GameArenaEvents::GameArenaLosed}) {}

// The base handler runs first, so the comparison includes the fall just reported. With five bots,
// the first four falls decide nothing and the fifth wins. If the player has already lost, the win
// is ignored.
void GGM::GlobalGameManagerStateGameArena::OnBotFallOut() {
  GlobalGameManagerStateGameFallOuts::OnBotFallOut();
  if (fallenBotsCount == GetBotsCount()) TrySuccessGame();
}

GGM::GlobalGameManagerStateGameFallio::GlobalGameManagerStateGameFallio(GlobalGameManager* owner)
    : GlobalGameManagerStateGameFallOuts(
          owner, {GameFallio::GameFallioEvents::EnterGameFallioState, GameFallio::GameFallioEvents::ExitGameFallioState,
                  GameFallio::GameFallioEvents::GameFallioReset, GameFallio::GameFallioEvents::GameFallioStarted,
                  GameFallio::GameFallioEvents::GameFallioSucceed, GameFallio::GameFallioEvents::GameFallioLosed}) {}

// The same rule as in Arena: the last bot's fall wins. Moving the check into the shared base would
// bring it to PerfectMatch too, which derives from the same class.
void GGM::GlobalGameManagerStateGameFallio::OnBotFallOut() {
  GlobalGameManagerStateGameFallOuts::OnBotFallOut();
  if (fallenBotsCount == GetBotsCount()) TrySuccessGame();
}

GGM::GlobalGameManagerStateGamePerfectMatch::GlobalGameManagerStateGamePerfectMatch(GlobalGameManager* owner)
    : GlobalGameManagerStateGameFallOuts(
          owner, {PerfectMatch::GamePerfectMatchEvents::EnterGamePerfectMatchState,
                  PerfectMatch::GamePerfectMatchEvents::ExitGamePerfectMatchState,
                  PerfectMatch::GamePerfectMatchEvents::GamePerfectMatchReset,
                  PerfectMatch::GamePerfectMatchEvents::GamePerfectMatchStarted,
                  PerfectMatch::GamePerfectMatchEvents::GamePerfectMatchSucceed,
                  PerfectMatch::GamePerfectMatchEvents::GamePerfectMatchLosed}) {}

// Extends the fall-out handlers rather than replacing them; without the base call, falls would go
// unheard in this mode. The end of the memorise tiles joins the same set, so leaving the mode
// drops all three handlers together.
void GGM::GlobalGameManagerStateGamePerfectMatch::SubscribeModeHandlers() {
  GlobalGameManagerStateGameFallOuts::SubscribeModeHandlers();
  modeHandlers.Add(PerfectMatch::GamePerfectMatchEvents::AllTilesForMemoriseFinished,
                   Kestrin::Bind<&GlobalGameManagerStateGamePerfectMatch::OnAllTilesForMemoriseFinished>(this));
}

}  // namespace Zarvik::Global
