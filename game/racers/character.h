#pragma once
// One racer, player or bot. The racer's state machine, movement, ragdoll, jetpack and respawning come with
// the racers' own work; until then a racer is a body on the course that the race driver places, knocks out
// and respawns, and these parts answer what the flow and the screens ask.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Transform;
}  // namespace eng

namespace Zarvik::Game {

/// Moves the racer. The flow reads how hard it is pushed to move.
class CharacterMovement : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterMovement)
  /// The length of the movement input (0 to 1) while moving; nothing moves a racer yet, so 0 unless a
  /// stand-in sets it.
  float GetSpeed01() const { return speed01; }
  /// Stands in for the movement input until racers move themselves.
  void SetSpeed01(float speed) { speed01 = speed; }

 private:
  float speed01 = 0;
};

/// The track direction the racer follows. Turns come with the course's turn triggers; a reset points it
/// forward again.
class CharacterTurnController : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterTurnController)
  eng::Vector3 turnDirection = eng::Vector3::Forward();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnAfterGenerationPreReset();
  Kestrin::SubscriptionSet listening;
};

/// Where a racer comes back after a fall: the checkpoints reached in the current level.
class CharacterRespawn : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterRespawn)
  /// Checkpoints reached in the current level; there are none on the course yet, so 0.
  int GetRespawnZoneIndex() const { return 0; }
};

class Character : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(Character)

  eng::Ref<CharacterMovement> characterMovement;
  eng::Ref<CharacterTurnController> characterTurnController;
  /// What the off-screen indicator tracks; the racer's own transform when unset.
  eng::Ref<eng::Transform> pivotForTrackingIndicator;

  /// True exactly while the racer is out of the race after a fall.
  bool IsFallOut() const { return isFallOut; }
  /// Stands in for the racer's fall-out state until it has one: the race driver knocks a racer out and
  /// respawns it through this.
  void SetFallOut(bool fallOut) { isFallOut = fallOut; }
  eng::Transform* GetPivotForTrackingIndicator();
  CharacterRespawn* GetCharacterRespawn();

  static void DescribeFields(eng::Fields<Character>& f);

 private:
  bool isFallOut = false;
};

}  // namespace Zarvik::Game
