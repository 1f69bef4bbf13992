/*
 * Moves a value part of the way toward a target, by a share worked out from a setting and a time
 * step. SmoothFactor and DampFraction compute the share, and the overloads apply it to numbers,
 * vectors and rotations. Nothing is stored between calls, so a caller passes its last result back
 * in as the current value.
 */
#include "engine/camera_rig/damping.h"

#include <cmath>

namespace eng {

namespace {
using Share = float (*)(float, float);

template <class T>
T Close(T current, T target, float share) {
  return current + (target - current) * share;
}

// Each axis with its own setting for `share`.
Vector3 CloseByAxis(Vector3 current, Vector3 target, Vector3 settings, float dt, Share share) {
  return {Close(current.x, target.x, share(settings.x, dt)), Close(current.y, target.y, share(settings.y, dt)),
          Close(current.z, target.z, share(settings.z, dt))};
}
}  // namespace

float SmoothFactor(float rate, float dt) {
  const float k = rate * dt;
  // Negated so that NaN lands here too; with a plain k <= 0 test it would fall through to the last
  // line and return 1, a full snap.
  if (!(k > 0)) return 0;
  return k < 1 ? k : 1;
}

float SmoothTowards(float current, float target, float rate, float dt) {
  return Close(current, target, SmoothFactor(rate, dt));
}

Vector3 SmoothTowards(Vector3 current, Vector3 target, float rate, float dt) {
  return Close(current, target, SmoothFactor(rate, dt));
}

Vector3 SmoothTowards(Vector3 current, Vector3 target, Vector3 rates, float dt) {
  return CloseByAxis(current, target, rates, dt, SmoothFactor);
}

Quaternion SmoothTowards(Quaternion current, Quaternion target, float rate, float dt) {
  return Quaternion::Lerp(current, target, SmoothFactor(rate, dt));
}

Quaternion SmoothForwardTowards(Quaternion current, Vector3 forward, float rate, float dt) {
  // The blend is not a unit vector and can cancel out: opposite directions at a share of 0.5 sum
  // to zero.
  const Vector3 blended = SmoothTowards(current * Vector3::Forward(), forward, rate, dt);
  // LookRotation would turn a zero direction into the identity, a jump the follower never asked for.
  if (blended.SqrMagnitude() < 1e-12f) return current;
  return Quaternion::LookRotation(blended);
}

float DampFraction(float dampTime, float dt) {
  // Tested before the damping time, so a zero step moves nothing even when that time is zero.
  if (!(dt > 0)) return 0;
  if (!(dampTime > 0)) return 1;
  // 0.01^(dt / dampTime), as an exponential so it stays exact at the two ends.
  constexpr double kLn100 = 4.605170185988092;
  // A step of 0.2 with a damping time of 0.4 closes 0.9 of the gap; two such steps leave 0.1 × 0.1
  // = 0.01. expm1 keeps precision for tiny steps.
  return static_cast<float>(-std::expm1(-kLn100 * static_cast<double>(dt) / static_cast<double>(dampTime)));
}

float Damp(float current, float target, float dampTime, float dt) {
  return Close(current, target, DampFraction(dampTime, dt));
}

Vector3 Damp(Vector3 current, Vector3 target, float dampTime, float dt) {
  return Close(current, target, DampFraction(dampTime, dt));
}

Vector3 Damp(Vector3 current, Vector3 target, Vector3 dampTimes, float dt) {
  return CloseByAxis(current, target, dampTimes, dt, DampFraction);
}

Quaternion Damp(Quaternion current, Quaternion target, float dampTime, float dt) {
  return Quaternion::Slerp(current, target, DampFraction(dampTime, dt));
}

}  // namespace eng
