#pragma once
// Where a fallen racer comes back: the checkpoints it reached in the current level, and the respawn zones
// under the course that put it back at a point of the last one (or of the zone itself before the first).
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/racers/character/callback_list.h"

namespace eng {
class Collider;
}  // namespace eng

namespace Zarvik::Game {

class Character;
class CharacterCheckpointTrigger;
class CharacterRespawnTrigger;
class IRandomPointsHolder;

class CharacterRespawn : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterRespawn)

  /// Raised when a checkpoint is reached for the first time in the level.
  CallbackList<> onReachedCheckpoint;

  /// The checkpoints reached in the level; the fuel race's zone of the track the racer is in.
  int GetRespawnZoneIndex() const { return static_cast<int>(checkpointTriggers.size()); }
  int GetRespawnCount() const { return respawnCount; }
  void TryAddCheckpointTrigger(CharacterCheckpointTrigger& checkpoint);
  void Respawn(CharacterRespawnTrigger& respawnTrigger);
  /// The last checkpoint reached, else the zone itself.
  IRandomPointsHolder* GetRespawnPointsHolder(CharacterRespawnTrigger& respawnTrigger);
  void OnReset();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  void OnTriggerEntered(eng::Collider& other) override;

 private:
  void RememberStartPose();
  Character* Owner();
  int respawnCount = 0;
  eng::Ref<Character> character;
  std::vector<eng::Ref<CharacterCheckpointTrigger>> checkpointTriggers;
  // Where the racer stood at its last reset: the place of last resort when a zone offers no point.
  eng::Vector3 startPosition{};
  eng::Quaternion startRotation = eng::Quaternion::Identity();
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
