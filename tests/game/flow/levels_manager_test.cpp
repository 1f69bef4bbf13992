// Level numbering and progression: which template a level plays, its pass through the list, the number the
// player sees, the lobby's record of a level, and the stored level increase.
#include "game/flow/levels_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/testing/event_watcher.h"
#include "game/flow/game_events.h"
#include "game/levels/i_level.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;
using Zarvik::Game::GameModeType;
using Zarvik::Game::LevelStatus;

// N templates, those at `bonusAt` bonus levels, the list looping from level `loopFrom`. The bonus entries are
// one template listed twice, so identity and not a look-alike decides the mode ordinal.
void ListLevels(FlowWorld& world, int count, int loopFrom, const std::vector<int>& bonusAt) {
  // Created once and listed at every bonus index; with an empty bonusAt it stays out of the list.
  // Note the two bases: bonusAt holds list indexes from 0, loopFrom a level number from 1.
  const eng::Template* bonus = world.AddTemplate("Bonus", LevelSpec("LevelBonus").NoPodium().SkipNumber());
  for (int i = 0; i < count; ++i) {
    const bool isBonus = std::find(bonusAt.begin(), bonusAt.end(), i) != bonusAt.end();
    world.List(isBonus ? bonus : world.AddTemplate("Race" + std::to_string(i)));
  }
  world.SetLoopFrom(loopFrom);
}

// One row of expectations: level counts from 1 without end, index is the template's place in the
// list from 0, loops is the pass through the list from 1, and shown is the number after bonus
// levels are left out.
struct NumberCase {
  int level;
  int index;
  int loops;
  int shown;
};

void ExpectNumbers(Zarvik::Game::LevelsManager& levels, const std::vector<NumberCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_EQ(levels.GetLevelIndex(c.level), c.index);
    EXPECT_EQ(levels.GetLevelLoops(c.level), c.loops);
    EXPECT_EQ(levels.GetLevelConsideringSkipLevels(c.level), c.shown);
  }
}

TEST(LevelNumbering, TenLevelsLoopingFromTheThirdWithBonusLevelsAtFourAndSeven) {
  FlowWorld world;
  ListLevels(world, 10, 3, {4, 7});
  world.BuildScene();
  // The first pass has 10 levels and each later one 8, levels 3 to 10. Level 13 is the third of
  // the second pass, so its index is 2 + 2 = 4. Its shown number drops the bonus levels met so
  // far, 5, 8 and 13 itself: 13 - 3 = 10.
  ExpectNumbers(*world.levels, {
                                   {1, 0, 1, 1},
                                   {4, 3, 1, 4},
                                   {5, 4, 1, 4},  // the bonus level shows the number of the one before it
                                   {6, 5, 1, 5},
                                   {8, 7, 1, 6},
                                   {10, 9, 1, 8},
                                   {11, 2, 2, 9},  // the second pass starts at the loop level, no gap
                                   {13, 4, 2, 10},
                                   {18, 9, 2, 14},
                                   {19, 2, 3, 15},
                               });
  // The argument is a list index, not a level number: index 4 is the bonus entry played as level
  // 5, while level 4 sits at index 3 and is an ordinary race.
  EXPECT_TRUE(world.levels->IsBonusLevel(4));
  EXPECT_FALSE(world.levels->IsBonusLevel(2));
}

TEST(LevelNumbering, WithoutBonusLevelsTheShownNumberIsTheLevel) {
  FlowWorld world;
  ListLevels(world, 10, 3, {});
  world.BuildScene();
  ExpectNumbers(*world.levels, {{11, 2, 2, 11}, {19, 2, 3, 19}});
}

TEST(LevelNumbering, LoopingFromTheLastLevelRepeatsItForEver) {
  FlowWorld world;
  ListLevels(world, 4, 4, {});
  world.BuildScene();
  // A repeated pass is one level long, so the index stays 3 and each level past the fourth adds a
  // pass: level 100 is in pass 1 + 96 = 97.
  ExpectNumbers(*world.levels, {{4, 3, 1, 4}, {5, 3, 2, 5}, {6, 3, 3, 6}, {100, 3, 97, 100}});
}

