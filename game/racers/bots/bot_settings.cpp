/*
 * Binds the bots' tuning assets to their content fields, checks them at load and answers lookups
 * by level and bot. A lookup runs from the stored count of passed levels to an entry of group 0,
 * then to that entry's batch, then to one bot's settings by wrapped index; fuel-race
 * configurations take a parallel path through their own batches. Lookups return references, either
 * into the loaded assets or to static defaults, so callers have no null to handle. CheckContent
 * runs first, at load, and refuses the gaps those defaults would otherwise cover.
 */
#include "game/racers/bots/bot_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "framework/utils/extensions.h"
#include "game/flow/levels_manager.h"

namespace Zarvik::Game {

namespace {

// The content check refuses empty lists, so these only answer for settings made in code without it: the
// bot races on defaults, logged, rather than reading past an empty list.
const BotSettings& FallbackBotSettings(const char* why) {
  // Static because a reference is handed out: the one default object outlives the call and is
  // shared by every bot that falls back. The error is logged on each call, not just the first.
  static const BotSettings fallback;
  eng::Log::Error(std::string("AllBotSettings: ") + why + "; the bot uses default settings");
  return fallback;
}

// Read from the store at each call and not cached, so a newly stored level counts from the next
// lookup on. Without a running engine the answer is 0, which selects the first entry.
int StoredPassedLevels() {
  auto* engine = eng::Engine::Current();
  return engine ? engine->Store().GetInt(LevelsManager::LevelKey, 0) : 0;
}

// Builds the field paths used in refusals: Indexed("botSettings", 2) gives "botSettings[2]".
std::string Indexed(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

}  // namespace

// The debug list is described like the tuned fields, but whatever it holds is replaced when
// OnEditorValidate rebuilds it from teleportOffsets.
void BotSettings::TeleportSettings::DescribeFields(eng::Fields<TeleportSettings>& f) {
  f("checkTeleportTimePeriod", &TeleportSettings::checkTeleportTimePeriod)(
      "checkTeleportDistanceRelativeToPlayer", &TeleportSettings::checkTeleportDistanceRelativeToPlayer)(
      "findTeleportPointRadius", &TeleportSettings::findTeleportPointRadius)("teleportOffsets", &TeleportSettings::teleportOffsets)(
      "debugTeleportDistanceRelativeToPlayer", &TeleportSettings::debugTeleportDistanceRelativeToPlayer);
}

void BotSettings::MovementSettings::DescribeFields(eng::Fields<MovementSettings>& f) {
  f("probabilityToSelectRightTile", &MovementSettings::probabilityToSelectRightTile)(
      "probabilityToFinishRunToRightTileBeforeCountdown", &MovementSettings::probabilityToFinishRunToRightTileBeforeCountdown)(
      "findNearTilesRadiusSpherecast", &MovementSettings::findNearTilesRadiusSpherecast)("timeStandingOnTile",
                                                                                          &MovementSettings::timeStandingOnTile);
}

void BotSettings::TipToeMovementSettings::DescribeFields(eng::Fields<TipToeMovementSettings>& f) {
  f("thinkTime", &TipToeMovementSettings::thinkTime);
}

void BotSettings::FallioMovementSettings::DescribeFields(eng::Fields<FallioMovementSettings>& f) {
  f("thinkTime", &FallioMovementSettings::thinkTime)("spherecastRadius", &FallioMovementSettings::spherecastRadius)(
      "probabilityToStandOnRightTile", &FallioMovementSettings::probabilityToStandOnRightTile);
}

// beforePlayer, afterPlayer, nearFinish and arenaLogic share the type MovementSettings, so a field
// added to its description appears in all four.
void BotSettings::DescribeFields(eng::Fields<BotSettings>& f) {
  f("teleportSettings", &BotSettings::teleportSettings)("relativeDistanceAfterPlayer", &BotSettings::relativeDistanceAfterPlayer)(
      "distanceToFinish", &BotSettings::distanceToFinish)("beforePlayer", &BotSettings::beforePlayer)(
      "afterPlayer", &BotSettings::afterPlayer)("nearFinish", &BotSettings::nearFinish)(
      "tipToeMovementSettings", &BotSettings::tipToeMovementSettings)("arenaLogic", &BotSettings::arenaLogic)(
      "fallioSettings", &BotSettings::fallioSettings)("jumpPassDistance", &BotSettings::jumpPassDistance)(
      "stopOffsetToTargetPoint", &BotSettings::stopOffsetToTargetPoint)("navMeshErrorWaitTime",
                                                                        &BotSettings::navMeshErrorWaitTime);
}

void BotSettings::OnEditorValidate() {
  auto& t = teleportSettings;
  // Cleared first so that a repeated run rebuilds the list instead of appending to it; afterwards
  // entry i belongs to offset i.
  t.debugTeleportDistanceRelativeToPlayer.clear();
  for (const eng::Vector3& o : t.teleportOffsets) {
    const float length = std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
    // The offset (3, 0, -4) has length 5 and reads -5, while (3, 0, 4) reads 5. Only z decides the
    // sign, and an offset exactly level with the player (z 0) counts as positive.
    t.debugTeleportDistanceRelativeToPlayer.push_back(o.z < 0 ? -length : length);
  }
}

// Refuses nothing: the check is used here only as the moment at which the derived list is brought
// up to date.
void BotSettings::CheckContent(BotSettings& settings, eng::ContentCheck& /*check*/) { settings.OnEditorValidate(); }

void BotSettingsBatch::DescribeFields(eng::Fields<BotSettingsBatch>& f) { f("botSettings", &BotSettingsBatch::botSettings); }

// The name is described too, but AllBotSettings::CheckContent overwrites it with one made from the
// entry's position.
void AllBotSettings::LevelSettings::DescribeFields(eng::Fields<LevelSettings>& f) {
  f("name", &LevelSettings::name)("canPickUpPowerUps", &LevelSettings::canPickUpPowerUps)(
      "canBotPickUpGems", &LevelSettings::canBotPickUpGems)("botSettingsBatch", &LevelSettings::botSettingsBatch);
}

void AllBotSettings::ABLevelSettingsGroup::DescribeFields(eng::Fields<ABLevelSettingsGroup>& f) {
  f("name", &ABLevelSettingsGroup::name)("levelsSettings", &ABLevelSettingsGroup::levelsSettings);
}

void AllBotSettings::TrellonConfigsBatch::DescribeFields(eng::Fields<TrellonConfigsBatch>& f) {
  f("name", &TrellonConfigsBatch::name)("configs", &TrellonConfigsBatch::configs);
}

void AllBotSettings::DescribeFields(eng::Fields<AllBotSettings>& f) {
  f("botLevelSettingsAbGroups", &AllBotSettings::botLevelSettingsAbGroups)("trellonConfigs", &AllBotSettings::trellonConfigs);
}

const BotSettings& AllBotSettings::LevelSettings::GetBotSettingsAtIndex(int index) const {
  // Must come before the wrap below, which needs a list with at least one entry. A missing batch
  // and an empty one are treated alike.
  if (!botSettingsBatch || botSettingsBatch->botSettings.empty()) return FallbackBotSettings("a level's bot batch is empty");
  const auto& list = botSettingsBatch->botSettings;
  const BotSettings* s = list[static_cast<std::size_t>(Extensions::CalculateCircleIndex(list, index))];
  // A slot in the batch can itself be null, so the chosen pointer is tested before it is
  // dereferenced.
  return s ? *s : FallbackBotSettings("a level's bot batch names no settings");
}

const AllBotSettings::LevelSettings& AllBotSettings::GetLevelBotSettings(int passedLevels) const {
  static const LevelSettings none;
  if (botLevelSettingsAbGroups.empty() || botLevelSettingsAbGroups[0].levelsSettings.empty()) {
    eng::Log::Error("AllBotSettings: group 0 lists no level settings; bots use default settings");
    return none;
  }
  const auto& entries = botLevelSettingsAbGroups[0].levelsSettings;
  // The empty test above keeps this at 0 or more, as std::clamp needs a lower bound no greater
  // than the upper. With 3 entries, last is 2: passed levels 0 and 2 give entries 0 and 2, 7 gives
  // entry 2, and -1 gives entry 0.
  const int last = static_cast<int>(entries.size()) - 1;
  return entries[static_cast<std::size_t>(std::clamp(passedLevels, 0, last))];
}

const AllBotSettings::LevelSettings& AllBotSettings::GetCurrentLevelBotSettings() const {
  return GetLevelBotSettings(StoredPassedLevels());
}

// Two steps with different rules for running past the end: the level is clamped to the last entry,
// the bot index wraps around its batch.
const BotSettings& AllBotSettings::GetCurrentLevelBotSettingsByBotIndex(int botIndex) const {
  return GetCurrentLevelBotSettings().GetBotSettingsAtIndex(botIndex);
}

bool AllBotSettings::CanBotPickUpPowerUpsOnCurrentLevel() const { return GetCurrentLevelBotSettings().CanBotPickUpPowerUps(); }
bool AllBotSettings::CanBotPickUpGems() const { return GetCurrentLevelBotSettings().CanBotPickUpGems(); }

// Both empty tests come before the index they protect: the first keeps `last` from being -1, the
// second keeps the wrap off an empty list.
const BotTrellonAdaptiveConfig& AllBotSettings::GetBotTrellonConfig(int levelNumberOfMode, int botIndex) const {
  static const BotTrellonAdaptiveConfig none;
  if (trellonConfigs.empty()) {
    eng::Log::Error("AllBotSettings: trellonConfigs is empty; the fuel-race bot uses a default configuration");
    return none;
  }
  const int last = static_cast<int>(trellonConfigs.size()) - 1;
  // The ordinal starts at 1 and the list at 0, hence the subtraction. With 3 batches, ordinal 1
  // reads batch 0, 3 reads batch 2 and 5 stays at batch 2; ordinal 0 becomes -1 and is clamped to
  // batch 0.
  const auto& configs = trellonConfigs[static_cast<std::size_t>(std::clamp(levelNumberOfMode - 1, 0, last))].configs;
  if (configs.empty()) {
    eng::Log::Error("AllBotSettings: a fuel-race batch lists no configs; the fuel-race bot uses a default configuration");
    return none;
  }
  const BotTrellonAdaptiveConfig* c = configs[static_cast<std::size_t>(Extensions::CalculateCircleIndex(configs, botIndex))];
  return c ? *c : none;
}

const BotTrellonAdaptiveConfig& AllBotSettings::GetCurrentLevelBotTrellonConfigByBotIndex(int botIndex) const {
  LevelsManager* levels = LevelsManager::GetInstance();
  // Without a LevelsManager the ordinal is taken as 1, so the first batch answers.
  return GetBotTrellonConfig(levels ? levels->GetLevelNumberOfGameModeType() : 1, botIndex);
}

void AllBotSettings::CheckContent(AllBotSettings& settings, eng::ContentCheck& check) {
  // Names come from positions and replace any typed ones, so reordering the entries renames them
  // at the next check. Entry names count from 1: "level_1" is the entry for 0 passed levels.
  auto& groups = settings.botLevelSettingsAbGroups;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    groups[g].name = "ab_group_" + std::to_string(g);
    for (std::size_t i = 0; i < groups[g].levelsSettings.size(); ++i)
      groups[g].levelsSettings[i].name = "level_" + std::to_string(i + 1);
  }
  for (std::size_t i = 0; i < settings.trellonConfigs.size(); ++i)
    settings.trellonConfigs[i].name = "level_" + std::to_string(i + 1);

