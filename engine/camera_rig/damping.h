#pragma once
// Smoothing for camera followers and lens controls.
//
// Rate smoothing closes the share clamp(rate × dt) of the gap in one call, with the rate per second: the
// result depends on how time is split into steps, so it belongs in a fixed-step hook, or in a per-frame one
// when the frame rate is to shape the motion. Rates of 5 over a step of 0.02 s close 10 % of the gap.
//
//   fov = SmoothTowards(fov, target, fovLerp, Time::deltaTime());
//   p = SmoothTowards(p, player, positionLerp, Time::deltaTime());   // x, y and z each at its own rate
//
// Exponential damping closes a share that depends only on the time passed, so any split of the same time
// into steps ends at the same place. The damping time is how long closing 99 % of a gap takes.
//
//   position = Damp(position, target, 0.4f, Time::deltaTime());
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

/// rate × dt clamped to [0, 1]; 0 when either is NaN, so a broken setting holds the value instead of
/// spreading NaN through the camera.
float SmoothFactor(float rate, float dt);

float SmoothTowards(float current, float target, float rate, float dt);
/// Component by component, at one rate.
Vector3 SmoothTowards(Vector3 current, Vector3 target, float rate, float dt);
/// Each axis at its own rate.
Vector3 SmoothTowards(Vector3 current, Vector3 target, Vector3 rates, float dt);
/// Blended component by component and normalised, along the shorter arc (Quaternion::Lerp).
Quaternion SmoothTowards(Quaternion current, Quaternion target, float rate, float dt);
/// Blends the rotation's forward direction toward `forward` component by component, then looks along the
/// result with world up. A blend that comes out zero (or a zero `forward` reached in one step) keeps
/// `current`.
Quaternion SmoothForwardTowards(Quaternion current, Vector3 forward, float rate, float dt);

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
