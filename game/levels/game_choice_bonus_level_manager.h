#pragma once
// Remembers the bonus mode the player paid for, so the next generation builds that mode's bonus level, and
// how many bonus levels of each mode were won (stored under "bonu.choic.lvls"), so each mode's list is walked
// in order across wins.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"
#include "game/levels/game_mode_type.h"

namespace Zarvik::Game {

class ILevel;

class GameChoiceBonusLevelManager : public Kestrin::BaseSingleton<GameChoiceBonusLevelManager> {
 public:
  ENG_COMPONENT(GameChoiceBonusLevelManager)

  /// Stored key of the won bonus levels per mode.
  static constexpr const char* BonusGameModeLevelKey = "bonu.choic.lvls";

  /// One stored record: how many bonus levels of a mode have been won.
  struct GameModeLevelSaveInfo {
    GameModeType gameModeType = GameModeType::GameDefault;
    int levelIndex = 0;
    static void DescribeFields(eng::Fields<GameModeLevelSaveInfo>& f);
  };

  /// From an accepted offer until the first win after it or the game state's exit.
  bool IsBonusLevelAccepted() const { return isBonusLevelAccepted; }
  GameModeType GetBonusLevelGameModeType() const { return bonusLevelGameModeType; }
  /// The accepted mode's next bonus level from the world-map level lists; none (logged) without a list.
  ILevel* GetBonusLevelTemplate() const;
  /// Whether the world-map level lists have a level for `mode`; asked before anything is paid for it.
  bool HasBonusLevelTemplate(GameModeType mode) const;
  /// Bonus levels of `mode` won so far (0 when none is stored). A stored text that does not read counts as an
  /// empty list; a negative count is returned as stored (the lists wrap it), each with an error logged.
  int GetGameModeLevelIndex(GameModeType mode) const;
  /// One more won bonus level of `mode`, written back at once; a negative count starts again from 1.
  void IncreaseGameModeLevelIndex(GameModeType mode);

  void OnGameChoiceBonusAccepted(GameModeType mode);
  void OnGameSucceed();
  void OnExitGameState();

 protected:
  /// The singleton, then its three handlers for the scene's life.
  void OnCreated() override;

 private:
  /// The next level of `mode` from the lists, none when there is no list.
  ILevel* FindBonusLevelTemplate(GameModeType mode) const;

  bool isBonusLevelAccepted = false;
  GameModeType bonusLevelGameModeType = GameModeType::GameDefault;
  /// For the manager's whole life, and no longer: the hubs outlive the scene.
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
