#pragma once
// What the lobby and the world map show of one level; only LevelsManager::GetLevelInfo builds it.
namespace Zarvik::Game {

struct GameModeInfo;

/// A level's place relative to the current level.
enum class LevelStatus : int { completed = 0, current = 1, next = 2 };

class LevelInfo {
 public:
  /// The displayed number (bonus levels not counted).
  int LevelNumber = 0;
  Game::LevelStatus LevelStatus = Game::LevelStatus::next;
  /// The display entry of the level's mode; none when the mode settings have no entry for it.
  const Game::GameModeInfo* GameModeInfo = nullptr;
  /// The template's watch-ads flag.
  bool IsWatchAdsToPlay = false;
};

}  // namespace Zarvik::Game
