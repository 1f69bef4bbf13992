#pragma once
// Exponential damping for camera followers: each call closes a share of the gap to a target that depends
// only on the time passed, so any split of the same time into steps ends at the same place. The damping
// time is how long closing 99 % of a gap takes.
//
//   position = Damp(position, target, 0.4f, Time::deltaTime());
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

/// The share of a gap closed in `dt` seconds: 1 - 0.01^(dt / dampTime). A damping time of 0 or less (or
/// NaN) snaps (1); a `dt` of 0 or less moves nothing (0).
float DampFraction(float dampTime, float dt);

float Damp(float current, float target, float dampTime, float dt);
Vector3 Damp(Vector3 current, Vector3 target, float dampTime, float dt);
/// Each axis with its own damping time.
Vector3 Damp(Vector3 current, Vector3 target, Vector3 dampTimes, float dt);
/// Along the shorter arc, by the same share of the angle.
Quaternion Damp(Quaternion current, Quaternion target, float dampTime, float dt);

}  // namespace eng
