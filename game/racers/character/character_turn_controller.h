#pragma once
// The course's forward direction at a racer: world forward on straight track, a blend of a bend's entry
// and exit directions while the racer is inside the bend. Bots, the camera and course objects read it.
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Collider;
}  // namespace eng

namespace Zarvik::Game {

class Character;
class Turn;

class CharacterTurnController : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterTurnController)
  /// A blend of two unit vectors, not normalised: shorter than 1 halfway through a bend.
  eng::Vector3 turnDirection = eng::Vector3::Forward();

  eng::Vector3 GetTurnForwardDirection() const { return turnDirection; }
  /// Looking along the track direction with world up; no turn at all while the direction is zero (halfway
  /// through a bend that reverses the track).
  eng::Quaternion GetTurnRotation() const;
  bool IsInTurnTrigger() const { return isInTurnTrigger; }

  /// The blend factor between a bend's ends at these distances from them; 0.5 when both are zero (the racer
  /// standing on ends that coincide), which would otherwise be 0 / 0.
  static float TurnBlend(float distanceToStart, float distanceToEnd);

  void OnAfterGenerationPreReset();
  void OnCharacterRespawned();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  void OnTriggerEntered(eng::Collider& other) override;
  void OnTriggerExited(eng::Collider& other) override;

 private:
  static eng::Routine TrackTurnRotationRoutine(CharacterTurnController* self, eng::Ref<Turn> turn);
  /// One step of the routine; false once it has snapped to an end.
  bool TrackStep(const Turn& turn);
  bool isInTurnTrigger = false;
  eng::Ref<Character> character;
  eng::RoutineHandle tracking;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
