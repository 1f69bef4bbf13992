#include "engine/camera_rig/damping.h"

#include <cmath>

namespace eng {

float DampFraction(float dampTime, float dt) {
  if (!(dt > 0)) return 0;
  if (!(dampTime > 0)) return 1;
  // 0.01^(dt / dampTime), as an exponential so it stays exact at the two ends.
  constexpr double kLn100 = 4.605170185988092;
  return static_cast<float>(-std::expm1(-kLn100 * static_cast<double>(dt) / static_cast<double>(dampTime)));
}

float Damp(float current, float target, float dampTime, float dt) {
  return current + (target - current) * DampFraction(dampTime, dt);
}

Vector3 Damp(Vector3 current, Vector3 target, float dampTime, float dt) {
  return current + (target - current) * DampFraction(dampTime, dt);
}

Vector3 Damp(Vector3 current, Vector3 target, Vector3 dampTimes, float dt) {
  return {Damp(current.x, target.x, dampTimes.x, dt), Damp(current.y, target.y, dampTimes.y, dt),
          Damp(current.z, target.z, dampTimes.z, dt)};
}

Quaternion Damp(Quaternion current, Quaternion target, float dampTime, float dt) {
  return Quaternion::Slerp(current, target, DampFraction(dampTime, dt));
}

}  // namespace eng
