/*
 * Holds the vector operations that need square roots or trigonometry, plus the stream output.
 * Vector2 and Vector3 share templates for stepping and length clamping, and both measure angles
 * with atan2 and convert to degrees on return. Slerp splits its inputs into direction and length,
 * turns the direction with RotateAbout in radians and blends the length separately. Float vectors
 * print through detail::FormatTuple, integer ones directly.
 */
#include "engine/math/vector.h"

#include <ostream>
#include <string>

#include "engine/math/text_format.h"

namespace eng {

namespace {

template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistance) {
  const V diff = target - current;
  const float dist = diff.Magnitude();
  // The zero test matters when maxDistance is negative, since the division below would otherwise
  // be by zero. From (0, 0) to (3, 4) with maxDistance 2, dist is 5 and the result is (1.2, 1.6).
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + diff * (maxDistance / dist);
}

template <typename V>
V ClampMagnitudeImpl(V v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  // Comparing squares skips the root for short vectors, and a zero vector returns here, before the
  // division.
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

// Rotates unit vector v about unit axis k by `radians` (Rodrigues), the same sense as
// Quaternion::AngleAxis.
Vector3 RotateAbout(Vector3 v, Vector3 k, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Turning Forward about Up by 90 degrees leaves only the cross term, which is Right.
  return v * c + Vector3::Cross(k, v) * s + k * (Vector3::Dot(k, v) * (1.0f - c));
}

// Some unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
  // Crossing with a nearly parallel axis would give almost zero, so an x of 0.9 or more switches
  // the reference to Up.
  const Vector3 ref = Mathf::Abs(v.x) < 0.9f ? Vector3::Right() : Vector3::Up();
  return Vector3::Cross(v, ref).Normalized();
}

}  // namespace

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  return MoveTowardsImpl(current, target, maxDistance);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }

float Vector2::Angle(Vector2 from, Vector2 to) { return Mathf::Abs(SignedAngle(from, to)); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // atan2 of cross and dot keeps full precision near 0 and 180 degrees, where acos does not.
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = Dot(from, to);
  // A zero vector makes both terms 0; atan2 could still return 180 degrees for a negative zero
  // dot.
  if (cross == 0.0f && dot == 0.0f) return 0.0f;
  return std::atan2(cross, dot) * Mathf::Rad2Deg;
}

Vector2 Vector2::Project(Vector2 v, Vector2 onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  // sqr is a squared length, so the epsilon is squared to match.
  if (sqr < kVectorNormalizeEpsilon * kVectorNormalizeEpsilon) return Zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  return MoveTowardsImpl(current, target, maxDistance);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float cross = Cross(from, to).Magnitude();
  const float dot = Dot(from, to);
  if (cross == 0.0f && dot == 0.0f) return 0.0f;
  // cross is a length and so not negative, which keeps the result within 0 to 180.
  return std::atan2(cross, dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  // A zero dot product counts as positive, so exactly opposite vectors give +180.
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  if (sqr < kVectorNormalizeEpsilon * kVectorNormalizeEpsilon) return Zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

// A zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float lenA = a.Magnitude();
  const float lenB = b.Magnitude();
  // A near-zero vector has no direction to turn, so the blend is linear.
  if (lenA < kVectorNormalizeEpsilon || lenB < kVectorNormalizeEpsilon) return LerpUnclamped(a, b, t);
  const Vector3 dirA = a / lenA;
  const Vector3 dirB = b / lenB;
  const float length = Mathf::LerpUnclamped(lenA, lenB, t);
  const Vector3 cross = Cross(dirA, dirB);
  const float sinAngle = cross.Magnitude();
  const float cosAngle = Dot(dirA, dirB);
  const float angle = std::atan2(sinAngle, cosAngle);
  Vector3 axis;
  // The sine is tiny for both equal and opposite directions; the sign of the cosine tells them
  // apart below.
  if (sinAngle > 1e-6f) {
    axis = cross / sinAngle;
  } else if (cosAngle > 0.0f) {
    // Same direction: nothing to turn.
    return dirA * length;
  } else {
    axis = AnyPerpendicular(dirA);
  }
  // From (2, 0, 0) to (0, 4, 0) at t 0.5 this turns 45 degrees and scales to length 3.
  return RotateAbout(dirA, axis, angle * t) * length;
}

namespace {

template <typename... F>
std::string Tuple(int decimals, F... values) {
  const float v[] = {static_cast<float>(values)...};
  return detail::FormatTuple(v, static_cast<int>(sizeof...(F)), decimals);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << Tuple(2, v.x, v.y); }
std::ostream& operator<<(std::ostream& os, Vector3 v) { return os << Tuple(2, v.x, v.y, v.z); }
std::ostream& operator<<(std::ostream& os, Vector4 v) { return os << Tuple(2, v.x, v.y, v.z, v.w); }
std::ostream& operator<<(std::ostream& os, Vector2Int v) {
  return os << '(' << std::to_string(v.x) << ", " << std::to_string(v.y) << ')';
}
std::ostream& operator<<(std::ostream& os, Vector3Int v) {
  return os << '(' << std::to_string(v.x) << ", " << std::to_string(v.y) << ", " << std::to_string(v.z) << ')';
}

}  // namespace eng
