/*
 * Spins an object by passing each engine callback to Turn, which acts only when that callback
 * matches updateType.
 */
#include "game/racers/course/rotator.h"

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Tools {

void Rotator::DescribeFields(eng::Fields<Rotator>& f) {
  f("angularVelocity", &Rotator::angularVelocity)("updateType", &Rotator::updateType)("isLocal", &Rotator::isLocal);
}

void Rotator::OnFrame() { Turn(UpdateType::Update, eng::Time::deltaTime()); }
void Rotator::OnLateFrame() { Turn(UpdateType::LateUpdate, eng::Time::deltaTime()); }
void Rotator::OnPhysicsStep() { Turn(UpdateType::FixedUpdate, eng::Time::fixedDeltaTime()); }

void Rotator::Turn(UpdateType when, float seconds) {
  if (when != updateType || !IsActiveAndEnabled()) return;
  // Scaling by the step keeps the speed independent of its length: 90 degrees per second over 0.02
  // seconds turns 1.8.
  GetTransform()->Rotate(angularVelocity * seconds, !isLocal);
}

}  // namespace Tools
