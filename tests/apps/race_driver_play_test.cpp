// The race driver in a play-through: the racers race the modes they play by themselves, so there it only
// gives an endless level up; a mode they do not play yet is ended by its script after a wait; outside a
// play-through (the window, tests) it scripts nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/global_game_manager.h"
#include "game/levels/game_mode_type.h"
#include "tests/apps/game_run.h"
#include "tools/race_driver/race_driver.h"

namespace {

using road_test::GameRun;
using Zarvik::Game::GameModeType;

GameModeType RunningMode() {
  return Zarvik::Global::GlobalGameManager::GetInstance()->TryGetGameState()->GetGameModeType();
}

/// The seconds of a script line ("12.34 name").
float At(const std::string& line) { return std::stof(line.substr(0, line.find(' '))); }

TEST(RaceDriverPlayTest, APlayThroughScriptsOnlyWhatTheRacersDoNotPlayByThemselves) {
  GameRun run;
  run.PlayToTheStart();
  EXPECT_TRUE(run.driver->ScriptText().empty()) << "outside a play-through nothing is scripted";
  run.BackToTheLobby();

  run.driver->autoPlay = true;
  run.PlayToTheStart();
  ASSERT_EQ(RunningMode(), GameModeType::GameDefault);
  EXPECT_EQ(run.driver->ScriptText(), (std::vector<std::string>{"100 give up"}));

  // Won by hand, the driver goes back and plays the next level of the road by itself: a mode the racers
  // do not play yet, whose script waits before its first step.
  ASSERT_TRUE(run.driver->FinishPlayer());
  run.host.StepUntil([&] { return run.InLobby(); }, 64 * 20, "the lobby after the win");
  run.host.StepUntil([&] { return run.driver->IsRaceRunning(); }, 64 * 20, "the next level's start");
  ASSERT_FALSE(Tools::RaceDriver::RacedForReal(RunningMode()));
  const std::vector<std::string> script = run.driver->ScriptText();
  ASSERT_GE(script.size(), 2u);
  EXPECT_GE(At(script.front()), run.driver->scriptDelay) << script.front();
  EXPECT_EQ(script.back().substr(script.back().find(' ') + 1), "give up");
}

}  // namespace
