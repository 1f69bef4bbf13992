/*
 * Turns one stored counter into the level to play, the number to display and the records shown for
 * levels. The base class does the arithmetic on a level list it fetches once through
 * GetLevelsSettings; the derived class supplies the store keys, the list and the event. A win
 * takes two steps: SaveRequestLevelIncreaseKey leaves a flag in the store, and a later
 * TryIncreaseLevel clears it, raises the counter and then notifies. Skips raise the counter
 * directly and bypass the flag.
 */
#include "game/flow/levels_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/template.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "framework/persistence/prefs_x.h"
#include "framework/utils/extensions.h"
#include "game/flow/game_events.h"
#include "game/flow/game_mode_settings.h"
#include "game/levels/i_level.h"

namespace Zarvik::Game {

using Kestrin::Utils::PrefsX;

// ---- ILevelsManager --------------------------------------------------------------------------------

const GameSettings::LevelSettings* ILevelsManager::Settings() {
  if (!settingsFetched) {
    // Set before the fetch, so a failed fetch is remembered too: later calls return null without
    // trying or logging again.
    settingsFetched = true;
    cachedSettings = GetLevelsSettings();
    if (cachedSettings) {
      // A missing template still takes a slot as null, which keeps cachedLevels in step with the
      // list indexes.
      for (const eng::Template* tpl : cachedSettings->levels) cachedLevels.push_back(tpl ? ILevel::OfTemplate(*tpl) : nullptr);
      if (cachedSettings->levels.empty()) eng::Log::Error("The game settings list no levels.", this);
    }
  }
  return cachedSettings;
}

int ILevelsManager::GetLevelsCount() {
  const auto* settings = Settings();
  return settings ? static_cast<int>(settings->levels.size()) : 0;
}

int ILevelsManager::LoopLevelsFromLevel() {
  const int count = GetLevelsCount();
  // The upper bound is at least 1 because std::clamp needs low <= high; an empty list would
  // otherwise give the range 1..0.
  return std::clamp(Settings() ? Settings()->loopLevelsFromLevel : 1, 1, std::max(count, 1));
}

const std::vector<int>& ILevelsManager::LoopedLevelIndexes() {
  // An empty vector stands for "not built yet"; the list does not change after its one fetch, so
  // the result can be kept.
  if (cachedLoopedLevelIndexes.empty()) cachedLoopedLevelIndexes = Extensions::CreateFillFromToArray(LoopLevelsFromLevel() - 1, GetLevelsCount());
  return cachedLoopedLevelIndexes;
}

int ILevelsManager::ReadStoredLevel() {
  auto* engine = eng::Engine::Current();
  const int stored = engine ? engine->Store().GetInt(GetPrefsLevelKey(), 0) : 0;
  // The upper bound leaves room for the + 1 that GetLevel and IncreaseLevelWithoutNotify add.
  return std::clamp(stored, 0, INT_MAX - 1);
}

int ILevelsManager::GetLevel() { return ReadStoredLevel() + 1; }

int ILevelsManager::GetLevelIndex(int level) {
  level = std::max(level, 1);
  const int count = GetLevelsCount();
  // The count == 0 case must leave here, as there would be no looped entry to index below.
  if (level <= count || count == 0) return level - 1;
  const auto& looped = LoopedLevelIndexes();
  // The offset counts from the loop's first level. With 10 levels looping from 4, level 11 has
  // offset 7, one full turn of the seven levels 4 to 10, and so plays index 3 again.
  return looped[static_cast<std::size_t>(Extensions::CalculateCircleIndex(looped, level - LoopLevelsFromLevel()))];
}

int ILevelsManager::GetLevelLoops(int level) {
  level = std::max(level, 1);
  const int count = GetLevelsCount();
  if (level <= count || count == 0) return 1;
  const int from = LoopLevelsFromLevel();
  // With 10 levels looping from 4, a pass is 7 levels long: level 11 gives 7 / 7 + 1 = 2, level 17
  // gives 13 / 7 + 1 = 2, and level 18 gives 14 / 7 + 1 = 3.
  return (level - from) / (count - from + 1) + 1;
}

int ILevelsManager::GetLevelConsideringSkipLevels(int level) {
  return GetLevelConsideringSkinLevelsUtil(level, GetLevelLoops(level), GetLevelIndex(level));
}

int ILevelsManager::GetLevelConsideringSkinLevelsUtil(int level, int loops, int levelIndex) {
  const int count = GetLevelsCount();
  const int from = LoopLevelsFromLevel();
  int before = 0, repeating = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsBonusLevel(i)) continue;
    if (i <= levelIndex) ++before;
    if (i >= from - 1) ++repeating;
  }
  // Takes off the bonus levels up to this index, plus those of the looped part once per earlier
  // pass. With 10 levels looping from 4 and a bonus at index 4, level 12 is on pass 2 at index 4
  // and shows 12 - 1 - 1 = 10. Level 11 also shows 10: a bonus level repeats the number before it.
  return level - before - (loops - 1) * repeating;
}

