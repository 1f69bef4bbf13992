/*
 * Describes the tuning asset's fields, checks and mends it at load, and answers two questions
 * while the game runs: which level group is played and how often the colour call ticks.
 * CheckContent tests the raw values first and calls OnValidate last, so values out of range are
 * reported before they are mended. tikCount is the one method that depends on the running game: it
 * asks GlobalGameManager for the mode and, in the fuel race, GenerationManager for the spawned
 * level.
 */
#include "game/flow/game_settings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_game_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/level_trellon_infos.h"
#include "game/levels/mode_levels.h"
#include "game/racers/finish_pedestal.h"
#include "game/skins/character_pick_up_power_up_trigger_spawn_point.h"

namespace Zarvik::Game {

void GameSettings::CharacterSettings::OtherCharactersDetection::DescribeFields(eng::Fields<OtherCharactersDetection>& f) {
  f("detectCharactersLength", &OtherCharactersDetection::detectCharactersLength)(
      "detectCharactersRadius", &OtherCharactersDetection::detectCharactersRadius);
}

void GameSettings::CharacterSettings::DescribeFields(eng::Fields<CharacterSettings>& f) {
  using C = CharacterSettings;
  f("rotationLerp", &C::rotationLerp)("moveSpeed", &C::moveSpeed)("moveSpeedGiant", &C::moveSpeedGiant)(
      "jumpMoveSpeed", &C::jumpMoveSpeed)("fallMoveSpeed", &C::fallMoveSpeed)("jetpackMoveSpeed", &C::jetpackMoveSpeed)(
      "jumpTipToeSpeedFrom", &C::jumpTipToeSpeedFrom)("jumpTipToeSpeedTo", &C::jumpTipToeSpeedTo)(
      "jumpTipToeSpeedDuration", &C::jumpTipToeSpeedDuration)("ragdollTime", &C::ragdollTime)(
      "ragdollTransitionToNormalStateTime", &C::ragdollTransitionToNormalStateTime)("jumpUpSpeed", &C::jumpUpSpeed)(
      "jumpUpSpeedSecondFloor", &C::jumpUpSpeedSecondFloor)("jumpNotCheckGroundTime", &C::jumpNotCheckGroundTime)(
      "pogoJumpSpeed", &C::pogoJumpSpeed)("pogoJumpJumpSpeed", &C::pogoJumpJumpSpeed)(
      "jumpTimeOnPedestal", &C::jumpTimeOnPedestal)("defaultCharactersDetection", &C::defaultCharactersDetection)(
      "baseballBatCharactersDetection", &C::baseballBatCharactersDetection)("pushForceByCharacter",
                                                                             &C::pushForceByCharacter)(
      "pushForceByBaseballBat", &C::pushForceByBaseballBat)("shieldsScale", &C::shieldsScale)("botMeshes",
                                                                                              &C::botMeshes);
}

void GameSettings::BombSettings::DescribeFields(eng::Fields<BombSettings>& f) {
  f("explosionRadius", &BombSettings::explosionRadius)("explosionLayerMask", &BombSettings::explosionLayerMask)(
      "characterPushSpeed", &BombSettings::characterPushSpeed)("throwDistance", &BombSettings::throwDistance)(
      "speed", &BombSettings::speed)("ballisticCurve", &BombSettings::ballisticCurve);
}

void GameSettings::TilesSettings::DescribeFields(eng::Fields<TilesSettings>& f) {
  // A Range bounds the field named just before it: the three times take 0 to 3600 and the tick
  // count 0 to 1000, while the two materials have no bounds.
  f("sourceMaterial", &TilesSettings::sourceMaterial)("sharedTransparentMaterial", &TilesSettings::sharedTransparentMaterial)(
      "hideTileTime", &TilesSettings::hideTileTime)
      .Range(0, 3600)("preTikDelay", &TilesSettings::preTikDelay)
      .Range(0, 3600)("tikDelay", &TilesSettings::tikDelay)
      .Range(0, 3600)("defaultTikCount", &TilesSettings::defaultTikCount)
      .Range(0, 1000);
}

void GameSettings::CurrencySettings::CurrencyInfo::DescribeFields(eng::Fields<CurrencyInfo>& f) {
  // The range bounds the enumerator's number, so a currency numbered above 2 needs a higher limit
  // here as well as a place in the loop of CheckContent.
  f("currencyType", &CurrencyInfo::currencyType).Range(0, 2)("currencySprite", &CurrencyInfo::currencySprite);
}

void GameSettings::CurrencySettings::DescribeFields(eng::Fields<CurrencySettings>& f) {
  f("currencies", &CurrencySettings::currencies);
}

void GameSettings::RewardSettings::DescribeFields(eng::Fields<RewardSettings>& f) {
  f("rewardPerPush", &RewardSettings::rewardPerPush)("rewardsForPlace", &RewardSettings::rewardsForPlace)(
      "brickRewardForPlace", &RewardSettings::brickRewardForPlace);
}

void GameSettings::GemsSettings::DescribeFields(eng::Fields<GemsSettings>& f) {
  f("showGemsFromLevel", &GemsSettings::showGemsFromLevel);
}

void GameSettings::ExperienceSettings::Reward::DescribeFields(eng::Fields<Reward>& f) {
  f("loseReward", &Reward::loseReward)("winReward", &Reward::winReward)(
      "leaderboardLoseProgress", &Reward::leaderboardLoseProgress)("leaderboardWinProgress",
                                                                   &Reward::leaderboardWinProgress);
}

void GameSettings::ExperienceSettings::DescribeFields(eng::Fields<ExperienceSettings>& f) {
  f("experienceVisualMultiplier", &ExperienceSettings::experienceVisualMultiplier)(
      "experiencePerStage", &ExperienceSettings::experiencePerStage);
}

void GameSettings::GamePerfectMatchSettings::DescribeFields(eng::Fields<GamePerfectMatchSettings>& f) {
  using P = GamePerfectMatchSettings;
  f("beforeTikForMemoriseDelay", &P::beforeTikForMemoriseDelay)("afterTikForMemoriseDelay",
                                                                &P::afterTikForMemoriseDelay)(
      "tikCountForMemorise", &P::tikCountForMemorise)("tikDuration", &P::tikDuration)("tileQuestionTexture",
                                                                                      &P::tileQuestionTexture);
}

void GameSettings::GameTrellonSettings::DescribeFields(eng::Fields<GameTrellonSettings>& f) {
  f("maxJetpackDuration", &GameTrellonSettings::maxJetpackDuration)(
      "jetpackDurationPerFuel", &GameTrellonSettings::jetpackDurationPerFuel)("jetpackFuelTemplate",
                                                                              &GameTrellonSettings::jetpackFuelTemplate);
}

void GameSettings::LevelSettings::DescribeFields(eng::Fields<LevelSettings>& f) {
  f("loopLevelsFromLevel", &LevelSettings::loopLevelsFromLevel)("levels", &LevelSettings::levels);
}

// The order of the two steps matters. With five levels a start of 0 becomes 1 and a start of 9
// becomes 5; with no levels the first step gives 1 and the second lowers it to 0, so 0 marks an
// empty list.
void GameSettings::LevelSettings::OnValidate() {
  if (loopLevelsFromLevel <= 0) loopLevelsFromLevel = 1;
  if (static_cast<int>(levels.size()) < loopLevelsFromLevel) loopLevelsFromLevel = static_cast<int>(levels.size());
}

void GameSettings::DescribeFields(eng::Fields<GameSettings>& f) {
  f("characterSettings", &GameSettings::characterSettings)("bombSettings", &GameSettings::bombSettings)(
      "tileSettings", &GameSettings::tileSettings)("currencySettings", &GameSettings::currencySettings)(
      "rewardSettings", &GameSettings::rewardSettings)("gemsSettings", &GameSettings::gemsSettings)(
      "experienceSettings", &GameSettings::experienceSettings)("gamePerfectMatchSettings",
                                                               &GameSettings::gamePerfectMatchSettings)(
      "gameTrellonSettings", &GameSettings::gameTrellonSettings)("levelSettingsGroups",
                                                                 &GameSettings::levelSettingsGroups);
}

// The test comes first because front() on an empty vector is undefined behaviour. The reference
// points into levelSettingsGroups and lasts only as long as that vector is left unchanged.
const GameSettings::LevelSettings& GameSettings::levelSettings() const {
  if (levelSettingsGroups.empty()) throw std::out_of_range("The game settings have no level settings group.");
  return levelSettingsGroups.front();
}

int GameSettings::tikCount() const {
  const auto* manager = Global::GlobalGameManager::GetInstance();
  if (!manager) throw std::logic_error("BUG! Trying to get Game State but currently is not game state.");
  // Only the fuel race has a count of its own per level; the other modes leave here with the
  // shared default and never touch the generation manager.
  if (manager->TryGetGameState()->GetGameModeType() != GameModeType::GameTrellon) return tileSettings.defaultTikCount;
  const auto* generation = GenerationManager::GetInstance();
  const ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  // Each conditional passes null on, so a missing generation manager, a missing level and a level
  // without the component all fall through to the logged default below. The count is read from the
  // spawned level, so during the fuel race it is right only after generation has built that level.
  if (const auto* infos = level ? level->GetComponent<LevelTrellonInfos>() : nullptr) return infos->tikCount;
  eng::Log::Error("The fuel-race level has no LevelTrellonInfos: its colour call ticks defaultTikCount times.");
  return tileSettings.defaultTikCount;
}

void GameSettings::CheckBooster() const {
  // Keeps front() below from being called on an empty vector; unlike levelSettings, this check
  // returns quietly instead of throwing.
  if (levelSettingsGroups.empty()) return;
  for (const eng::Template* tpl : levelSettingsGroups.front().levels) {
    if (!tpl) continue;
    const auto points = tpl->Prototype().GetComponentsInChildren<PowerUpSkin::CharacterPickUpPowerUpTriggerSpawnPoint>(true);
    // Templates with no spawn point or just one are not logged.
    if (points.size() > 1) eng::Log::Info(tpl->GetName());
  }
}

void GameSettings::OnValidate() {
  for (LevelSettings& group : levelSettingsGroups) group.OnValidate();
}

void GameSettings::CheckContent(GameSettings& settings, eng::ContentCheck& check) {
  // With no group the loop below has no turns, but the podium and currency checks after it do not
  // depend on the groups.
  if (settings.levelSettingsGroups.empty()) check.Refuse("levelSettingsGroups", "is empty: the game plays group 0's levels");
  for (std::size_t g = 0; g < settings.levelSettingsGroups.size(); ++g) {
    const LevelSettings& group = settings.levelSettingsGroups[g];
    const std::string at = "levelSettingsGroups[" + std::to_string(g) + "]";
    // Held as int so that it compares with the signed loop start; a negative start then counts as
    // below 1 instead of turning into a huge unsigned number.
    const int count = static_cast<int>(group.levels.size());
    // An empty list gets this message alone: no loop start could satisfy the range test, which
    // would read 1 to 0.
    if (count == 0) {
      check.Refuse(at + ".levels", "is empty: there would be no level to play");
    } else if (group.loopLevelsFromLevel < 1 || group.loopLevelsFromLevel > count) {
      check.Refuse(at + ".loopLevelsFromLevel", "is " + std::to_string(group.loopLevelsFromLevel) +
                                                    ": the list repeats from one of its own levels, 1 to " +
                                                    std::to_string(count));
    }
    for (int k = 0; k < count; ++k) {
      const eng::Template* tpl = group.levels[static_cast<std::size_t>(k)];
      const std::string entry = at + ".levels[" + std::to_string(k) + "]";
      // A null entry and a template whose root has no ILevel both give null here and share one
      // message. The level is read from the prototype, so nothing is spawned.
      const ILevel* level = tpl ? tpl->Prototype(check.Index()).GetComponent<ILevel>() : nullptr;
      if (!level) {
        check.Refuse(entry, "names no template with a level (ILevel) on its root");
        // The colour-call test needs a level, so this entry is done; the loop goes on to the next
        // one, and a single pass can report several bad entries.
        continue;
      }
      // The colour board hides itself at the reset of a colour-call level with a single content, and
      // nothing shows it again: every later level of the run would go without it.
      const auto* colourCall = dynamic_cast<const LevelWithDisappearTiles*>(level);
      // The cast gives null for levels of other kinds, which are then exempt from the rule.
      if (colourCall && colourCall->GetTilesContent().size() == 1)
        check.Refuse(entry, "names " + tpl->GetName() +
                                ", a colour-call level with a single tile content: its colour board would hide for "
                                "the rest of the run; give it two contents or more");
    }
  }
  // Taken from the pedestal's own constant, so a change to the number of places moves the check
  // with it.
  const auto places = static_cast<std::size_t>(FinishPedestal::MaxPlacesCount);
  // Place rewards are indexed by podium place, so a list needs one entry per place. If there were
  // three places, two entries would be refused, while four would pass.
  auto refuseShort = [&](const char* field, std::size_t size) {
    if (size < places)
      check.Refuse(field, "holds " + std::to_string(size) + (size == 1 ? " entry" : " entries") + ": the podium has " +
                              std::to_string(places) + " places");
  };
  // Every currency's icon is looked up by its type: the first entry of each type must name a sprite.
  const auto& currencies = settings.currencySettings.currencies;
  // The types are listed by hand: a new currency has to be added to this list and to the choice of
  // name below, or its icon goes unchecked.
  for (const InGameCurrencyType type : {InGameCurrencyType::coins, InGameCurrencyType::gems, InGameCurrencyType::bricks}) {
    const std::string name = type == InGameCurrencyType::coins ? "coins" : type == InGameCurrencyType::gems ? "gems" : "bricks";
    // Stops at the first entry of the type, or at size() if there is none. With coins, gems, coins
    // in the list, coins stops at 0, so a sprite in entry 2 cannot make up for a missing one in
    // entry 0; bricks ends at 3 and is refused.
    std::size_t k = 0;
    while (k < currencies.size() && currencies[k].currencyType != type) ++k;
    if (k == currencies.size()) {
      check.Refuse("currencySettings.currencies", "has no entry for " + name + ": its icon would be missing");
    } else if (!currencies[k].currencySprite) {
      check.Refuse("currencySettings.currencies[" + std::to_string(k) + "].currencySprite",
                   "is empty: " + name + " would have no icon");
    }
  }
  refuseShort("rewardSettings.rewardsForPlace", settings.rewardSettings.rewardsForPlace.size());
  refuseShort("rewardSettings.brickRewardForPlace", settings.rewardSettings.brickRewardForPlace.size());
  // Must stay after the range test: mending first would turn a start of 9 in a list of five into
  // 5, and the mistake would go unreported.
  settings.OnValidate();
}

}  // namespace Zarvik::Game
