// The game's settings and level templates as content: what the loaders refuse (each refusal naming its file
// and field), what they mend as the editor used to, and the shipped content passing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_validation.h"
#include "engine/assets/fields.h"
#include "engine/assets/json_io.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "framework/core/scriptable_manager.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/game_settings.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_levels.h"
#include "game/levels/world_map_level_settings.h"
#include "game/skins/power_up_settings_batch.h"
#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"

namespace {

using Zarvik::Game::GameModeType;

using content_test::Refusal;

// The rows are sorted by file and then by field, so a new faulty fixture has one obvious place
// here. A file with two faults needs two rows: ShortRewards.json is refused once for its bricks
// and once for its coins.
TEST(GameContentChecks, EachFaultyFixtureIsRefusedNamingItsFileAndField) {
  Zarvik::Testing::GameHost host;
  // Each row holds the file, the field path and a piece of the refusal's wording. Indexes in a
  // field path count from 0, so gameModes[1] is the second offer in the list. The wording says how
  // to mend the content, so changing a message in the loader means changing its row here.
  const std::vector<Refusal> expected{
      {"Levels/DefaultWithoutPodium.tpl.json", "LevelDefault", "add a FinishPedestal"},
      {"Levels/OffersWithoutGameState.tpl.json", "LevelGameChoiceBonus.gameModes[1].gameModeType", "RandomInfo"},
      {"Levels/OffersWithoutGameState.tpl.json", "LevelGameChoiceBonus.gameModes[2].gameModeType", "GameChoiceBonus"},
      {"Levels/TipToeWithoutPodium.tpl.json", "LevelTipToe", "add a FinishPedestal"},
      {"Levels/TrellonWithoutInfos.tpl.json", "LevelTrellon", "needs a LevelTrellonInfos"},
      {"Levels/TrellonWithoutPodium.tpl.json", "LevelTrellon", "add a FinishPedestal"},
      {"Levels/TriviaWithoutPodium.tpl.json", "LevelDefaultTrivia", "add a FinishPedestal"},
      {"Settings/BonusListOfOneColour.json", "gameModes[0].levels[0]",
       "OneColourArena, a colour-call level with a single tile content"},
      {"Settings/BonusListOfRandomInfo.json", "gameModes[0].gameModeType", "RandomInfo, which no game state plays"},
      {"Settings/EmptyLevelList.json", "levelSettingsGroups[0].levels", "is empty"},
      {"Settings/GameModesMissingArenaAndRandomInfo.json", "gameModes",
       "no entry for GameArena, which the levels of resources/Settings/LoopPastTheList.json play"},
      {"Settings/GameModesMissingArenaAndRandomInfo.json", "gameModes", "no entry for RandomInfo"},
      {"Settings/LoopBelowOne.json", "levelSettingsGroups[0].loopLevelsFromLevel", "is 0"},
      {"Settings/LoopPastTheList.json", "levelSettingsGroups[0].loopLevelsFromLevel", "is 3"},
      {"Settings/NoLevelGroup.json", "levelSettingsGroups", "is empty"},
      {"Settings/NotALevel.json", "levelSettingsGroups[0].levels[1]", "no template with a level"},
      {"Settings/OneColourInTheList.json", "levelSettingsGroups[0].levels[1]",
       "OneColourArena, a colour-call level with a single tile content"},
      {"Settings/ShortRewards.json", "rewardSettings.brickRewardForPlace", "holds 1 entry"},
      {"Settings/ShortRewards.json", "rewardSettings.rewardsForPlace", "holds 2 entries"},
  };
  // The fixtures live in a content tree of their own under flow/bad, apart from the shipped
  // content, so their faults cannot reach the tests below that load the real game.
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/flow/bad", expected);
}

// Loading without an error list is the strict form: the constructor itself throws at a refusal.
// The shipped-content test below passes a list instead and gets the refusals back as data.
TEST(GameContentChecks, AtStartUpTheFirstRefusalStopsTheLoadNamingItsFile) {
  Zarvik::Testing::GameHost host;
  try {
    eng::Resources resources(std::string(GAME_FIXTURES_DIR) + "/flow/bad");
    // Reached only when the constructor returned, which means the faults went unnoticed.
    ADD_FAILURE() << "the faulty content loaded";
  } catch (const eng::ContentError& e) {
    // The test asks only for a path inside the faulty tree and a field that is not empty. Which
    // fixture is met first is left open, so adding another one does not break it.
    EXPECT_NE(e.File().find("bad/resources/"), std::string::npos) << e.what();
    EXPECT_FALSE(e.Field().empty()) << e.what();
  }
}

TEST(GameContentChecks, TheShippedContentPassesAndPlaysEveryMode) {
  Zarvik::Testing::GameHost host;
  // The resources only: the scenes hold the tools' types too, which content-check's own run covers.
  std::vector<eng::ContentError> errors;
  // With an error list the load does not stop at the first refusal. Each one becomes a test
  // failure of its own below, so a single run shows all that has to be mended.
  eng::Resources resources(std::string(GAME_SOURCE_DIR) + "/content", {.errors = &errors});
  for (const auto& r : content_test::RefusalsOf(errors)) ADD_FAILURE() << r.file << " " << r.field << ": " << r.says;

  // The settings are fetched through the manager, as game code would, so this also needs the
  // loaded resources to be alive. Keep `resources` in scope until the last check.
  auto& settings = Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::Game::GameSettings>();
  std::vector<GameModeType> modes;
  bool skipBonus = false, watchAd = false;
  for (const eng::Template* tpl : settings.levelSettings().levels) {
    const Zarvik::Game::ILevel* level = Zarvik::Game::ILevel::OfTemplate(*tpl);
    // An assertion that ends the test, because the next lines read through the pointer. The
    // message gives the template's name, since the position in the list says little.
    ASSERT_NE(level, nullptr) << tpl->GetName();
    modes.push_back(level->GetGameMode());
    skipBonus |= level->isSkipLevelNumber;
    watchAd |= level->isWatchAdsToPlay;
  }
  // A mode may be listed many times and needs to be found only once. RandomInfo is left out on
  // purpose, as no game state plays it; a new playable mode has to be added here by hand.
  for (const GameModeType mode : {GameModeType::GameDefault, GameModeType::GameArena, GameModeType::GameBonus,
                                  GameModeType::GamePerfectMatch, GameModeType::GameTipToe, GameModeType::GameDefaultTrivia,
                                  GameModeType::GameFallio, GameModeType::GameTrellon, GameModeType::GameChoiceBonus})
    EXPECT_NE(std::find(modes.begin(), modes.end(), mode), modes.end()) << Zarvik::Game::GameModeTypeName(mode);
  // Both flags start false and are or-ed over the list, so one level with the option is enough.
  // This keeps each option in use somewhere in the shipped list.
  EXPECT_TRUE(skipBonus);
  EXPECT_TRUE(watchAd);
  // One entry for each of the three podium places; shorter lists are what the ShortRewards fixture
  // is refused for.
  EXPECT_EQ(settings.rewardSettings.rewardsForPlace.size(), 3u);
  EXPECT_EQ(settings.rewardSettings.brickRewardForPlace.size(), 3u);
  EXPECT_NE(settings.gameTrellonSettings.jetpackFuelTemplate, nullptr);
  EXPECT_NO_THROW(Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::PowerUpSkin::PowerUpSettingsBatch>());
  EXPECT_NO_THROW(Kestrin::ScriptableManager::GetSettingsAsset<Zarvik::WorldMap::WorldMapLevelSettings>());
}

// A level class no game state plays; no shipped class answers RandomInfo, so it stands in for a future one.
class RandomInfoLevel : public Zarvik::Game::ILevel {
 public:
  ENG_COMPONENT(RandomInfoLevel)
  GameModeType GetGameMode() const override { return GameModeType::RandomInfo; }
  // The class adds no fields of its own, but the ones of ILevel must still be described for a
  // template to carry them.
  static void DescribeFields(eng::Fields<RandomInfoLevel>& f) { f.Inherit<ILevel>(); }
};

TEST(GameContentChecks, ALevelOfAModeWithoutAGameStateIsRefused) {
  Zarvik::Testing::GameHost host;
  // Must come before the template is parsed, since the JSON names the class by its $type.
  ENG_REGISTER_COMPONENT(RandomInfoLevel);
  const auto tpl = eng::Template::FromJson(
      eng::ParseJson(R"({"name": "Odd", "components": [{"$type": "RandomInfoLevel"}]})", "Odd"), "Odd.tpl.json");
  // The check gathers refusals under the given path instead of throwing, so the test can count
  // them and read the wording.
  eng::ContentCheck check("Levels/Odd.tpl.json", nullptr);
  eng::ContentValidation::CheckTemplate(*tpl, check);
  // Exactly one refusal is expected, and the test ends here otherwise because the next line reads
  // entry 0.
  ASSERT_EQ(check.Refusals().size(), 1u);
  EXPECT_NE(check.Refusals()[0].Problem().find("RandomInfo, which no game state plays"), std::string::npos);
}

TEST(GameContentChecks, TheEditorsRulesAreAppliedAtLoad) {
  Zarvik::Testing::GameHost host;
  // The loop start is held within the list, by each group.
  struct LoopCase {
    // The number of levels in the list, the loop start as written and the loop start after
    // mending.
    int levels, loopFrom, mended;
  };
  // With five levels a start of 9 is pulled down to 5, while 0 and -3 are raised to 1. A start of
  // 3 already lies within 1 to 5 and must stay untouched.
  for (const LoopCase& c : {LoopCase{5, 9, 5}, LoopCase{5, 0, 1}, LoopCase{5, -3, 1}, LoopCase{5, 3, 3}}) {
    Zarvik::Game::GameSettings settings;
    // Two groups with the same fault, so mending only the first one would fail the test.
    settings.levelSettingsGroups.resize(2);
    for (auto& group : settings.levelSettingsGroups) {
      // Null entries are enough, because the rule depends on the length of the list and not on its
      // levels.
      group.levels.assign(static_cast<std::size_t>(c.levels), nullptr);
      group.loopLevelsFromLevel = c.loopFrom;
    }
    settings.OnValidate();
    for (const auto& group : settings.levelSettingsGroups) EXPECT_EQ(group.loopLevelsFromLevel, c.mended) << c.loopFrom;
  }
  // Each mode entry is named after its mode.
  Zarvik::Game::GameModeSettings modes;
  modes.gameModes.resize(2);
  modes.gameModes[0].gameModeType = GameModeType::GameArena;
  modes.gameModes[0].name = "Old name";
  modes.gameModes[1].gameModeType = GameModeType::RandomInfo;
  eng::ContentCheck check("Settings/GameModeSettings.json", nullptr);
  // The names are mended on the way through the content check, so no direct OnValidate call is
  // needed here. The stale name of the first entry is replaced and the blank one of the second is
  // filled.
  eng::ContentValidation::CheckAsset(modes, check);
  EXPECT_EQ(modes.gameModes[0].name, "GameArena");
  EXPECT_EQ(modes.gameModes[1].name, "RandomInfo");
}

TEST(GameModeSettings, TheFirstEntryOfAModeAnswersAndAModeWithoutOneHasNone) {
  Zarvik::Game::GameModeSettings modes;
  // Two entries share GameBonus and differ only in their rules text, which tells the test which of
  // them answered.
  modes.gameModes.resize(3);
  modes.gameModes[0].gameModeType = GameModeType::GameBonus;
  modes.gameModes[0].gameModeRules = "first";
  modes.gameModes[1].gameModeType = GameModeType::GameBonus;
  modes.gameModes[1].gameModeRules = "second";
  modes.gameModes[2].gameModeType = GameModeType::GameArena;
  ASSERT_NE(modes.GetGameModeInfoOfType(GameModeType::GameBonus), nullptr);
  EXPECT_EQ(modes.GetGameModeInfoOfType(GameModeType::GameBonus)->GetGameModeRules(), "first");
  // A mode without an entry gives null, not an exception, so callers have to test the result.
  EXPECT_EQ(modes.GetGameModeInfoOfType(GameModeType::GameTrellon), nullptr);
}

}  // namespace

