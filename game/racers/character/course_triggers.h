#pragma once
// Course volumes a racer reacts to when it touches them: the finish, the fall out of the level, the jump up
// to a second floor, the checkpoints and the zones that put a fallen racer back, and the bends of the track.
// Each sits on the object of its trigger collider; the racer looks it up on the touched collider's own
// object, never on its parents.
#include <vector>

#include "engine/assets/call_list.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/utils/exclusive_random.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Zarvik::Game {

class Character;

class CharacterFinishTrigger : public eng::Component {
 public:
  ENG_COMPONENT(CharacterFinishTrigger)
};

class CharacterFallOutTrigger : public eng::Component {
 public:
  ENG_COMPONENT(CharacterFallOutTrigger)
};

class CharacterSecondFloorTrigger : public eng::Component {
 public:
  ENG_COMPONENT(CharacterSecondFloorTrigger)
};

/// The points a fallen racer is put back at, handed out in shuffled order so that racers coming back at
/// the same volume spread over its points.
class IRandomPointsHolder : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(IRandomPointsHolder)
  std::vector<eng::Ref<eng::Transform>> respawnPoints;

  bool HasSpawnPoints() const { return !respawnPoints.empty(); }
  /// The next point of the bag; none when the holder has no live point (refused by the content check,
  /// so only a broken scene gets here).
  eng::Transform* GetNextSpawnPoint();

  static void DescribeFields(eng::Fields<IRandomPointsHolder>& f);

 protected:
  void OnCreated() override;

 private:
  Kestrin::Utils::ExclusiveRandom<eng::Ref<eng::Transform>> randomSpawnPoint;
};

/// A checkpoint: once a racer has passed it, a fall brings the racer back at one of its points.
class CharacterCheckpointTrigger : public IRandomPointsHolder {
 public:
  ENG_COMPONENT(CharacterCheckpointTrigger)
  /// Wiring run when the player's racer reaches the checkpoint for the first time (a flag raised).
  eng::CallList onPlayerChecked;

  void OnCharacterChecked(Character& character);

  static void DescribeFields(eng::Fields<CharacterCheckpointTrigger>& f);
};

/// A zone under the course that catches fallen racers; its own points serve until a checkpoint is reached.
class CharacterRespawnTrigger : public IRandomPointsHolder {
 public:
  ENG_COMPONENT(CharacterRespawnTrigger)
  void OnCharacterRespawned(Character& character);

  static void DescribeFields(eng::Fields<CharacterRespawnTrigger>& f);
};

/// A bend: the track direction turns from startDirection's forward to endDirection's forward as a racer
/// goes from one to the other.
class Turn : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(Turn)
  eng::Ref<eng::Transform> startDirection;
  eng::Ref<eng::Transform> endDirection;

  static void DescribeFields(eng::Fields<Turn>& f);
};

}  // namespace Zarvik::Game
