/*
 * Keeps a track direction for one racer and updates it once per frame while a bend is being
 * followed. Entering a bend's trigger starts a routine that blends the two end directions by
 * distance; leaving it clears a flag, and the routine's next step snaps to the nearer end and
 * finishes. A level reset and a respawn both stop the routine and set the direction outright. The
 * flag is the only link between the trigger callbacks and the running routine.
 */
#include "game/racers/character/character_turn_controller.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/character/course_triggers.h"

namespace Zarvik::Game {

void CharacterTurnController::OnCreated() {
  Base::OnCreated();
  listening.Add(GameEvents::AfterGenerationPreReset,
                Kestrin::Bind<&CharacterTurnController::OnAfterGenerationPreReset>(this));
}

void CharacterTurnController::OnDestroyed() {
  listening.Clear();
  if (Character* c = character.Get())
    c->onRespawned.Remove(Kestrin::Bind<&CharacterTurnController::OnCharacterRespawned>(this));
  Base::OnDestroyed();
}

void CharacterTurnController::OnFirstFrame() {
  character = GetComponent<Character>();
  if (Character* c = character.Get()) c->onRespawned.Add(Kestrin::Bind<&CharacterTurnController::OnCharacterRespawned>(this));
}

eng::Quaternion CharacterTurnController::GetTurnRotation() const {
  // LookRotation needs a direction with some length, and two opposite ends cancel out at a blend
  // of 0.5.
  if (turnDirection.SqrMagnitude() < 1e-12f) return eng::Quaternion::Identity();
  return eng::Quaternion::LookRotation(turnDirection, eng::Vector3::Up());
}

float CharacterTurnController::TurnBlend(float distanceToStart, float distanceToEnd) {
  const float sum = distanceToStart + distanceToEnd;
  // The negated test also sends a NaN sum to 0.5. Otherwise a racer 3 from the start and 9 from
  // the end gets 3 / 12 = 0.25, a quarter of the way through the bend.
  if (!(sum > 1e-6f)) return 0.5f;
  return distanceToStart / sum;
}

void CharacterTurnController::OnTriggerEntered(eng::Collider& other) {
  Turn* turn = other.GetComponent<Turn>();
  if (!turn || !turn->startDirection.Get() || !turn->endDirection.Get()) return;
  // Set before the routine starts, because a step that finds the flag false snaps to an end and
  // finishes.
  isInTurnTrigger = true;
  // One bend at a time: overlapping bends hand the racer over instead of fighting over the direction.
  StopRoutine(tracking);
  tracking = StartRoutine(TrackTurnRotationRoutine(this, eng::Ref<Turn>(turn)));
}

void CharacterTurnController::OnTriggerExited(eng::Collider& other) {
  if (other.GetComponent<Turn>()) isInTurnTrigger = false;
}

bool CharacterTurnController::TrackStep(const Turn& turn) {
  const eng::Transform* start = turn.startDirection.Get();
  const eng::Transform* end = turn.endDirection.Get();
  if (!start || !end) return false;
  const eng::Vector3 at = GetTransform()->GetPosition();
  const float dStart = eng::Vector3::Distance(at, start->GetPosition());
  const float dEnd = eng::Vector3::Distance(at, end->GetPosition());
  if (isInTurnTrigger) {
    const float t = std::clamp(TurnBlend(dStart, dEnd), 0.0f, 1.0f);
    const eng::Vector3 a = start->Forward();
    const eng::Vector3 b = end->Forward();
    turnDirection = a + (b - a) * t;
    return true;
  }
  // Outside the trigger the nearer end wins, so a racer that backs out through the entry gets the
  // entry direction again; equal distances pick the end.
  turnDirection = dEnd > dStart ? start->Forward() : end->Forward();
  return false;
}

eng::Routine CharacterTurnController::TrackTurnRotationRoutine(CharacterTurnController* self, eng::Ref<Turn> turn) {
  while (true) {
    const Turn* t = turn.Get();
    if (!t || !self->TrackStep(*t)) co_return;
    co_await eng::NextFrame{};
  }
}

void CharacterTurnController::OnAfterGenerationPreReset() {
  turnDirection = eng::Vector3::Forward();
  isInTurnTrigger = false;
  // With the flag now false, a routine left running would snap to a bend's end at its next step
  // and overwrite the direction set above.
  StopAllRoutines();
}

void CharacterTurnController::OnCharacterRespawned() {
  isInTurnTrigger = false;
  StopAllRoutines();
  turnDirection = GetTransform()->Forward();
}

}  // namespace Zarvik::Game