namespace {

TEST(GameSettings, TheBoosterCheckNamesTheListedLevelsWithMoreThanOnePowerUpSpawnPoint) {
  Zarvik::Testing::GameHost host;
  eng::Resources resources;
  // Builds a bonus level with the given number of spawn points. The children may all be called
  // Spawn, because what is counted is the component they carry.
  auto level = [&](const std::string& name, int points) {
    std::string children = R"({"name": "End"})";
    for (int i = 0; i < points; ++i)
      children += R"(, {"name": "Spawn", "components": [{"$type": "CharacterPickUpPowerUpTriggerSpawnPoint"}]})";
    const std::string json = R"({"name": ")" + name + R"(", "components": [{"$type": "LevelBonus"}], "children": [)" +
                             children + "]}";
    return resources.AddForTests("Levels/" + name, eng::Template::FromJson(eng::ParseJson(json, name), name + ".tpl.json"));
  };
  Zarvik::Game::GameSettings settings;
  // The counts 0, 1, 2 and 3 stand on both sides of the limit: one spawn point is still accepted,
  // two are not.
  settings.levelSettingsGroups.push_back({1, {level("None", 0), level("One", 1), level("Two", 2), level("Three", 3)}});
  settings.CheckBooster();
  std::vector<std::string> named;
  // Only plain log entries are gathered, so warnings and errors would not show up in this
  // comparison.
  for (const auto& entry : host.Logs().OfType(eng::LogType::Log)) named.push_back(entry.message);
  // The whole message is the level's name, and the names come in list order.
  EXPECT_EQ(named, (std::vector<std::string>{"Two", "Three"}));
}

}  // namespace
