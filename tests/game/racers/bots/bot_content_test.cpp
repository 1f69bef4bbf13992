// What the content check refuses of levels that race bots against the main scene: more bots than it has
// managers for, a start pose off the level's navigation (its pieces and its tiles, as baked in play), a
// level whose navigation bakes nothing, and a tiles race whose bots find no way past the finish.
#include "game/racers/bots/bot_content_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/json_io.h"
#include "engine/assets/project.h"
#include "game/levels/game_mode_type.h"
#include "game/testing/game_host.h"
#include "tests/game/content_refusals.h"
#include "tests/game/flow/flow_world.h"

namespace {

TEST(BotContent, LevelsWhoseBotsTheMainSceneCannotStartAreRefusedNamingFileAndField) {
  Zarvik::Testing::GameHost host;
  // The main scene's third manager stands at x 20: only a level with ground there starts it (OnTiles does,
  // on a tile alone).
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/bots/bad",
                               {
                                   {"Levels/OffMesh.tpl.json", "LevelArena", "bot 2 starts at (20, 0, -1)"},
                                   {"Levels/Bare.tpl.json", "LevelArena", "bakes nothing a bot can walk (NoGeometry)"},
                                   // No floor before and under its podium: nothing leads past the finish.
                                   {"Levels/NoWayToTheFinish.tpl.json", "LevelDefault.endPoint",
                                    "to the point 1.5 past the finish (0, 0.3, 11.5): the bots never run to the podium"},
                                   {"Levels/TooManyFuelBots.tpl.json", "LevelTrellonInfos.botsCount",
                                    "is 4, but scenes/main.scene.json holds 3 BotManager objects"},
                               });
  content_test::ExpectRefusals(std::string(GAME_FIXTURES_DIR) + "/bots/few_managers",
                               {{"Levels/Arena.tpl.json", "LevelArena", "its mode races 3 bots, but scenes/main.scene.json holds 2"}});
}

// The check counts each mode's bots as its game state does.
TEST(BotContent, TheModesBotCountsAreThoseOfTheirGameStates) {
  flow_test::FlowWorld world;
  world.BuildScene();
  int checked = 0;
  for (const auto& state : world.manager->GetGameStates()) {
    const Zarvik::Game::GameModeType mode = state->GetGameModeType();
    if (mode == Zarvik::Game::GameModeType::GameTrellon) {
      EXPECT_EQ(Zarvik::Game::BotsRacedInMode(mode), -1) << "the fuel race's level says";
      continue;
    }
    EXPECT_EQ(Zarvik::Game::BotsRacedInMode(mode), state->GetBotsCount()) << Zarvik::Game::GameModeTypeName(mode);
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

// The rubber band puts a bot back only where the racer's own ground test finds ground, and the racers'
// grounded states read the same test: the shipped racer must count the layers the shipped courses are made of
// (the levels' own pieces, the tiles' colliders, the navigation's "Ground").
TEST(BotContent, TheShippedRacerStandsOnTheLayersOfTheCoursesPiecesAndTiles) {
  const std::string root = std::string(GAME_SOURCE_DIR) + "/content";
  const eng::ProjectSettings project = eng::LoadProject(root);
  const std::string file = root + "/resources/Racers/Racer.tpl.json";
  const eng::Json racer = eng::ParseJson(eng::ReadTextFile(file, file), file);
  long mask = -1;
  for (const auto& c : racer["components"])
    if (c.value("$type", "") == "CharacterMovement") mask = c.value("groundLayerMask", 0L);
  ASSERT_GE(mask, 0);
  for (const char* layer : {"Default", "Ground", "NotInteractable"}) {
    const int index = project.LayerIndex(layer);
    ASSERT_GE(index, 0) << layer;
    EXPECT_NE(mask & (1L << index), 0) << layer;
  }
}

}  // namespace
