#pragma once
// One hub per playable mode, through which the mode's game state announces its steps, and the bonus
// choice's hub. Each mode lives in its own namespace.
#include "framework/events/hub.h"
#include "game/levels/game_mode_type.h"

namespace Zarvik::GameDefault {

// clang-format off
#define ZARVIK_GAME_DEFAULT_EVENTS_HUB(X) \
  X(EnterGameDefaultState)  \
  X(ExitGameDefaultState)   \
  X(GameDefaultReset)       \
  X(GameDefaultStarted)     \
  X(GameDefaultSucceed)     \
  X(GameDefaultLosed)
// clang-format on

KESTRIN_DECLARE_HUB(GameDefaultEvents, ZARVIK_GAME_DEFAULT_EVENTS_HUB);

}  // namespace Zarvik::GameDefault

namespace Zarvik::GameArena {

// clang-format off
#define ZARVIK_GAME_ARENA_EVENTS_HUB(X) \
  X(EnterGameArenaState)  \
  X(ExitGameArenaState)   \
  X(GameArenaReset)       \
  X(GameArenaStarted)     \
  X(GameArenaSucceed)     \
  X(GameArenaLosed)
// clang-format on

KESTRIN_DECLARE_HUB(GameArenaEvents, ZARVIK_GAME_ARENA_EVENTS_HUB);

}  // namespace Zarvik::GameArena

namespace Zarvik::GameBonus {

// clang-format off
#define ZARVIK_GAME_BONUS_EVENTS_HUB(X) \
  X(EnterGameBonusState)  \
  X(ExitGameBonusState)   \
  X(GameBonusReset)       \
  X(GameBonusStarted)     \
  X(GameBonusSucceed)     \
  X(GameBonusLosed)
// clang-format on

KESTRIN_DECLARE_HUB(GameBonusEvents, ZARVIK_GAME_BONUS_EVENTS_HUB);

}  // namespace Zarvik::GameBonus

namespace Zarvik::PerfectMatch {

// clang-format off
#define ZARVIK_GAME_PERFECT_MATCH_EVENTS_HUB(X) \
  X(EnterGamePerfectMatchState)   \
  X(ExitGamePerfectMatchState)    \
  X(GamePerfectMatchReset)        \
  X(GamePerfectMatchStarted)      \
  X(GamePerfectMatchSucceed)      \
  X(GamePerfectMatchLosed)        \
  X(MemoriseTimeLeftTik, int)     \
  X(AllTilesForMemoriseFinished)
// clang-format on

KESTRIN_DECLARE_HUB(GamePerfectMatchEvents, ZARVIK_GAME_PERFECT_MATCH_EVENTS_HUB);

}  // namespace Zarvik::PerfectMatch

namespace Zarvik::TipToe {

// clang-format off
#define ZARVIK_GAME_TIP_TOE_EVENTS_HUB(X) \
  X(EnterGameTipToeState)  \
  X(ExitGameTipToeState)   \
  X(GameTipToeReset)       \
  X(GameTipToeStarted)     \
  X(GameTipToeSucceed)     \
  X(GameTipToeLosed)
// clang-format on

KESTRIN_DECLARE_HUB(GameTipToeEvents, ZARVIK_GAME_TIP_TOE_EVENTS_HUB);

}  // namespace Zarvik::TipToe

namespace Zarvik::GameFallio {

// clang-format off
#define ZARVIK_GAME_FALLIO_EVENTS_HUB(X) \
  X(EnterGameFallioState)  \
  X(ExitGameFallioState)   \
  X(GameFallioReset)       \
  X(GameFallioStarted)     \
  X(GameFallioSucceed)     \
  X(GameFallioLosed)
// clang-format on

KESTRIN_DECLARE_HUB(GameFallioEvents, ZARVIK_GAME_FALLIO_EVENTS_HUB);

}  // namespace Zarvik::GameFallio

namespace Zarvik::GameDefaultTrivia {

// clang-format off
#define ZARVIK_GAME_DEFAULT_TRIVIA_EVENTS_HUB(X) \
  X(EnterGameDefaultTriviaState)  \
  X(ExitGameDefaultTriviaState)   \
  X(GameDefaultTriviaReset)       \
  X(GameDefaultTriviaStarted)     \
  X(GameDefaultTriviaSucceed)     \
  X(GameDefaultTriviaLosed)
// clang-format on

KESTRIN_DECLARE_HUB(GameDefaultTriviaEvents, ZARVIK_GAME_DEFAULT_TRIVIA_EVENTS_HUB);

}  // namespace Zarvik::GameDefaultTrivia

namespace Zarvik::GameTrellon {

// clang-format off
#define ZARVIK_GAME_TRELLON_EVENTS_HUB(X) \
  X(EnterGameTrellonState)      \
  X(PostEnterGameTrellonState)  \
  X(ExitGameTrellonState)       \
  X(GameTrellonReset)           \
  X(GameTrellonStarted)         \
  X(GameTrellonSucceed)         \
  X(GameTrellonLosed)
// clang-format on

KESTRIN_DECLARE_HUB(GameTrellonEvents, ZARVIK_GAME_TRELLON_EVENTS_HUB);

}  // namespace Zarvik::GameTrellon

namespace Zarvik::GameChoiceBonus {

// clang-format off
#define ZARVIK_GAME_CHOICE_BONUS_EVENTS_HUB(X)               \
  X(EnterGameChoiceBonusState)                              \
  X(ExitGameChoiceBonusState)                               \
  X(GameChoiceBonusAccepted, ::Zarvik::Game::GameModeType)
// clang-format on

KESTRIN_DECLARE_HUB(GameChoiceBonusEvents, ZARVIK_GAME_CHOICE_BONUS_EVENTS_HUB);

}  // namespace Zarvik::GameChoiceBonus
