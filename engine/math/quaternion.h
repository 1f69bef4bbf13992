#pragma once
// Rotations. Left-handed space (+x right, +y up, +z forward), angles in degrees.
// A positive angle about an axis turns the other two axes the way yaw turns +z toward +x about +y.
// Euler (x, y, z) means roll z first, then pitch x, then yaw y: Euler(x, y, z) == Qy * Qx * Qz.
//
// An all-zero quaternion is treated as identity wherever a rotation is needed (rotating vectors,
// building matrices, angles), so an uninitialised-looking value never turns into NaN.
#include <iosfwd>

#include "engine/math/vector.h"

namespace eng {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  /// (0, 0, 0, 1).
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  /// Degrees; applies z (roll), then x (pitch), then y (yaw). Euler(0, 90, 0) * Forward == Right,
  /// Euler(90, 0, 0) * Forward == Down.
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z);
  /// Rotation of `degrees` about `axis` (need not be unit); identity for a zero axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation whose +z points along forward and whose +y is as close to up as possible.
  /// Identity for a zero forward; when forward is parallel to up, the shortest turn from +z.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  /// Shortest rotation turning direction `from` onto direction `to`; identity if either is zero.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// True inverse (conjugate over squared length); identity for the zero quaternion.
  static Quaternion Inverse(Quaternion q);
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Degrees in [0, 180] needed to turn a into b; q and -q count as the same rotation.
  static float Angle(Quaternion a, Quaternion b);
  /// Constant-speed interpolation along the shorter arc; t is clamped. The result is unit length.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Slerp that extrapolates for t outside [0, 1].
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Normalised linear blend along the shorter arc; t is clamped. Cheaper than Slerp, not
  /// constant speed.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Turns from toward to by at most maxDegrees, never past to.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  /// Unit-length copy; identity when the length is (near) zero.
  static Quaternion Normalize(Quaternion q);

  /// Degrees, each in [0, 360). At pitch +-90 the roll is reported as 0 and folded into yaw.
  Vector3 EulerAngles() const;
  /// See Normalize.
  Quaternion Normalized() const { return Normalize(*this); }
  /// Angle in degrees in [0, 360] and unit axis; identity gives 0 about +x.
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  /// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  /// Rotates v. A non-unit quaternion rotates as its normalised self; zero leaves v unchanged.
  Vector3 operator*(Vector3 v) const;
  /// Exact comparison of components; q and -q compare unequal though they rotate alike.
  constexpr bool operator==(Quaternion o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  constexpr bool operator!=(Quaternion o) const { return !(*this == o); }
};

/// "(0.00000, 0.00000, 0.00000, 1.00000)", independent of the locale.
std::ostream& operator<<(std::ostream& os, Quaternion q);

}  // namespace eng
