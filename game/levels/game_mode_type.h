#pragma once
// The mode a level template plays, stored and written in content as its integer.
#include <string_view>

namespace Zarvik::Game {

enum class GameModeType : int {
  GameDefault = 0,
  GameArena = 1,
  GameBonus = 2,
  RandomInfo = 3,
  GamePerfectMatch = 4,
  GameTipToe = 5,
  GameDefaultTrivia = 6,
  GameFallio = 7,
  GameTrellon = 8,
  GameChoiceBonus = 9,
};

/// The enumerator's own name ("GameDefault"); empty for a value outside the enumeration.
constexpr std::string_view GameModeTypeName(GameModeType type) {
  switch (type) {
    case GameModeType::GameDefault: return "GameDefault";
    case GameModeType::GameArena: return "GameArena";
    case GameModeType::GameBonus: return "GameBonus";
    case GameModeType::RandomInfo: return "RandomInfo";
    case GameModeType::GamePerfectMatch: return "GamePerfectMatch";
    case GameModeType::GameTipToe: return "GameTipToe";
    case GameModeType::GameDefaultTrivia: return "GameDefaultTrivia";
    case GameModeType::GameFallio: return "GameFallio";
    case GameModeType::GameTrellon: return "GameTrellon";
    case GameModeType::GameChoiceBonus: return "GameChoiceBonus";
  }
  return {};
}

}  // namespace Zarvik::Game
