#pragma once
// The player's progress as one stored number ("level", the levels passed) mapped onto the level list of the
// game settings: which template the current level plays, how the list repeats past its end, which number the
// player sees (bonus levels do not count), and the level increase a win requests and a later moment commits.
#include <climits>
#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/core/i_levels_manager.h"
#include "game/flow/game_settings.h"
#include "game/levels/level_info.h"

namespace Zarvik::Game {

class ILevel;

class ILevelsManager : public Kestrin::ILevelsManager {
 public:
  /// Stored "level" + 1. A stored value below 0 reads as 0, and one at the top of the range as one below it,
  /// so the current level and the next are always numbers.
  int GetLevel() override;
  /// N, the length of the level list.
  int GetLevelsCount();
  /// The list index level `level` plays: level - 1 up to N, then the looped part of the list over and over.
  /// Levels below 1 are taken as level 1.
  int GetLevelIndex(int level);
  int GetLevelIndex() { return GetLevelIndex(GetLevel()); }
  /// Which pass through the list level `level` belongs to, from 1.
  int GetLevelLoops(int level);
  int GetLevelLoops() { return GetLevelLoops(GetLevel()); }
  /// The number the player sees for level `level`: bonus levels are not counted.
  int GetLevelConsideringSkipLevels(int level);
  int GetLevelConsideringSkipLevels() { return GetLevelConsideringSkipLevels(GetLevel()); }
  /// The counting of GetLevelConsideringSkipLevels for a given pass and list index.
  int GetLevelConsideringSkinLevelsUtil(int level, int loops, int levelIndex);
  /// Whether the template at `levelIndex` is a bonus level (not counted in the displayed number).
  bool IsBonusLevel(int levelIndex);
  bool IsBonusLevel() { return IsBonusLevel(GetLevelIndex()); }
  /// The current level's template (the ILevel of its dormant copy); none, logged, with an empty list.
  ILevel* GetCurrentLevelTemplate() { return GetLevelTemplate(GetLevel()); }
  ILevel* GetLevelTemplate(int level);

  /// Stores "lvl.incr" = true; the level number changes only when TryIncreaseLevel commits it.
  void SaveRequestLevelIncreaseKey();
  /// Commits a requested increase: "lvl.incr" false and "level" + 1 together, then the notice. Nothing when
  /// none is requested, so it is safe at any time.
  void TryIncreaseLevel();
  /// Stored "level" + 1 and nothing else: no request, no notice (the skips of the lobby and the lose screen).
  void IncreaseLevelWithoutNotify();

 protected:
  virtual std::string GetPrefsLevelKey() = 0;
  virtual std::string GetRequestLevelIncreaseLevelKey() = 0;
  virtual const GameSettings::LevelSettings* GetLevelsSettings() = 0;
  virtual void NotifyAboutLevelIncrease() = 0;

 private:
  /// The level list, fetched once; none (logged once) when the settings hold no list.
  const GameSettings::LevelSettings* Settings();
  /// L kept within 1..N whatever the settings say.
  int LoopLevelsFromLevel();
  const std::vector<int>& LoopedLevelIndexes();
  int ReadStoredLevel();

  std::vector<int> cachedLoopedLevelIndexes;
  const GameSettings::LevelSettings* cachedSettings = nullptr;
  std::vector<ILevel*> cachedLevels;  // the dormant copies' levels, by list index; they live as the settings do
  bool settingsFetched = false;
};

class LevelsManager : public ILevelsManager {
 public:
  ENG_COMPONENT(LevelsManager)

  static constexpr const char* LevelKey = "level";
  static constexpr const char* RequestLevelIncreaseKey = "lvl.incr";

  /// The cached instance; when there is none (or it was destroyed) the scene's LevelsManagers are searched
  /// and the first is kept, more than one being logged.
  static LevelsManager* GetInstance();

  /// GetLevelInfo of the current level, with one more level than the current one in the list.
  LevelInfo GetCurrentLevelInfo();
  /// The lobby's and the world map's record of `level`; `levelsCount` is the number of levels the caller
  /// shows, and the last of them shows the RandomInfo look.
  LevelInfo GetLevelInfo(int level, int levelsCount);
  LevelStatus GetLevelStatus(int level);
  /// The current level's ordinal among the listed levels of its mode, from 1.
  int GetLevelNumberOfGameModeType();
  /// The lobby's free skip of a watch-ad level: "level" + 1, then WatchAdsToPlayLevelSkipped; no request
  /// and no LevelIncreased.
  void SkipWatchAdsToPlayLevel();

 protected:
  /// Fills the framework's levels-manager slot.
  void OnCreated() override;
  std::string GetPrefsLevelKey() override { return LevelKey; }
  std::string GetRequestLevelIncreaseLevelKey() override { return RequestLevelIncreaseKey; }
  const GameSettings::LevelSettings* GetLevelsSettings() override;
  void NotifyAboutLevelIncrease() override;

 private:
  static eng::Ref<LevelsManager> s_instance;
};

}  // namespace Zarvik::Game
