// The bots' tuning: which level entry, bot entry and fuel-race batch a lookup reads, what the content check
// refuses, and the scene manager's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/content_validation.h"
#include "engine/core/engine.h"
#include "game/racers/bot_settings_manager.h"
#include "game/racers/bots/bot_settings.h"
#include "game/testing/game_host.h"

namespace {

using Zarvik::Game::AllBotSettings;
using Zarvik::Game::BotSettings;
using Zarvik::Game::BotSettingsBatch;
using Zarvik::Game::BotTrellonAdaptiveConfig;

/// Settings with `levels` entries, entry i with its own batch of `batchSize` settings; setting k of entry i
/// has distanceToFinish 100 * i + k, so a test reads back which one it got.
struct SettingsWorld {
  // The three lists own the objects that `all` reaches by raw pointer. Holding each through a
  // unique_ptr keeps its address fixed while the vectors grow, so pointers taken during
  // construction stay valid for as long as the world lives.
  std::vector<std::unique_ptr<BotSettings>> settings;
  std::vector<std::unique_ptr<BotSettingsBatch>> batches;
  std::vector<std::unique_ptr<BotTrellonAdaptiveConfig>> configs;
  AllBotSettings all;

  SettingsWorld(int levels, int batchSize) {
    all.botLevelSettingsAbGroups.resize(1);
    for (int i = 0; i < levels; ++i) {
      auto batch = std::make_unique<BotSettingsBatch>();
      for (int k = 0; k < batchSize; ++k) {
        settings.push_back(std::make_unique<BotSettings>());
        settings.back()->distanceToFinish = static_cast<float>(100 * i + k);
        batch->botSettings.push_back(settings.back().get());
      }
      AllBotSettings::LevelSettings entry;
      // Neighbouring entries get opposite switches: odd ones allow gems, even ones power-ups.
      // Asking for both therefore shows which entry was read.
      entry.canBotPickUpGems = i % 2 == 1;
      entry.canPickUpPowerUps = i % 2 == 0;
      entry.botSettingsBatch = batch.get();
      all.botLevelSettingsAbGroups[0].levelsSettings.push_back(entry);
      // Moving the unique_ptr hands over ownership but leaves the batch where it is, so the raw
      // pointer already copied into the entry still holds.
      batches.push_back(std::move(batch));
    }
  }
  /// `batches` fuel-race batches of `size` configs each.
  void AddTrellonBatches(int count, int size) {
    for (int b = 0; b < count; ++b) {
      AllBotSettings::TrellonConfigsBatch batch;
      for (int k = 0; k < size; ++k) {
        configs.push_back(std::make_unique<BotTrellonAdaptiveConfig>());
        batch.configs.push_back(configs.back().get());
      }
      all.trellonConfigs.push_back(batch);
    }
  }
  // Configs carry no distinguishing value, so tests tell them apart by address.
  const BotTrellonAdaptiveConfig* Config(int batch, int k) const { return all.trellonConfigs[batch].configs[k]; }
};

TEST(AllBotSettings, TheStoredLevelPicksTheEntryClampedAndTheBotIndexWrapsIntoTheBatch) {
  Zarvik::Testing::GameHost host;
  struct Case {
    int storedLevel;  // -1: absent
    int botIndex;
    float expected;  // 100 * entry + setting
  };
  // Five level entries of three settings each.
  const std::vector<Case> cases{
      {-1, 0, 0},    // nothing passed: the first entry
      {0, 2, 2},     //
      {3, 1, 301},   //
      {7, 0, 400},   // past the end: the last entry keeps playing
      {7, 3, 400},   // a batch of 3 for 5 bots: bots 3 and 4 take settings 0 and 1
      {7, 4, 401},   //
      {2, -1, 202},  // negative indexes count from the end
  };
  // Five entries of three settings give the values 0 to 2, 100 to 102 and so on up to 402, small
  // whole numbers that a float holds exactly, so plain equality is enough.
  SettingsWorld world(5, 3);
  for (const Case& c : cases) {
    // An absent key is a case of its own beside a stored 0. The rows share one host, so the key
    // has to be deleted rather than merely left unset.
    if (c.storedLevel < 0)
      host.Store().DeleteKey("level");
    else
      host.Store().SetInt("level", c.storedLevel);
    // Level 7 clamps to entry 4 and bot 4 wraps to 4 mod 3 = 1, giving 401. Bot -1 on level 2 must
    // give 202, which the plain C++ remainder would not: -1 % 3 is -1, not 2.
    EXPECT_EQ(world.all.GetCurrentLevelBotSettingsByBotIndex(c.botIndex).distanceToFinish, c.expected)
        << "level " << c.storedLevel << " bot " << c.botIndex;
  }
  host.Store().SetInt("level", 1);
  EXPECT_TRUE(world.all.CanBotPickUpGems());
  EXPECT_FALSE(world.all.CanBotPickUpPowerUpsOnCurrentLevel());
  host.Store().SetInt("level", 2);
  EXPECT_FALSE(world.all.CanBotPickUpGems());
  EXPECT_TRUE(world.all.CanBotPickUpPowerUpsOnCurrentLevel());
}

TEST(AllBotSettings, AFuelRaceLevelReadsTheBatchOfItsOrdinalClampedAndTheBotsConfigWrapped) {
  SettingsWorld world(1, 1);
  world.AddTrellonBatches(2, 2);
  struct Case {
    int levelNumberOfMode, botIndex, batch, config;
  };
  // The ordinal counts from 1, so 1 reads batch 0 and 2 reads batch 1. Out of range it clamps at
  // both ends: 3 stays on batch 1 and 0 on batch 0. Bot 2 wraps to config 0 of two.
  for (const Case& c : std::vector<Case>{{1, 0, 0, 0}, {2, 1, 1, 1}, {3, 0, 1, 0}, {3, 2, 1, 0}, {0, 1, 0, 1}})
    EXPECT_EQ(&world.all.GetBotTrellonConfig(c.levelNumberOfMode, c.botIndex), world.Config(c.batch, c.config))
        << "level " << c.levelNumberOfMode << " bot " << c.botIndex;
}

TEST(AllBotSettings, EmptyListsAreRefusedNamingTheFieldAndLookupsDoNotReadPastThem) {
  struct Case {
    const char* what;
    void (*breakIt)(SettingsWorld&);
    std::string field;
  };
  const std::vector<Case> cases{
      {"no group", [](SettingsWorld& w) { w.all.botLevelSettingsAbGroups.clear(); }, "botLevelSettingsAbGroups"},
      {"no level entry", [](SettingsWorld& w) { w.all.botLevelSettingsAbGroups[0].levelsSettings.clear(); },
       "botLevelSettingsAbGroups[0].levelsSettings"},
      {"no batch", [](SettingsWorld& w) { w.all.botLevelSettingsAbGroups[0].levelsSettings[1].botSettingsBatch = nullptr; },
       "botLevelSettingsAbGroups[0].levelsSettings[1].botSettingsBatch"},
      {"an empty batch", [](SettingsWorld& w) { w.batches[0]->botSettings.clear(); },
       "botLevelSettingsAbGroups[0].levelsSettings[0].botSettingsBatch"},
      {"no fuel-race batch", [](SettingsWorld& w) { w.all.trellonConfigs.clear(); }, "trellonConfigs"},
      {"an empty fuel-race batch", [](SettingsWorld& w) { w.all.trellonConfigs[0].configs.clear(); }, "trellonConfigs[0].configs"},
  };
  Zarvik::Testing::GameHost host;
  // Stored level 1 selects the second entry, the one whose batch pointer the "no batch" row
  // clears.
  host.Store().SetInt("level", 1);
  for (const Case& c : cases) {
    // Each row breaks a world of its own, so no damage carries over to the next.
    SettingsWorld world(2, 2);
    world.AddTrellonBatches(1, 1);
    {
      // The unbroken world must pass first, which ties the later refusal to the row's single
      // change.
      eng::ContentCheck sound("Settings/AllBotSettings.json", nullptr);
      eng::ContentValidation::CheckAsset(world.all, sound);
      ASSERT_TRUE(sound.Refusals().empty()) << c.what;
    }
    c.breakIt(world);
    eng::ContentCheck check("Settings/AllBotSettings.json", nullptr);
    eng::ContentValidation::CheckAsset(world.all, check);
    // Exactly one refusal means that one fault is not reported again under another field. It is an
    // ASSERT because the next lines index the first refusal.
    ASSERT_EQ(check.Refusals().size(), 1u) << c.what;
    EXPECT_EQ(check.Refusals()[0].Field(), c.field) << c.what;
    EXPECT_EQ(check.Refusals()[0].File(), "Settings/AllBotSettings.json") << c.what;
    // Settings made in code without the check still answer: defaults rather than a read past the list.
    EXPECT_NO_THROW((void)world.all.GetCurrentLevelBotSettingsByBotIndex(5)) << c.what;
    EXPECT_NO_THROW((void)world.all.GetBotTrellonConfig(3, 5)) << c.what;
  }
}

TEST(AllBotSettings, TheCheckNamesGroupsEntriesAndBatchesAndSignsTheTeleportDistances) {
  Zarvik::Testing::GameHost host;
  SettingsWorld world(2, 1);
  world.AddTrellonBatches(2, 1);
  // The copy shares the first group's batches, since entries hold raw pointers. It is made before
  // the rename below, so only group 0 carries the stale name.
  world.all.botLevelSettingsAbGroups.push_back(world.all.botLevelSettingsAbGroups[0]);
  world.all.botLevelSettingsAbGroups[0].levelsSettings[1].name = "old";
  eng::ContentCheck check("Settings/AllBotSettings.json", nullptr);
  eng::ContentValidation::CheckAsset(world.all, check);
  // The check writes names into the asset itself. Groups are numbered from 0 and levels from 1, so
  // index 1 becomes "ab_group_1" but "level_2", and the stale "old" is overwritten.
  EXPECT_EQ(world.all.botLevelSettingsAbGroups[1].name, "ab_group_1");
  EXPECT_EQ(world.all.botLevelSettingsAbGroups[0].levelsSettings[1].name, "level_2");
  EXPECT_EQ(world.all.trellonConfigs[1].name, "level_2");

  BotSettings bot;
  bot.teleportSettings.teleportOffsets = {{3, 0, 4}, {0, 0, -2}, {0, 0, 0}};
  eng::ContentCheck botCheck("Racers/Bots/Bot.json", nullptr);
  eng::ContentValidation::CheckAsset(bot, botCheck);
  // Each distance is the offset's length, negative for the one behind: {3, 0, 4} gives 5, {0, 0,
  // -2} gives -2 and the zero offset 0.
  EXPECT_EQ(bot.teleportSettings.debugTeleportDistanceRelativeToPlayer, (std::vector<float>{5, -2, 0}));
}

TEST(BotSettingsManager, ReadsTheCurrentLevelsEntryAndFallsBackToItsOwnGemSwitchWithoutSettings) {
  Zarvik::Testing::GameHost host;
  SettingsWorld world(2, 2);
  auto* manager = host.GetEngine().CreateGameObject("BotSettings")->AddComponent<Zarvik::Game::BotSettingsManager>();
  manager->canBotPickUpGems = true;
  EXPECT_TRUE(Zarvik::Game::BotSettingsManager::CanBotPickUpGems());
  EXPECT_FALSE(manager->CanBotPickUpPowerUpsOnCurrentLevel());
  // From here the entry decides: the component's own gem switch is still true, yet level 0 answers
  // false.
  manager->settings = &world.all;
  host.Store().SetInt("level", 0);
  EXPECT_FALSE(Zarvik::Game::BotSettingsManager::CanBotPickUpGems());
  EXPECT_TRUE(manager->CanBotPickUpPowerUpsOnCurrentLevel());
  host.Store().SetInt("level", 9);
  // Level 9 clamps to entry 1 and bot 3 wraps to setting 1 of two, hence 101.
  EXPECT_EQ(manager->GetBotSettingsByBotIndex(3).distanceToFinish, 101);
}

}  // namespace
