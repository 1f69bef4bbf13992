#pragma once
// What the content check refuses in the fuel race's data: levels that could not hold their racers' zones,
// a pick-up worth no fuel, and a first fuel race too small for its tutorials.
#include <vector>

#include "engine/math/vector.h"

namespace eng {
class ContentCheck;
}  // namespace eng

namespace Zarvik::Game {

class GameSettings;
class ILevel;
class JetpackFuelSpawnController;

/// The islands tiles at `positions` make: groups linked through neighbours less than 4 units apart.
int CountTileIslands(const std::vector<eng::Vector3>& positions);

/// A fuel-race level without a JetpackFuelSpawnController on its root.
void CheckTrellonLevel(const ILevel& level, eng::ContentCheck& check);
/// A spawner with fewer zones than its level's checkpoints + 1: a racer past the last checkpoint would be
/// in no zone.
void CheckTrellonZones(const JetpackFuelSpawnController& spawner, eng::ContentCheck& check);
/// A pick-up's fuel (jetpackDurationPerFuel) that is not a positive number of seconds; the first fuel race
/// of level group 0 with fewer than two islands (its tutorial measures the gap from island 0 to island 1).
void CheckTrellonSettings(GameSettings& settings, eng::ContentCheck& check);

/// Registers the checks above and the spawner's own.
void RegisterTrellonContentChecks();

}  // namespace Zarvik::Game
