#include "game/racers/character/course_triggers.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

void IRandomPointsHolder::DescribeFields(eng::Fields<IRandomPointsHolder>& f) {
  f("respawnPoints", &IRandomPointsHolder::respawnPoints);
}

void IRandomPointsHolder::OnCreated() {
  Base::OnCreated();
  randomSpawnPoint.Clear();
  randomSpawnPoint.AddRange(respawnPoints);
}

eng::Transform* IRandomPointsHolder::GetNextSpawnPoint() {
  // Points given after creation (a holder built by code) fill the bag on the first draw.
  std::size_t count = randomSpawnPoint.GetOriginalArray().size();
  if (count == 0 && !respawnPoints.empty()) {
    randomSpawnPoint.AddRange(respawnPoints);
    count = respawnPoints.size();
  }
  // A point destroyed since the bag was made is drawn past, once per point at most.
  for (std::size_t i = 0; i < count; ++i)
    if (eng::Transform* point = randomSpawnPoint.GetNext().Get()) return point;
  return nullptr;
}

void CharacterCheckpointTrigger::DescribeFields(eng::Fields<CharacterCheckpointTrigger>& f) {
  f.Inherit<IRandomPointsHolder>();
  f("onPlayerChecked", &CharacterCheckpointTrigger::onPlayerChecked);
}

void CharacterCheckpointTrigger::OnCharacterChecked(Character& character) {
  const auto* player = PlayerManager::GetInstance();
  if (player && player->character.Get() == &character) onPlayerChecked.Invoke();
}

void CharacterRespawnTrigger::DescribeFields(eng::Fields<CharacterRespawnTrigger>& f) {
  f.Inherit<IRandomPointsHolder>();
}

void CharacterRespawnTrigger::OnCharacterRespawned(Character& /*character*/) {}

void Turn::DescribeFields(eng::Fields<Turn>& f) {
  f("startDirection", &Turn::startDirection)("endDirection", &Turn::endDirection);
}

}  // namespace Zarvik::Game
