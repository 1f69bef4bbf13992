// The accepted bonus choice: which mode's bonus level the next generation builds, and each mode's list
// walked in order across wins, kept in the store.
#include "game/levels/game_choice_bonus_level_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/flow/game_events.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_events.h"
#include "game/levels/world_map_level_settings.h"
#include "tests/game/flow/flow_world.h"

namespace {

using flow_test::FlowWorld;
using flow_test::LevelSpec;
using Zarvik::Game::GameEvents;
using Zarvik::Game::GameModeType;
using Accepted = Zarvik::GameChoiceBonus::GameChoiceBonusEvents;

TEST(GameChoiceBonusLevelManager, EachWinOfAModeTakesItsNextBonusLevelRoundTheList) {
  FlowWorld world;
  auto* lists = world.resources.AddForTests("Settings/WorldMapLevelSettings",
                                            std::make_unique<Zarvik::WorldMap::WorldMapLevelSettings>());
  const eng::Template* a = world.AddTemplate("ArenaA", LevelSpec("LevelArena").NoPodium());
  const eng::Template* b = world.AddTemplate("ArenaB", LevelSpec("LevelArena").NoPodium());
  const eng::Template* gems = world.AddTemplate("Gems", LevelSpec("LevelBonus").NoPodium());
  lists->gameModes.push_back({"", GameModeType::GameArena, {a, b}});
  lists->gameModes.push_back({"", GameModeType::GameBonus, {gems}});
  world.BuildScene();
  auto* bonus = world.bonusChoice;
  using Zarvik::Game::ILevel;
  const char* expected[] = {"ArenaA", "ArenaB", "ArenaA"};
  for (const char* name : expected) {
    SCOPED_TRACE(name);
    Accepted::GameChoiceBonusAccepted.Call(GameModeType::GameArena);
    ASSERT_TRUE(bonus->IsBonusLevelAccepted());
    ASSERT_NE(bonus->GetBonusLevelTemplate(), nullptr);
    EXPECT_EQ(bonus->GetBonusLevelTemplate()->GetGameObject()->GetName(), name);
    GameEvents::GameSucceed.Call();
    EXPECT_FALSE(bonus->IsBonusLevelAccepted());
  }
  EXPECT_EQ(bonus->GetGameModeLevelIndex(GameModeType::GameArena), 3);
  EXPECT_EQ(bonus->GetGameModeLevelIndex(GameModeType::GameBonus), 0) << "each mode keeps its own count";
  // A win that was not of an accepted offer counts nothing.
  GameEvents::GameSucceed.Call();
  EXPECT_EQ(bonus->GetGameModeLevelIndex(GameModeType::GameArena), 3);
  EXPECT_NE(world.host.Store().GetString(Zarvik::Game::GameChoiceBonusLevelManager::BonusGameModeLevelKey, "").find("list"),
            std::string::npos);
  // A mode without a list has no bonus level to build.
  Accepted::GameChoiceBonusAccepted.Call(GameModeType::GameTipToe);
  EXPECT_EQ(bonus->GetBonusLevelTemplate(), nullptr);
  EXPECT_EQ(world.host.Logs().Count(eng::LogType::Error, "No bonus level of GameTipToe"), 1);
}

}  // namespace
