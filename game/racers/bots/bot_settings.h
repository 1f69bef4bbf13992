#pragma once
// The bots' tuning: per level a batch of per-bot settings and two switches (power-ups, gems), grouped under
// A/B groups of which the game reads the first, plus per fuel-race level the fuel-race bots' configurations.
// Every value is made in content; the lookups below never index an empty list, because the content check
// refuses one at load (CheckContent).
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/vector.h"
#include "game/racers/bots/bot_trellon_config.h"
#include "framework/core/scriptable_manager.h"

namespace eng {
class ContentCheck;
}  // namespace eng

namespace Zarvik::Game {

/// One bot's tuning.
class BotSettings : public eng::Asset {
 public:
  struct TeleportSettings {
    /// Seconds between rubber-band checks.
    float checkTeleportTimePeriod = 1;
    /// The ahead margin (towards the finish, over the player) below which the bot is put back near the player.
    float checkTeleportDistanceRelativeToPlayer = -10;
    /// How far from an offset point the navigation mesh is searched.
    float findTeleportPointRadius = 2;
    /// Points in the player's track frame (x right, y up, z ahead); one is drawn at each teleport.
    std::vector<eng::Vector3> teleportOffsets;
    /// Signed length of each offset (negative behind the player), as a read-out.
    std::vector<float> debugTeleportDistanceRelativeToPlayer;
    static void DescribeFields(eng::Fields<TeleportSettings>& f);
  };
  struct MovementSettings {
    float probabilityToSelectRightTile = 0.5f;
    float probabilityToFinishRunToRightTileBeforeCountdown = 0.5f;
    float findNearTilesRadiusSpherecast = 3;
    /// Least and greatest seconds the bot stands on a tile before its next choice.
    eng::Vector2 timeStandingOnTile{0.5f, 1.5f};
    static void DescribeFields(eng::Fields<MovementSettings>& f);
  };
  struct TipToeMovementSettings {
    eng::Vector2 thinkTime{0.2f, 0.6f};
    static void DescribeFields(eng::Fields<TipToeMovementSettings>& f);
  };
  struct FallioMovementSettings {
    eng::Vector2 thinkTime{0.2f, 0.6f};
    float spherecastRadius = 3;
    float probabilityToStandOnRightTile = 0.5f;
    static void DescribeFields(eng::Fields<FallioMovementSettings>& f);
  };

  TeleportSettings teleportSettings;
  float relativeDistanceAfterPlayer = 0;
  float distanceToFinish = 5;
  MovementSettings beforePlayer;
  MovementSettings afterPlayer;
  MovementSettings nearFinish;
  TipToeMovementSettings tipToeMovementSettings;
  MovementSettings arenaLogic;
  FallioMovementSettings fallioSettings;
  /// Length taken off a path before timing it (the jump over the last gap).
  float jumpPassDistance = 0;
  /// Arrival distance at a path corner or target; twice it is the least distance ahead of a chosen tile.
  float stopOffsetToTargetPoint = 0.3f;
  /// Seconds waited after a failed path search.
  float navMeshErrorWaitTime = 0.5f;

  /// Rebuilds the signed lengths of the offsets, as the editor did on every edit.
  void OnEditorValidate();

  static void DescribeFields(eng::Fields<BotSettings>& f);
  /// Runs OnEditorValidate at load.
  static void CheckContent(BotSettings& settings, eng::ContentCheck& check);
};

class BotSettingsBatch : public eng::Asset {
 public:
  std::vector<const BotSettings*> botSettings;
  static void DescribeFields(eng::Fields<BotSettingsBatch>& f);
};

class AllBotSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  struct LevelSettings {
    std::string name;
    bool canPickUpPowerUps = false;
    bool canBotPickUpGems = false;
    const BotSettingsBatch* botSettingsBatch = nullptr;

    bool CanBotPickUpPowerUps() const { return canPickUpPowerUps; }
    bool CanBotPickUpGems() const { return canBotPickUpGems; }
    /// The batch's settings at `index` wrapped into the batch (bots 0, 1, 2, 3 over 2 take 0, 1, 0, 1).
    const BotSettings& GetBotSettingsAtIndex(int index) const;
    static void DescribeFields(eng::Fields<LevelSettings>& f);
  };
  struct ABLevelSettingsGroup {
    std::string name;
    /// Entry i for the level reached after i passed levels.
    std::vector<LevelSettings> levelsSettings;
    static void DescribeFields(eng::Fields<ABLevelSettingsGroup>& f);
  };
  struct TrellonConfigsBatch {
    std::string name;
    std::vector<const BotTrellonAdaptiveConfig*> configs;
    static void DescribeFields(eng::Fields<TrellonConfigsBatch>& f);
  };

  /// Only group 0 is read; the others are carried.
  std::vector<ABLevelSettingsGroup> botLevelSettingsAbGroups;
  /// One batch per fuel-race level, in the order of those levels.
  std::vector<TrellonConfigsBatch> trellonConfigs;

  /// Group 0's entry for `passedLevels` (the stored "level"), clamped into the list: past its end the last
  /// entry keeps playing.
  const LevelSettings& GetLevelBotSettings(int passedLevels) const;
  /// The entry of the stored "level" (0 when absent).
  const LevelSettings& GetCurrentLevelBotSettings() const;
  const BotSettings& GetCurrentLevelBotSettingsByBotIndex(int botIndex) const;
  bool CanBotPickUpPowerUpsOnCurrentLevel() const;
  bool CanBotPickUpGems() const;
  /// The configuration of bot `botIndex` (wrapped) in the batch of the fuel-race level with 1-based ordinal
  /// `levelNumberOfMode` among its mode's levels (clamped into the batches).
  const BotTrellonAdaptiveConfig& GetBotTrellonConfig(int levelNumberOfMode, int botIndex) const;
  /// The same for the current level's ordinal (LevelsManager::GetLevelNumberOfGameModeType).
  const BotTrellonAdaptiveConfig& GetCurrentLevelBotTrellonConfigByBotIndex(int botIndex) const;

  /// Names the groups, entries and batches as the editor did, then refuses what a lookup could not read:
  /// no group 0, an empty or missing list, batch or entry.
  static void CheckContent(AllBotSettings& settings, eng::ContentCheck& check);
  static void DescribeFields(eng::Fields<AllBotSettings>& f);
};

}  // namespace Zarvik::Game
