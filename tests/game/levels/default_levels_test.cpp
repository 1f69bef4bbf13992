// The default levels: tile colours from a bag weighted per content or fixed per point, the call weights they
// hand over, the editor's validations and the layout save's last step, the first place's reward, and the
// content check's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/core/game_object.h"
#include "engine/testing/temp_folder.h"
#include "framework/events/events.h"
#include "framework/pools/pools_manager.h"
#include "game/levels/colour_call/default_levels.h"
#include "game/levels/i_tile.h"
#include "tests/game/levels/colour_call_world.h"

namespace {

using namespace Zarvik::Game;
using colour_call_test::CallRecorder;
using colour_call_test::Points;
using colour_call_test::TileLevelWorld;

// Each pair is (share of the level's tiles, weight in the call), one pair per content in content
// order. {{2, 1}, {1, 3}} gives content 0 twice the tiles of content 1 but a third of its call
// weight.
eng::Json Ratios(const std::vector<std::pair<int, int>>& ratios) {
  eng::Json list = eng::Json::array();
  for (const auto& [tiles, call] : ratios)
    list.push_back({{"tilesCountOnLevelRatio", tiles}, {"contentShowOnNextCountdownRatio", call}});
  return list;
}

// The same row as Points, but as the structs a level holds rather than as template JSON, for tests
// that set tilesPoints directly.
std::vector<Kestrin::Utils::BasePoint> PointList(int count) {
  std::vector<Kestrin::Utils::BasePoint> out;
  for (int i = 0; i < count; ++i) out.push_back({{0, 0, 2.0f * static_cast<float>(i)}, {0, 0, 0, 1}});
  return out;
}

// PointList gives every point its own z, so the z values alone identify the points and show their
// order.
std::vector<float> Zs(const std::vector<Kestrin::Utils::BasePoint>& points) {
  std::vector<float> out;
  for (const auto& p : points) out.push_back(p.position.z);
  return out;
}

// Needs a spawned level, since Level() is null without one. The hashes keep the order of
// GetAllTiles, which the predefined cases compare index by index with the level's points.
std::vector<int> SpawnedHashes(TileLevelWorld& t) {
  std::vector<int> out;
  for (ITile* tile : t.Level()->GetAllTiles()) out.push_back(tile->GetContentHash());
  return out;
}

// Each case lists a level, plays it from the lobby and reads the colours of the spawned tiles. It
// then raises the countdown's start by hand to see which weights the level hands to the call.
TEST(DefaultLevels, TileBagsByRatioAndFixedIndexesAndTheWeightsTheCallGets) {
  // A case checks its tiles either by bag cycle or against an exact list. A runLength of 0 skips
  // the cycle check and an empty exact skips the list, so a case with neither checks only the tile
  // count, the log, the set event and what is tested by name below.
  struct Case {
    const char* name;
    const char* levelClass;
    int contents;
    eng::Json fields;
    int runLength;                   // tiles per bag cycle
    std::map<int, int> perRun;       // hashes per cycle of the bag (empty: the exact list below)
    std::vector<int> exact;
    const char* set;
    const char* error;               // logged while building, or empty
  };
  // The cycle length is the sum of the tile ratios: (2, 1) gives cycles of 3, so 9 points hold
  // three cycles of two tiles of content 0 and one of content 1. Call weights are independent of
  // it: in the second case content 1 gets no tile, yet its weight 5 is still handed over. With all
  // ratios 0 the cycle is one tile of each content.
  const std::vector<Case> cases = {
      {"ratios (2, 1) over 9 points", "LevelDefault", 2,
       {{"tilesPoints", Points(9)}, {"contentProbabilityInfos", Ratios({{2, 1}, {1, 3}})}}, 3, {{0, 2}, {1, 1}}, {},
       "set 2 [1,3]", ""},
      {"ratios (1, 0, 1): no tile of content 1", "LevelDefault", 3,
       {{"tilesPoints", Points(8)}, {"contentProbabilityInfos", Ratios({{1, 1}, {0, 5}, {1, 1}})}}, 2, {{0, 1}, {2, 1}}, {},
       "set 3 [1,5,1]", ""},
      {"no ratios written: the editor's (1, 1) per content", "LevelDefault", 3, {{"tilesPoints", Points(6)}}, 3,
       {{0, 1}, {1, 1}, {2, 1}}, {}, "set 3 [1,1,1]", ""},
      {"ratios all 0: the plain content bag, with an error", "LevelDefault", 2,
       {{"tilesPoints", Points(6)}, {"contentProbabilityInfos", Ratios({{0, 1}, {0, 1}})}}, 2, {{0, 1}, {1, 1}}, {},
       "set 2 [1,1]", "no content a tile ratio above 0"},
      {"predefined: point k takes entry k", "LevelDefaultWithPredefinedColors", 3,
       {{"tilesPoints", Points(6)}, {"tilesContentIndex", {2, 0, 1, 1, 0, 2}}, {"nextCountdownContentRatio", {1, 2, 3}}}, 0, {},
       {2, 0, 1, 1, 0, 2}, "set 3 [1,2,3]", ""},
      {"predefined: an index outside the contents is logged", "LevelDefaultWithPredefinedColors", 2,
       {{"tilesPoints", Points(2)}, {"tilesContentIndex", {1, 7}}, {"nextCountdownContentRatio", {1, 1}}}, 0, {}, {},
       "set 2 [1,1]", "content index 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileLevelWorld t(c.contents);
    CallRecorder calls;
    t.ListLevel(c.levelClass, c.fields);
    t.Build();
    calls.Listen();
    // Clearing after Build leaves only what Play logs, so messages from building the scene can't
    // affect the counts.
    t.world.host.Logs().Clear();
    t.world.Play();
    // An empty error string means that no error at all may be logged; otherwise the given text
    // must appear in exactly one.
    if (*c.error) {
      EXPECT_EQ(t.world.host.Logs().Count(eng::LogType::Error, c.error), 1);
    } else {
      EXPECT_EQ(t.world.host.Logs().Count(eng::LogType::Error), 0);
    }
    const auto hashes = SpawnedHashes(t);
    ASSERT_EQ(hashes.size(), t.Level()->tilesPoints.size());
    if (!c.exact.empty()) {
      EXPECT_EQ(hashes, c.exact);
    }
    // Walks whole cycles only: 9 tiles with a cycle of 3 are checked from 0, 3 and 6, and a
    // shorter rest would be left out. The order within a cycle is free. Comparing complete maps
    // also rejects a content that should have no tile, because it would add a key of its own.
    for (std::size_t start = 0; c.runLength && start + static_cast<std::size_t>(c.runLength) <= hashes.size();
         start += static_cast<std::size_t>(c.runLength)) {
      std::map<int, int> run;
      for (std::size_t i = start; i < start + static_cast<std::size_t>(c.runLength); ++i) ++run[hashes[i]];
      EXPECT_EQ(run, c.perRun) << "tiles " << start << "..";
    }
    // The case is picked by the word "outside" in its name, so that word must stay. Its first
    // index, 1, is valid and must still be used although the second one is refused; the colour of
    // the second tile is left open.
    if (std::string(c.name).find("outside") != std::string::npos) {
      EXPECT_EQ(hashes[0], 1);
    }
    Kestrin::Events::CountdownStart.Call();
    // The whole record is compared, so this also shows that Play raised none of the recorded
    // events before the countdown began.
    EXPECT_EQ(calls.seen, (std::vector<std::string>{c.set}));
  }
}

TEST(DefaultLevels, ValidationKeepsOneEntryPerContentAndTheHelperClampsItsIndex) {
  TileLevelWorld five(5);
  TilesContentSettings two;
  two.tilesContent.resize(2);
  eng::GameObject* object = five.world.host.GetEngine().CreateGameObject("Levels");
  object->SetActive(false);  // edited as a template, not played
  auto* level = object->AddComponent<LevelDefault>();
  auto* predefined = object->AddComponent<LevelDefaultWithPredefinedColors>();
  // Three entries meet five contents first, so two entries of (1, 1) are appended. Against two
  // contents the list is then cut from the end, which leaves {3, 4} and {5, 6}.
  level->contentProbabilityInfos = {{3, 4}, {5, 6}, {7, 8}};
  predefined->nextCountdownContentRatio = {4, 5, 6};
  level->tileContentSettings = predefined->tileContentSettings = five.colours;
  level->OnEditorValidate();
  predefined->OnEditorValidate();
  ASSERT_EQ(level->contentProbabilityInfos.size(), 5u);
  EXPECT_EQ(level->contentProbabilityInfos[2].tilesCountOnLevelRatio, 7) << "entries kept";
  EXPECT_EQ(level->contentProbabilityInfos[4].tilesCountOnLevelRatio, 1);
  EXPECT_EQ(level->contentProbabilityInfos[4].contentShowOnNextCountdownRatio, 1);
  EXPECT_EQ(predefined->nextCountdownContentRatio, (std::vector<int>{4, 5, 6, 1, 1}));
  level->tileContentSettings = predefined->tileContentSettings = &two;
  level->OnEditorValidate();
  predefined->OnEditorValidate();
  ASSERT_EQ(level->contentProbabilityInfos.size(), 2u);
  EXPECT_EQ(level->contentProbabilityInfos[1].contentShowOnNextCountdownRatio, 6);
  EXPECT_EQ(predefined->nextCountdownContentRatio, (std::vector<int>{4, 5}));

  // The settings still hold two contents while the weights now have three entries. That 7 must
  // become 2 therefore shows that the helper's upper bound follows the weight list, not the
  // contents.
  predefined->nextCountdownContentRatio = {1, 1, 1};
  auto* helper = object->AddComponent<TilePredefinedColorEditorHelper>();
  // Each index is validated first without a level and then with one. The level is set back to null
  // at the end so that the next pair starts without one again.
  for (const auto& [given, clamped] : std::vector<std::pair<int, int>>{{7, 2}, {-1, 0}, {1, 1}}) {
    helper->contentIndex = given;
    helper->OnEditorValidate();
    EXPECT_EQ(helper->contentIndex, given) << "no level: left as given";
    helper->level = predefined;
    helper->OnEditorValidate();
    EXPECT_EQ(helper->contentIndex, clamped) << given;
    helper->level = nullptr;
  }
}

TEST(DefaultLevels, TheLayoutSaveCollectsEachTilesIndexTrimsToThePointsAndLogsUnusedContents) {
  TileLevelWorld t(3);
  t.Build();
  eng::GameObject* object = t.world.host.GetEngine().CreateGameObject("Level");
  object->SetActive(false);
  auto* level = object->AddComponent<LevelDefaultWithPredefinedColors>();
  level->nextCountdownContentRatio = {1, 1, 1};
  // Shorter than the four tiles spawned below: only the first two have a stored index, and only
  // their helpers are checked after spawning.
  level->tilesContentIndex = {2, 1};
  std::vector<ITile*> tiles;
  for (int i = 0; i < 4; ++i) tiles.push_back(static_cast<ITile*>(Kestrin::PoolsManager::RetrieveElement(typeid(TileRect))));
  for (int i = 0; i < 4; ++i) level->OnTileForEditorSpawned(tiles[static_cast<std::size_t>(i)], i);
  auto helperOf = [](ITile* tile) { return tile->GetGameObject()->GetComponent<TilePredefinedColorEditorHelper>(); };
  EXPECT_EQ(helperOf(tiles[0])->contentIndex, 2);
  EXPECT_EQ(helperOf(tiles[1])->contentIndex, 1);
  EXPECT_EQ(helperOf(tiles[0])->level.Get(), level);
  // The designer colours the four tiles 0, 0, 1, 1 and saves a layout of four points.
  for (int i = 0; i < 4; ++i) helperOf(tiles[static_cast<std::size_t>(i)])->contentIndex = i / 2;
  // The points have to be in place before the save is finished, because that step trims the
  // indexes to their number.
  level->tilesPoints = PointList(4);
  t.world.host.Logs().Clear();
  // Every tile reports its helper's index first, replacing the stored {2, 1}; the finishing call
  // then works on the complete list. Content 2 is on no tile, hence 2 of 3 in the log.
  for (int i = 0; i < 4; ++i) level->OnTilePositionSaved(tiles[static_cast<std::size_t>(i)], i);
  level->OnTilesPositionsSaveFinished();
  EXPECT_EQ(level->tilesContentIndex, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(t.world.host.Logs().Count(eng::LogType::Error, "Only 2 of 3 content used. All tile content should be used."), 1);

  // Five indexes for three points: the last two are cut from the list in place, and the remaining
  // 0, 1, 2 use all three contents, so the call succeeds without an error.
  std::vector<int> longer = {0, 1, 2, 2, 1};
  t.world.host.Logs().Clear();
  EXPECT_TRUE(LevelDefaultWithPredefinedColors::FinishContentIndexSave(longer, 3, 3));
  EXPECT_EQ(longer, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(t.world.host.Logs().Count(eng::LogType::Error), 0);
}

TEST(DefaultLevels, TheFirstPlacesRewardTimesTheMultiplierHalvesToEvenAndShufflingKeepsThePoints) {
  TileLevelWorld t;  // rewards for places 100, 50, 25
  eng::GameObject* object = t.world.host.GetEngine().CreateGameObject("Level");
  object->SetActive(false);
  auto* level = object->AddComponent<LevelDefault>();
  auto* predefined = object->AddComponent<LevelDefaultWithPredefinedColors>();
  // The multipliers are exact in binary, so the products are true halves: 12.5 goes to 12, 37.5 to
  // 38 and 62.5 to 62. Rounding halves up would give 13 and 63, and truncating would give 37.
  for (const auto& [multiplier, coins] :
       std::vector<std::pair<float, int>>{{1, 100}, {1.5f, 150}, {0.125f, 12}, {0.375f, 38}, {0.625f, 62}, {0, 0}}) {
    EXPECT_EQ(level->GetMaxRewardAmount(multiplier), coins) << multiplier;
    EXPECT_EQ(predefined->GetMaxRewardAmount(multiplier), coins) << multiplier;
  }
  EXPECT_EQ(level->GetRewardCurrencyType(), Zarvik::Game::InGameCurrencyType::coins);

  level->tilesPoints = PointList(12);
  const auto before = Zs(level->tilesPoints);
  level->ShuffleTilesPositions();
  auto after = Zs(level->tilesPoints);
  EXPECT_NE(after, before) << "seeded: this order moves";
  // PointList is ascending in z, so sorting must restore the original list exactly; a lost or
  // doubled point would show up here.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "every point once";
}

// Used for both sides of the comparison: an expected entry holds only a fragment of the message in
// `says`, a found one the whole problem text.
struct Refusal {
  std::string file;
  std::string field;
  std::string says;
};

TEST(DefaultLevels, TheContentCheckRefusesEachBadFixtureNamingFileAndField) {
  Zarvik::Testing::GameHost host;
  const std::vector<Refusal> expected{
      {"Levels/RatiosShort.tpl.json", "LevelDefault.contentProbabilityInfos", "2 entries for 3 contents"},
      {"Levels/RatiosAllZero.tpl.json", "LevelDefault.contentProbabilityInfos", "no tile could get a colour"},
      {"Levels/CallWeightsEmptyBag.tpl.json", "LevelDefault.contentProbabilityInfos", "none is above 0"},
      {"Levels/IndexesShort.tpl.json", "LevelDefaultWithPredefinedColors.tilesContentIndex", "1 indexes for 2 saved points"},
      {"Levels/IndexOutside.tpl.json", "LevelDefaultWithPredefinedColors.tilesContentIndex[1]", "3 is not a content index"},
      {"Levels/WeightsLong.tpl.json", "LevelTrellonWithPredefinedColors.nextCountdownContentRatio", "4 weights for 3 contents"},
      {"Levels/PredefinedEmptyBag.tpl.json", "LevelDefaultWithPredefinedColors.nextCountdownContentRatio", "none is above 0"},
  };
  std::vector<Refusal> found;
  for (const auto& e : eng::CheckContent(std::string(GAME_FIXTURES_DIR) + "/colour_call/bad").errors) {
    // Cuts the path after "resources/", which is ten characters long, so that it matches the
    // expected names wherever the fixtures lie. A path without that folder is kept whole.
    const auto at = e.File().find("resources/");
    found.push_back({at == std::string::npos ? e.File() : e.File().substr(at + 10), e.Field(), e.Problem()});
  }
  for (const Refusal& r : expected) {
    SCOPED_TRACE(r.file + " " + r.field);
    // File and field must match exactly, while the message only has to contain the fragment.
    // Further errors in the same fixtures don't fail this loop.
    const bool seen = std::any_of(found.begin(), found.end(), [&](const Refusal& f) {
      return f.file == r.file && f.field == r.field && f.says.find(r.says) != std::string::npos;
    });
    EXPECT_TRUE(seen) << "expected: " << r.says;
  }
  // The good level and the fields the check keeps to: nothing else of these is refused.
  for (const Refusal& f : found) {
    SCOPED_TRACE(f.file + " " + f.field + ": " + f.says);
    // For this level only errors on contentProbabilityInfos fail the test; an error on another of
    // its fields passes.
    if (f.file == "Levels/DefaultGood.tpl.json") {
      EXPECT_EQ(f.field.find("contentProbabilityInfos"), std::string::npos);
    }
  }
}

TEST(DefaultLevels, TheContentCheckRefusesANegativeColourCallTiming) {
  Zarvik::Testing::GameHost host;
  for (const char* field : {"hideTileTime", "preTikDelay", "tikDelay"}) {
    SCOPED_TRACE(field);
    // A new folder for each field, so that each check sees a project with just one negative timing
    // in it.
    eng::testing::TempFolder dir{"colour-call-timing"};
    eng::testing::WriteBytes(dir.Path() / "project.json", R"({"buildScenes": [], "layers": {"0": "Default"}, "tags": []})");
    eng::testing::WriteBytes(dir.Path() / "resources/Settings/GameSettings.json",
                             std::string(R"({"$type": "GameSettings", "tileSettings": {")") + field + R"(": -0.5}})");
    bool refused = false;
    // The small project may draw other errors too, so the loop looks only for one whose field is
    // the nested path, such as "tileSettings.tikDelay".
    for (const auto& e : eng::CheckContent(dir.Path().string()).errors)
      refused = refused || e.Field() == std::string("tileSettings.") + field;
    EXPECT_TRUE(refused);
  }
}

}  // namespace
