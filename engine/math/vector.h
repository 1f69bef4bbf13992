#pragma once
// Small value vectors. Space is left-handed: +x right, +y up, +z forward.
// Angles are in degrees. All types are aggregates: Vector3{1, 2, 3}.
#include <cassert>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iosfwd>

#include "engine/math/mathf.h"

namespace eng {

/// Below this length a vector counts as zero for normalising and direction queries.
inline constexpr float kVectorNormalizeEpsilon = 1e-5f;

struct Vector2 {
  float x = 0, y = 0;

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }
  static constexpr Vector2 Left() { return {-1, 0}; }
  static constexpr Vector2 Right() { return {1, 0}; }

  /// 0 is x, 1 is y; other indices are a programming error.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; zero when the length is below kVectorNormalizeEpsilon.
  Vector2 Normalized() const {
    const float m = Magnitude();
    return m < kVectorNormalizeEpsilon ? Zero() : Vector2{x / m, y / m};
  }
  /// Normalises in place, with the same zero rule as Normalized().
  void Normalize() { *this = Normalized(); }

  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
  /// t is clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// Moves at most maxDistance toward target without passing it.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
  /// v shortened to maxLength if longer; never lengthened.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  /// Unsigned angle in degrees in [0, 180]; 0 if either vector is zero.
  static float Angle(Vector2 from, Vector2 to);
  /// Angle in degrees in [-180, 180], positive when `to` is counter-clockwise from `from`.
  static float SignedAngle(Vector2 from, Vector2 to);
  /// Mirror of direction about the plane with this normal; normal must be unit length.
  static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal);
  /// Component of v along onNormal (which need not be unit); zero for a zero normal.
  static Vector2 Project(Vector2 v, Vector2 onNormal);
  /// Counter-clockwise perpendicular of the same length.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  /// True when every component differs by at most eps.
  static constexpr bool Approx(Vector2 a, Vector2 b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps;
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }

  /// 0 is x, 1 is y, 2 is z; other indices are a programming error.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; zero when the length is below kVectorNormalizeEpsilon.
  Vector3 Normalized() const {
    const float m = Magnitude();
    return m < kVectorNormalizeEpsilon ? Zero() : Vector3{x / m, y / m, z / m};
  }
  /// Normalises in place, with the same zero rule as Normalized().
  void Normalize() { *this = Normalized(); }

  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Usual component formula; in this left-handed space Cross(Right, Up) == Forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude(); }
  /// t is clamped to [0, 1].
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// Moves at most maxDistance toward target without passing it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
  /// v shortened to maxLength if longer; never lengthened.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  /// Unsigned angle in degrees in [0, 180]; 0 if either vector is zero.
  static float Angle(Vector3 from, Vector3 to);
  /// Angle(from, to) signed by which side of `axis` the turn is: positive when rotating `from`
  /// by that many degrees about `axis` (Quaternion::AngleAxis) heads toward `to`.
  /// So SignedAngle(Forward, Right, Up) == +90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  /// Component of v along onNormal (which need not be unit); zero for a zero normal.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  /// v with its component along planeNormal removed; planeNormal need not be unit.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  /// Mirror of direction about the plane with this normal; normal must be unit length.
  static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal);
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  /// Turns a toward b along the great circle while the length goes linearly from |a| to |b|.
  /// t is clamped. Opposite directions turn about an arbitrary perpendicular axis.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  /// Slerp that extrapolates for t outside [0, 1].
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
  /// True when every component differs by at most eps.
  static constexpr bool Approx(Vector3 a, Vector3 b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps;
  }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 One() { return {1, 1, 1, 1}; }

  /// 0..3 are x, y, z, w; other indices are a programming error.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; zero when the length is below kVectorNormalizeEpsilon.
  Vector4 Normalized() const {
    const float m = Magnitude();
    return m < kVectorNormalizeEpsilon ? Zero() : Vector4{x / m, y / m, z / m, w / m};
  }

  constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  static float Distance(Vector4 a, Vector4 b) {
    return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.Magnitude();
  }
  /// t is clamped to [0, 1].
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  /// True when every component differs by at most eps.
  static constexpr bool Approx(Vector4 a, Vector4 b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps &&
           Mathf::Abs(a.w - b.w) <= eps;
  }
};

struct Vector2Int {
  int x = 0, y = 0;

  static constexpr Vector2Int Zero() { return {0, 0}; }
  static constexpr Vector2Int One() { return {1, 1}; }
  static constexpr Vector2Int Up() { return {0, 1}; }
  static constexpr Vector2Int Down() { return {0, -1}; }
  static constexpr Vector2Int Left() { return {-1, 0}; }
  static constexpr Vector2Int Right() { return {1, 0}; }

