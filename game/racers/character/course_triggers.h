#pragma once
// Marks on course volumes that a racer reacts to when it touches them: the finish, the fall out of the
// level, and the jump up to a second floor. The marks carry nothing; the racer looks for them on the
// touched collider's own object.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace Zarvik::Game {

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

}  // namespace Zarvik::Game