TEST(LevelNumbering, LoopingFromTheFirstLevelRepeatsTheWholeList) {
  FlowWorld world;
  ListLevels(world, 4, 1, {1});
  world.BuildScene();
  // The bonus entry is the second of four and comes round on each pass. By level 9 it has been met
  // at levels 2 and 6, so 9 - 2 = 7 is shown.
  ExpectNumbers(*world.levels, {{4, 3, 1, 3}, {5, 0, 2, 4}, {6, 1, 2, 4}, {9, 0, 3, 7}});
}

TEST(LevelNumbering, ALoopStartOutsideTheListIsHeldInsideItRatherThanDividingByZero) {
  // Loaded content is refused for this; settings made in code still must not crash the game.
  for (int loopFrom : {0, 7}) {
    SCOPED_TRACE("loop from " + std::to_string(loopFrom));
    FlowWorld world;
    ListLevels(world, 3, loopFrom, {});
    world.BuildScene();
    // A start of 0 acts as 1 and a start of 7 as 3, the last level. Level 4 is the first past the
    // three listed, so it opens the second pass at index 0 or 2. Unheld, a start one past the list
    // would make the repeated pass zero levels long.
    EXPECT_EQ(world.levels->GetLevelIndex(4), loopFrom == 0 ? 0 : 2);
    EXPECT_EQ(world.levels->GetLevelLoops(4), 2);
  }
}

TEST(LevelNumbering, TheStoredLevelIsHeldToNumbersThatCountOnWithoutWrapping) {
  struct Case {
    int stored;
    int level;
    int afterIncrease;
  };
  // The store holds the number of levels passed, so the level is one more, held between 1 and
  // INT_MAX. The increase writes that held level back: -5 reads as level 1 and stores 1, not -4,
  // and INT_MAX stays where it is because adding one would overflow a signed int.
  for (const Case& c : std::vector<Case>{{-5, 1, 1}, {0, 1, 1}, {41, 42, 42}, {INT_MAX, INT_MAX, INT_MAX}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    FlowWorld world;
    ListLevels(world, 3, 1, {});
    world.BuildScene();
    world.host.Store().SetInt("level", c.stored);
    EXPECT_EQ(world.levels->GetLevel(), c.level);
    world.levels->IncreaseLevelWithoutNotify();
    EXPECT_EQ(world.Stored("level"), c.afterIncrease);
    EXPECT_GE(world.levels->GetLevel(), 1);
  }
}

TEST(LevelProgression, ARequestedIncreaseIsCommittedOnceAndTheSkipsAdvanceWithoutTheNotice) {
  FlowWorld world;
  ListLevels(world, 3, 1, {});
  world.BuildScene();
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GameEvents::LevelIncreased).Watch(GameEvents::WatchAdsToPlayLevelSkipped);

  world.levels->TryIncreaseLevel();  // nothing requested: nothing happens
  EXPECT_EQ(world.Stored("level"), 0);
  // An increase takes two steps: the request is only a stored flag, and TryIncreaseLevel later
  // turns it into a level and clears it. Clearing it is what makes the second of the two calls
  // below do nothing.
  world.levels->SaveRequestLevelIncreaseKey();
  EXPECT_EQ(world.Stored("lvl.incr"), 1);
  EXPECT_EQ(world.levels->GetLevel(), 1) << "a request alone changes no number";
  world.levels->TryIncreaseLevel();
  world.levels->TryIncreaseLevel();
  EXPECT_EQ(world.Stored("level"), 1);
  EXPECT_EQ(world.Stored("lvl.incr"), 0);

  // The skip needs no request: it moves the stored level itself and raises its own event in place
  // of LevelIncreased.
  world.levels->SkipWatchAdsToPlayLevel();
  EXPECT_EQ(world.Stored("level"), 2);
  // LevelIncreased appears once for three TryIncreaseLevel calls, since only one of them found a
  // request.
  EXPECT_EQ(watch.Raises(), (std::vector<std::string>{"LevelIncreased", "WatchAdsToPlayLevelSkipped"}));
}