  /// 0 is x, 1 is y; other indices are a programming error.
  constexpr int& operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr int operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }

  constexpr int SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }

  constexpr Vector2Int& operator+=(Vector2Int o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2Int& operator-=(Vector2Int o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2Int& operator*=(int s) { x *= s; y *= s; return *this; }

  static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(Vector2Int a, Vector2Int b) { return Vector2Int{a.x - b.x, a.y - b.y}.Magnitude(); }
  static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  /// Each component rounded to nearest (halves to even).
  static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
  static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
  static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;

  static constexpr Vector3Int Zero() { return {0, 0, 0}; }
  static constexpr Vector3Int One() { return {1, 1, 1}; }
  static constexpr Vector3Int Up() { return {0, 1, 0}; }
  static constexpr Vector3Int Down() { return {0, -1, 0}; }
  static constexpr Vector3Int Left() { return {-1, 0, 0}; }
  static constexpr Vector3Int Right() { return {1, 0, 0}; }
  static constexpr Vector3Int Forward() { return {0, 0, 1}; }
  static constexpr Vector3Int Back() { return {0, 0, -1}; }

  /// 0 is x, 1 is y, 2 is z; other indices are a programming error.
  constexpr int& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr int operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr int SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }

  constexpr Vector3Int& operator+=(Vector3Int o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3Int& operator-=(Vector3Int o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3Int& operator*=(int s) { x *= s; y *= s; z *= s; return *this; }

  static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3Int a, Vector3Int b) {
    return Vector3Int{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude();
  }
  static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  /// Each component rounded to nearest (halves to even).
  static Vector3Int RoundToInt(Vector3 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
  }
  static Vector3Int FloorToInt(Vector3 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
  }
  static Vector3Int CeilToInt(Vector3 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
  }
};

// ---- arithmetic ----

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
/// Exact comparison; use Approx for computed values.
constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
/// Exact comparison; use Approx for computed values.
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
/// Exact comparison; use Approx for computed values.
constexpr bool operator==(Vector4 a, Vector4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator-(Vector2Int v) { return {-v.x, -v.y}; }
constexpr Vector2Int operator*(Vector2Int v, int s) { return {v.x * s, v.y * s}; }
constexpr Vector2Int operator*(int s, Vector2Int v) { return {v.x * s, v.y * s}; }
constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vector2Int a, Vector2Int b) { return !(a == b); }

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3Int operator-(Vector3Int v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3Int operator*(Vector3Int v, int s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3Int operator*(int s, Vector3Int v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr bool operator==(Vector3Int a, Vector3Int b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vector3Int a, Vector3Int b) { return !(a == b); }

constexpr Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}
constexpr Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2.0f * Dot(normal, direction));
}

// ---- free helpers ----

/// Component-wise closeness; see the member Approx of each type.
constexpr bool Approx(Vector2 a, Vector2 b, float eps = 1e-5f) { return Vector2::Approx(a, b, eps); }
constexpr bool Approx(Vector3 a, Vector3 b, float eps = 1e-5f) { return Vector3::Approx(a, b, eps); }
constexpr bool Approx(Vector4 a, Vector4 b, float eps = 1e-5f) { return Vector4::Approx(a, b, eps); }

/// (x, y, 0).
constexpr Vector3 ToVector3(Vector2 v) { return {v.x, v.y, 0.0f}; }
/// Drops w.
constexpr Vector3 ToVector3(Vector4 v) { return {v.x, v.y, v.z}; }
constexpr Vector3 ToVector3(Vector3Int v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
/// Drops z.
constexpr Vector2 ToVector2(Vector3 v) { return {v.x, v.y}; }
constexpr Vector2 ToVector2(Vector2Int v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
/// w = 0 gives a direction, w = 1 a point.
constexpr Vector4 ToVector4(Vector3 v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }

/// "(1.00, 2.00)" style text with two decimals, independent of the locale.
std::ostream& operator<<(std::ostream& os, Vector2 v);
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Vector4 v);
/// "(1, 2)" style text.
std::ostream& operator<<(std::ostream& os, Vector2Int v);
std::ostream& operator<<(std::ostream& os, Vector3Int v);

}  // namespace eng

/// Lets integer grid cells key unordered containers.
template <>
struct std::hash<eng::Vector2Int> {
  std::size_t operator()(eng::Vector2Int v) const noexcept {
    const auto ux = static_cast<std::size_t>(static_cast<unsigned int>(v.x));
    const auto uy = static_cast<std::size_t>(static_cast<unsigned int>(v.y));
    return ux * 0x9E3779B97F4A7C15ull ^ (uy + 0x632BE59BD9B4E019ull + (ux << 6) + (ux >> 2));
  }
};

template <>
struct std::hash<eng::Vector3Int> {
  std::size_t operator()(eng::Vector3Int v) const noexcept {
    std::size_t h = std::hash<eng::Vector2Int>{}({v.x, v.y});
    const auto uz = static_cast<std::size_t>(static_cast<unsigned int>(v.z));
    return h ^ (uz * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2));
  }
};
