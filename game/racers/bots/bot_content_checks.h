#pragma once
// What the content check refuses of the levels that race bots, against the main scene (the build scene that
// holds the BotsManagers): more bots than the scene has bot managers for, and a bot's start pose where the
// level's navigation mesh, baked as in play from the level's pieces and its tiles, does not reach.
namespace Zarvik::Game {

enum class GameModeType : int;

/// The bots the game state of `mode` races; -1 for the fuel race, whose level says how many
/// (LevelTrellonInfos.botsCount).
int BotsRacedInMode(GameModeType mode);

void RegisterBotContentChecks();

}  // namespace Zarvik::Game