TEST(LevelInfo, TheLobbysRecordOfALevel) {
  FlowWorld world;
  const eng::Template* arena = world.AddTemplate("Arena", LevelSpec("LevelArena").NoPodium().WatchAds());
  world.List(world.AddTemplate("Race"));
  world.List(arena);
  world.List(world.AddTemplate("Race2"));
  // GameArena is listed twice to show which entry is picked, and GameDefault is left out to show
  // that a mode without an entry gives a null record.
  world.modes->gameModes.resize(3);
  world.modes->gameModes[0].gameModeType = GameModeType::GameArena;
  world.modes->gameModes[1].gameModeType = GameModeType::RandomInfo;
  world.modes->gameModes[2].gameModeType = GameModeType::GameArena;
  world.BuildScene();
  world.host.Store().SetInt("level", 1);  // the arena is current

  struct Case {
    int level, count;
    LevelStatus status;
    const Zarvik::Game::GameModeInfo* mode;
    bool watchAds;
  };
  // The cases hold pointers into this vector and compare by address, which tells the two GameArena
  // entries apart. Resizing gameModes after this point could leave them dangling.
  const auto& entries = world.modes->gameModes;
  // The third row has level equal to count, which makes it the last tile: the record then carries
  // the RandomInfo entry whatever the level's own mode. The arena in the second row is not last
  // and keeps its own.
  const std::vector<Case> cases = {
      {1, 5, LevelStatus::completed, nullptr, false},      // no GameDefault entry
      {2, 5, LevelStatus::current, &entries[0], true},     // the first entry of a mode wins
      {3, 3, LevelStatus::next, &entries[1], false},       // the list's last tile shows RandomInfo
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const Zarvik::Game::LevelInfo info = world.levels->GetLevelInfo(c.level, c.count);
    EXPECT_EQ(info.LevelNumber, c.level);
    EXPECT_EQ(info.LevelStatus, c.status);
    EXPECT_EQ(info.GameModeInfo, c.mode);
    EXPECT_EQ(info.IsWatchAdsToPlay, c.watchAds);
  }
  // The lobby asks for the current level with one more level: it shows the level's own mode.
  EXPECT_EQ(world.levels->GetCurrentLevelInfo().GameModeInfo, &entries[0]);
}

TEST(LevelNumbering, TheModeOrdinalCountsEarlierEntriesOfTheModeUpToTheCurrentTemplateItself) {
  FlowWorld world;
  // Both fuel templates come from equal specs, so only their identity can separate them when the
  // ordinal is counted.
  const eng::Template* fuelA = world.AddTemplate("FuelA", LevelSpec("LevelTrellon").Trellon(2));
  const eng::Template* fuelB = world.AddTemplate("FuelB", LevelSpec("LevelTrellon").Trellon(2));
  // Levels 1..5: Race, FuelA, Race, FuelB, FuelA again.
  world.List(world.AddTemplate("Race"));
  world.List(fuelA);
  world.List(world.AddTemplate("Race2"));
  world.List(fuelB);
  world.List(fuelA);
  world.BuildScene();
  struct Case {
    int stored, ordinal;
  };
  // Counting stops at the first listing of the current template. Level 4, FuelB, has FuelA before
  // it and gets 2; level 5 is FuelA again, found at its first listing, and gets 1 rather than 3.
  for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 1}}) {
    SCOPED_TRACE("level " + std::to_string(c.stored + 1));
    world.host.Store().SetInt("level", c.stored);
    EXPECT_EQ(world.levels->GetLevelNumberOfGameModeType(), c.ordinal);
  }
}

TEST(LevelsManagerLookup, TheFirstOfSeveralIsKeptAndTheExtraOnesAreReported) {
  FlowWorld world;
  ListLevels(world, 2, 1, {});
  world.BuildScene();
  auto* second = world.host.GetEngine().CreateGameObject("Second")->AddComponent<Zarvik::Game::LevelsManager>();
  (void)second;
  // After a second manager appears the two lookups disagree: GetInstance stays with the first,
  // while the framework's slot moves to the new one. Code that mixes them would talk to different
  // managers.
  EXPECT_EQ(Zarvik::Game::LevelsManager::GetInstance(), world.levels);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "Multiple instances of LevelsManager are found."), 1);
  EXPECT_EQ(Kestrin::ILevelsManager::GetCurrent(), second) << "the framework's slot holds the newest";
}

}  // namespace
