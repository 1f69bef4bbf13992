#pragma once
// A fuel race in miniature for the spawner's tests: the fuel pool over a pick-up template, the player's
// and the bots' managers, racers built as the racer template builds them, and a level object carrying a
// spawner whose zones and points the test lays out. The level is built (its spawner created) only when
// the test says so, so that what the racers hold and where they stand is set first.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/levels/jetpack_fuel_pool_manager.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/racers/bots_managers.h"
#include "game/racers/character/character_respawn.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/player_manager.h"
#include "tests/game/racers/racer_world.h"

namespace fuel_test {

using Zarvik::Game::CharacterJetpackFuel;
using Zarvik::Game::JetpackFuelSpawnController;

inline constexpr const char* kFuelTemplate = R"({
  "name": "Fuel",
  "components": [
    {"$type": "Rigidbody", "isKinematic": true},
    {"$type": "SphereCollider", "isTrigger": true, "center": [0, 0.6, 0], "radius": 0.6},
    {"$type": "CharacterJetpackFuel"}
  ]
})";

class FuelWorld : public racers_test::RacerWorld {
 public:
  explicit FuelWorld(float fuelPerPickUp = 1) {
    settings->gameTrellonSettings.jetpackDurationPerFuel = fuelPerPickUp;
    settings->gameTrellonSettings.jetpackFuelTemplate =
        resources.AddForTests("Levels/Parts/Fuel", eng::Template::FromJson(eng::ParseJson(kFuelTemplate, "Fuel"), "Fuel.tpl.json"));
    eng::GameObject* managers = host.GetEngine().CreateGameObject("Managers");
    pool = managers->AddComponent<Zarvik::Game::JetpackFuelPoolManager>();
    players = managers->AddComponent<Zarvik::Game::PlayerManager>();
    bots = managers->AddComponent<Zarvik::Game::BotsManagers>();
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* g = host.GetEngine().CreateGameObject("Checkpoint" + std::to_string(i));
      checkpoints.push_back(g->AddComponent<Zarvik::Game::CharacterCheckpointTrigger>());
    }
  }

  /// The first racer made is the player's, the others bots; each reset where it stands, its jetpack shown
  /// holding `fuel` seconds, `zone` checkpoints passed.
  racers_test::Racer& AddRacer(eng::Vector3 at, float fuel = 0, int zone = 0) {
    racers.push_back(std::make_unique<racers_test::Racer>(MakeRacer("Racer" + std::to_string(racers.size()), at)));
    racers_test::Racer& r = *racers.back();
    if (racers.size() == 1) {
      players->character = r.character;
    } else {
      auto* bot = r.object->AddComponent<Zarvik::Game::BotManager>();
      bot->character = r.character;
    }
    Start(r);
    r.character->TryPickUpJetpack(false, 10, fuel);
    for (int k = 0; k < zone; ++k) r.object->GetComponent<Zarvik::Game::CharacterRespawn>()->TryAddCheckpointTrigger(*checkpoints[k]);
    return r;
  }

  /// A level object (not built yet) whose spawner has one zone per entry, each point a child object.
  JetpackFuelSpawnController* Level(const std::vector<std::vector<eng::Vector3>>& zonePoints, float respawnTime = 100,
                                    const std::string& name = "TrellonTest") {
    level = host.GetEngine().CreateGameObject(name);
    level->SetActive(false);
    spawner = level->AddComponent<JetpackFuelSpawnController>();
    for (std::size_t z = 0; z < zonePoints.size(); ++z) {
      JetpackFuelSpawnController::Zone zone;
      zone.fuelRespawnTime = respawnTime;
      for (std::size_t p = 0; p < zonePoints[z].size(); ++p) {
        eng::GameObject* point = host.GetEngine().CreateGameObject("Z" + std::to_string(z) + "P" + std::to_string(p));
        point->GetTransform()->SetParent(level->GetTransform(), false);
        point->GetTransform()->SetPosition(zonePoints[z][p]);
        zone.spawnPoints.emplace_back(point->GetTransform());
      }
      spawner->GetZones().push_back(zone);
    }
    return spawner;
  }
  /// A zone per entry holding that many points, spread 3 apart along x at z = 10 per zone.
  JetpackFuelSpawnController* LevelOfCounts(const std::vector<int>& counts, float respawnTime = 100) {
    std::vector<std::vector<eng::Vector3>> points(counts.size());
    for (std::size_t z = 0; z < counts.size(); ++z)
      for (int p = 0; p < counts[z]; ++p) points[z].push_back({3.0f * static_cast<float>(p), 0, 10.0f * static_cast<float>(z + 1)});
    return Level(points, respawnTime);
  }
  /// Builds the level: the spawner's creation lays its first fuel.
  void Build() { level->SetActive(true); }

  /// The pick-ups lying in each zone.
  std::vector<int> Lying() const {
    std::vector<int> counts;
    for (const auto& zone : spawner->GetZones()) counts.push_back(static_cast<int>(zone.GetSpawnedFuels().size()));
    return counts;
  }

  Zarvik::Game::JetpackFuelPoolManager* pool = nullptr;
  Zarvik::Game::PlayerManager* players = nullptr;
  Zarvik::Game::BotsManagers* bots = nullptr;
  std::vector<Zarvik::Game::CharacterCheckpointTrigger*> checkpoints;
  std::vector<std::unique_ptr<racers_test::Racer>> racers;
  eng::GameObject* level = nullptr;
  JetpackFuelSpawnController* spawner = nullptr;
};

}  // namespace fuel_test
