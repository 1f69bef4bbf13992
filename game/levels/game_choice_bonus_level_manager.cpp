/*
 * Remembers which bonus mode the player accepted and how many bonus levels of each mode have been
 * won, and picks the next bonus level from that count. Accepting sets the mode and a flag; a win
 * with the flag set raises the stored count, while leaving the game state drops the flag. The
 * counts live in saved preferences and are read afresh for each lookup, so a win changes the next
 * template at once.
 */
#include "game/levels/game_choice_bonus_level_manager.h"

#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/persistence/prefs_x.h"
#include "game/flow/game_events.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_events.h"
#include "game/levels/world_map_level_settings.h"

namespace Zarvik::Game {

using Kestrin::Utils::PrefsX;

void GameChoiceBonusLevelManager::GameModeLevelSaveInfo::DescribeFields(eng::Fields<GameModeLevelSaveInfo>& f) {
  f("gameModeType", &GameModeLevelSaveInfo::gameModeType)("levelIndex", &GameModeLevelSaveInfo::levelIndex);
}

void GameChoiceBonusLevelManager::OnCreated() {
  BaseSingleton::OnCreated();
  listening
      .Add(GameChoiceBonus::GameChoiceBonusEvents::GameChoiceBonusAccepted,
           Kestrin::Bind<&GameChoiceBonusLevelManager::OnGameChoiceBonusAccepted>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&GameChoiceBonusLevelManager::OnGameSucceed>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&GameChoiceBonusLevelManager::OnExitGameState>(this));
}

void GameChoiceBonusLevelManager::OnGameChoiceBonusAccepted(GameModeType mode) {
  bonusLevelGameModeType = mode;
  isBonusLevelAccepted = true;
}

void GameChoiceBonusLevelManager::OnGameSucceed() {
  if (!isBonusLevelAccepted) return;
  // Cleared before counting, so one acceptance counts for one win at most.
  isBonusLevelAccepted = false;
  IncreaseGameModeLevelIndex(bonusLevelGameModeType);
}

// Only the flag is dropped; the mode stays, so GetBonusLevelTemplate still answers for the last
// accepted one.
void GameChoiceBonusLevelManager::OnExitGameState() { isBonusLevelAccepted = false; }

// Returns null without logging a missing list or level, so HasBonusLevelTemplate can probe quietly
// while GetBonusLevelTemplate reports the error.
ILevel* GameChoiceBonusLevelManager::FindBonusLevelTemplate(GameModeType mode) const {
  const eng::Template* tpl = nullptr;
  try {
    const auto& lists = Kestrin::ScriptableManager::GetSettingsAsset<WorldMap::WorldMapLevelSettings>();
    if (lists.FindGameMode(mode)) tpl = lists.GetLevelTemplateAtIndex(mode, GetGameModeLevelIndex(mode));
  } catch (const std::out_of_range&) {
    // No world-map level lists at all: like a missing list.
  }
  return tpl ? ILevel::OfTemplate(*tpl) : nullptr;
}

ILevel* GameChoiceBonusLevelManager::GetBonusLevelTemplate() const {
  ILevel* level = FindBonusLevelTemplate(bonusLevelGameModeType);
  if (!level)
    eng::Log::Error("No bonus level of " + std::string(GameModeTypeName(bonusLevelGameModeType)) +
                        " in the world-map level lists.",
                    this);
  return level;
}

bool GameChoiceBonusLevelManager::HasBonusLevelTemplate(GameModeType mode) const {
  return FindBonusLevelTemplate(mode) != nullptr;
}

// The first entry of the mode decides; a mode without one has no wins yet and gives 0. A negative
// count is logged but returned unchanged.
int GameChoiceBonusLevelManager::GetGameModeLevelIndex(GameModeType mode) const {
  for (const auto& info : PrefsX::GetList<GameModeLevelSaveInfo>(BonusGameModeLevelKey)) {
    if (info.gameModeType != mode) continue;
    if (info.levelIndex < 0)
      eng::Log::Error("The stored bonus level count of " + std::string(GameModeTypeName(mode)) + " is " +
                          std::to_string(info.levelIndex) + "; it is taken round the list.",
                      this);
    return info.levelIndex;
  }
  return 0;
}

// Works on a copy of the list and writes the whole of it back, so the other modes keep their
// counts. A stored 4 becomes 5, and a negative count such as -3 restarts at 1.
void GameChoiceBonusLevelManager::IncreaseGameModeLevelIndex(GameModeType mode) {
  auto list = PrefsX::GetList<GameModeLevelSaveInfo>(BonusGameModeLevelKey);
  bool found = false;
  for (auto& info : list) {
    if (info.gameModeType != mode) continue;
    if (info.levelIndex < 0) {
      // The count stops at the largest 32-bit int, since one more increment would overflow.
      info.levelIndex = 1;
    } else if (info.levelIndex < 2147483647) {
      ++info.levelIndex;
    }
    found = true;
    break;
  }
  // A missing entry reads as 0, so the first win stores 1.
  if (!found) list.push_back({mode, 1});
  PrefsX::SetList<GameModeLevelSaveInfo>(BonusGameModeLevelKey, list);
}

}  // namespace Zarvik::Game
