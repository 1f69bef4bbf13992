/*
 * Keeps the last known ground height under a racer by casting a ray through its movement in the
 * physics step, on the frames that match its own index, and at once when the movement resets.
 */
#include "game/racers/character/character_ground_point.h"

#include "engine/core/time.h"
#include "framework/events/callback.h"
#include "game/racers/movement/character_movement.h"

namespace Zarvik::Game {

void CharacterGroundPoint::OnCreated() {
  // With five slots, the seventh ground point of a run finds a count of 6 and takes slot 1.
  checkerIndex = checkersCount % MaxFramesToCheckCount;
  ++checkersCount;
  characterMovement = GetComponent<CharacterMovement>();
  if (characterMovement) characterMovement->onReset.Add(Kestrin::Bind<&CharacterGroundPoint::OnReset>(this));
}

bool CharacterGroundPoint::IsFrameToCheckGroundRaycast() const {
  return eng::Time::frameCount() % MaxFramesToCheckCount == checkerIndex;
}

void CharacterGroundPoint::CheckGroundRaycast() {
  if (!characterMovement) characterMovement = GetComponent<CharacterMovement>();
  if (!characterMovement) return;
  float y = 0;
  // A ray that finds no ground leaves the last height standing.
  if (characterMovement->TryGetIsGroundedRaycastPositionY(y)) groundPositionY = y;
}

void CharacterGroundPoint::OnReset() { CheckGroundRaycast(); }

void CharacterGroundPoint::OnPhysicsStep() {
  if (IsFrameToCheckGroundRaycast()) CheckGroundRaycast();
}

}  // namespace Zarvik::Game