  if (groups.empty()) check.Refuse("botLevelSettingsAbGroups", "is empty: the bots read group 0's level settings");
  // Goes through every group, although lookups read just the first, so a fault in a later group is
  // refused as well. Checking carries on after a refusal, so one pass can report several problems.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::string at = Indexed("botLevelSettingsAbGroups", g) + ".levelsSettings";
    const auto& entries = groups[g].levelsSettings;
    if (entries.empty()) check.Refuse(at, "is empty: every level needs an entry (the last one plays on past the end)");
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Gives a full path such as
      // "botLevelSettingsAbGroups[0].levelsSettings[2].botSettingsBatch".
      const std::string field = Indexed(at, i) + ".botSettingsBatch";
      const BotSettingsBatch* batch = entries[i].botSettingsBatch;
      if (!batch) {
        check.Refuse(field, "names no BotSettingsBatch: the level's bots take their settings from it");
        // The tests below dereference the batch, so an entry without one has to be left here.
        continue;
      }
      // The refusal points at the entry's field and names the batch by its path, since the empty
      // list sits in that other asset. A batch used by several entries is reported once for each.
      if (batch->botSettings.empty())
        check.Refuse(field, "names a batch (" + batch->ResourcePath() + ") whose botSettings is empty: list at least one");
      for (std::size_t k = 0; k < batch->botSettings.size(); ++k)
        if (!batch->botSettings[k])
          check.Refuse(field, "names a batch (" + batch->ResourcePath() + ") whose " + Indexed("botSettings", k) + " is empty");
    }
  }
  if (settings.trellonConfigs.empty())
    check.Refuse("trellonConfigs", "is empty: the fuel-race bots read one batch per fuel-race level");
  // The same two levels of test as above: a batch's list must not be empty, and each slot in it
  // must name a configuration.
  for (std::size_t i = 0; i < settings.trellonConfigs.size(); ++i) {
    const auto& configs = settings.trellonConfigs[i].configs;
    const std::string at = Indexed("trellonConfigs", i) + ".configs";
    if (configs.empty()) check.Refuse(at, "is empty: list at least one fuel-race bot configuration");
    for (std::size_t k = 0; k < configs.size(); ++k)
      if (!configs[k]) check.Refuse(Indexed(at, k), "names no BotTrellonAdaptiveConfig");
  }
}

}  // namespace Zarvik::Game