bool ILevelsManager::IsBonusLevel(int levelIndex) {
  Settings();
  if (levelIndex < 0 || levelIndex >= static_cast<int>(cachedLevels.size())) return false;
  const ILevel* level = cachedLevels[static_cast<std::size_t>(levelIndex)];
  return level && level->isSkipLevelNumber;
}

ILevel* ILevelsManager::GetLevelTemplate(int level) {
  Settings();
  if (cachedLevels.empty()) {
    eng::Log::Error("There is no level to play: the game settings list no levels.", this);
    return nullptr;
  }
  return cachedLevels[static_cast<std::size_t>(GetLevelIndex(level))];
}

void ILevelsManager::SaveRequestLevelIncreaseKey() { PrefsX::SetBool(GetRequestLevelIncreaseLevelKey(), true); }

void ILevelsManager::TryIncreaseLevel() {
  // The flag is cleared with the increase, so a second call returns here and one win counts once.
  if (!PrefsX::GetBool(GetRequestLevelIncreaseLevelKey(), false)) return;
  {
    // Both or neither: a crash between them would lose the win or count it twice.
    eng::StoreWriteGroup together(eng::Engine::Current()->Store());
    PrefsX::SetBool(GetRequestLevelIncreaseLevelKey(), false);
    IncreaseLevelWithoutNotify();
  }
  // Raised after the write group has closed, so that handlers calling GetLevel see the new level.
  NotifyAboutLevelIncrease();
}

void ILevelsManager::IncreaseLevelWithoutNotify() {
  eng::Engine::Current()->Store().SetInt(GetPrefsLevelKey(), ReadStoredLevel() + 1);
}

// ---- LevelsManager ---------------------------------------------------------------------------------

// A weak handle: it reads as none once its manager is destroyed with its scene.
eng::Ref<LevelsManager> LevelsManager::s_instance;

LevelsManager* LevelsManager::GetInstance() {
  if (!s_instance) {
    auto* engine = eng::Engine::Current();
    const auto found = engine ? engine->FindObjectsOfType<LevelsManager>() : std::vector<LevelsManager*>{};
    if (found.size() > 1) eng::Log::Error("Multiple instances of LevelsManager are found.", found.front());
    if (!found.empty()) s_instance = found.front();
  }
  return s_instance.Get();
}

void LevelsManager::OnCreated() {
  ILevelsManager::OnCreated();
  Kestrin::ILevelsManager::SetCurrent(this);
}

const GameSettings::LevelSettings* LevelsManager::GetLevelsSettings() {
  try {
    const auto& groups = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().levelSettingsGroups;
    // Just the first group is used. Both failures below end in null, which Settings then caches.
    if (!groups.empty()) return &groups.front();
    eng::Log::Error("The game settings have no level settings group.", this);
  } catch (const std::out_of_range&) {
    eng::Log::Error("There are no game settings: no level can be played.", this);
  }
  return nullptr;
}

void LevelsManager::NotifyAboutLevelIncrease() { GameEvents::LevelIncreased.Call(); }

LevelInfo LevelsManager::GetCurrentLevelInfo() {
  const int current = GetLevel();
  return GetLevelInfo(current, current + 1);
}

LevelInfo LevelsManager::GetLevelInfo(int level, int levelsCount) {
  LevelInfo info;
  info.LevelNumber = GetLevelConsideringSkipLevels(level);
  info.LevelStatus = GetLevelStatus(level);
  const ILevel* tpl = GetLevelTemplate(level);
  // GetCurrentLevelInfo passes current + 1 as the count, so the current level keeps its own mode
  // there. The ad flag below still comes from the real template, even where the RandomInfo look is
  // shown.
  const GameModeType mode = level == levelsCount || !tpl ? GameModeType::RandomInfo : tpl->GetGameMode();
  try {
    info.GameModeInfo = Kestrin::ScriptableManager::GetSettingsAsset<GameModeSettings>().GetGameModeInfoOfType(mode);
  } catch (const std::out_of_range&) {
    info.GameModeInfo = nullptr;
  }
  info.IsWatchAdsToPlay = tpl && tpl->isWatchAdsToPlay;
  return info;
}

LevelStatus LevelsManager::GetLevelStatus(int level) {
  const int current = GetLevel();
  if (level < current) return LevelStatus::completed;
  return level == current ? LevelStatus::current : LevelStatus::next;
}

int LevelsManager::GetLevelNumberOfGameModeType() {
  const ILevel* current = GetCurrentLevelTemplate();
  if (!current) return 1;
  const GameModeType mode = current->GetGameMode();
  // For listed modes A, B, A the third level gets 1 + 1 = 2. A repeated level finds the same
  // template again, so its ordinal does not grow from pass to pass.
  int before = 0;
  for (int i = 0; i < GetLevelsCount(); ++i) {
    const ILevel* level = GetLevelTemplate(i + 1);
    if (level == current) break;  // the first entry that is the very template, not one that looks alike
    if (level && level->GetGameMode() == mode) ++before;
  }
  return before + 1;
}

void LevelsManager::SkipWatchAdsToPlayLevel() {
  IncreaseLevelWithoutNotify();
  GameEvents::WatchAdsToPlayLevelSkipped.Call();
}

}  // namespace Zarvik::Game
