#include "engine/math/quaternion.h"

#include <cmath>
#include <ostream>

#include "engine/math/text_format.h"

namespace eng {

namespace {

// Conversions run in double: a float quaternion is only good to ~1e-7 and the angle formulas
// amplify error near their singularities, so we keep the arithmetic from adding any.
struct QuatD {
  double x, y, z, w;
};

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;
// Squared length below which a quaternion counts as zero (and so as identity).
constexpr double kZeroSqrLength = 1e-20;

QuatD ToD(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToF(const QuatD& q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

QuatD Mul(const QuatD& a, const QuatD& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

double SqrLength(const QuatD& q) { return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w; }

// Unit copy, or identity for the zero quaternion.
QuatD NormalizedD(Quaternion q) {
  QuatD d = ToD(q);
  const double n = SqrLength(d);
  if (n < kZeroSqrLength) return {0, 0, 0, 1};
  const double inv = 1.0 / std::sqrt(n);
  return {d.x * inv, d.y * inv, d.z * inv, d.w * inv};
}

QuatD NormalizedD(const QuatD& d) {
  const double n = SqrLength(d);
  if (n < kZeroSqrLength) return {0, 0, 0, 1};
  const double inv = 1.0 / std::sqrt(n);
  return {d.x * inv, d.y * inv, d.z * inv, d.w * inv};
}

QuatD AxisRotation(double degrees, double ax, double ay, double az) {
  const double half = degrees * kDeg2RadD * 0.5;
  const double s = std::sin(half);
  return {ax * s, ay * s, az * s, std::cos(half)};
}

// [0, 360) as a float; values that round up to 360 in float become 0.
float WrapDegrees(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f = 0.0f;
  return f + 0.0f;  // turns -0 into +0
}

// Rotation matrix (rows r, columns c; columns are the images of the axes) to unit quaternion.
QuatD FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                 double m22) {
  // Pick the largest diagonal term so the divisor is never near zero.
  const double trace = m00 + m11 + m22;
  QuatD q;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return NormalizedD(q);
}

struct Vec3D {
  double x, y, z;
};

Vec3D NormalizedD(Vector3 v) {
  const double n = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  if (n < kVectorNormalizeEpsilon) return {0, 0, 0};
  return {v.x / n, v.y / n, v.z / n};
}

Vec3D Cross(const Vec3D& a, const Vec3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec3D& a, const Vec3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double Length(const Vec3D& v) { return std::sqrt(Dot(v, v)); }

bool IsZero(const Vec3D& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

QuatD FromToD(const Vec3D& a, const Vec3D& b) {
  const double d = Dot(a, b);
  if (d < -1.0 + 1e-9) {
    // Opposite: any perpendicular axis gives a shortest turn of 180 degrees.
    const Vec3D ref = std::abs(a.x) < 0.9 ? Vec3D{1, 0, 0} : Vec3D{0, 1, 0};
    Vec3D axis = Cross(a, ref);
    const double len = Length(axis);
    return {axis.x / len, axis.y / len, axis.z / len, 0.0};
  }
  // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between them.
  const Vec3D c = Cross(a, b);
  return NormalizedD(QuatD{c.x, c.y, c.z, 1.0 + d});
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::Euler(float x, float y, float z) {
  const QuatD qx = AxisRotation(x, 1, 0, 0);
  const QuatD qy = AxisRotation(y, 0, 1, 0);
  const QuatD qz = AxisRotation(z, 0, 0, 1);
  return ToF(Mul(Mul(qy, qx), qz));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vec3D a = NormalizedD(axis);
  if (IsZero(a)) return Identity();
  return ToF(AxisRotation(degrees, a.x, a.y, a.z));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vec3D f = NormalizedD(forward);
  if (IsZero(f)) return Identity();
  Vec3D r = Cross(NormalizedD(up), f);
  const double rLen = Length(r);
  if (rLen < 1e-6) return ToF(FromToD({0, 0, 1}, f));
  r = {r.x / rLen, r.y / rLen, r.z / rLen};
  const Vec3D u = Cross(f, r);
  return ToF(FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vec3D a = NormalizedD(from);
  const Vec3D b = NormalizedD(to);
  if (IsZero(a) || IsZero(b)) return Identity();
  return ToF(FromToD(a, b));
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const QuatD d = ToD(q);
  const double n = SqrLength(d);
  if (n < kZeroSqrLength) return Identity();
  return ToF({-d.x / n, -d.y / n, -d.z / n, d.w / n});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const QuatD qa = NormalizedD(a);
  const QuatD qb = NormalizedD(b);
  // Relative rotation conj(a) * b; atan2 keeps precision for tiny angles where acos loses it.
  const QuatD r = Mul({-qa.x, -qa.y, -qa.z, qa.w}, qb);
  const double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return static_cast<float>(2.0 * std::atan2(v, std::abs(r.w)) * kRad2DegD);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  const QuatD qa = NormalizedD(a);
  QuatD qb = NormalizedD(b);
  double d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  if (d < 0.0) {
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    d = -d;
  }
  double wa;
  double wb;
  if (d > 0.9999995) {
    // sin(theta) is too small to divide by; a normalised lerp is exact to float precision here.
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(d);
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return ToF(NormalizedD(
      QuatD{wa * qa.x + wb * qb.x, wa * qa.y + wb * qb.y, wa * qa.z + wb * qb.z, wa * qa.w + wb * qb.w}));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  const double sign = Dot(a, b) < 0.0f ? -1.0 : 1.0;
  const double u = 1.0 - t;
  return ToF(NormalizedD(QuatD{u * a.x + sign * t * b.x, u * a.y + sign * t * b.y, u * a.z + sign * t * b.z,
                               u * a.w + sign * t * b.w}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::Normalize(Quaternion q) { return ToF(NormalizedD(q)); }

Vector3 Quaternion::EulerAngles() const {
  const QuatD q = NormalizedD(*this);
  const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Entries of R = Ry * Rx * Rz; m12 = -sin(pitch), m02/m22 carry yaw, m10/m11 carry roll.
  const double m00 = 1.0 - 2.0 * (yy + zz);
  const double m01 = 2.0 * (xy - wz);
  const double m02 = 2.0 * (xz + wy);
  const double m10 = 2.0 * (xy + wz);
  const double m11 = 1.0 - 2.0 * (xx + zz);
  const double m12 = 2.0 * (yz - wx);
  const double m22 = 1.0 - 2.0 * (xx + yy);

  const double sinPitch = -m12;
  const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  const double pitch = std::atan2(sinPitch, cosPitch);
  double yaw;
  double roll;
  // Below this cos(pitch) the stored float quaternion cannot tell yaw from roll any more.
  if (cosPitch > 1e-6) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: only yaw - roll (pitch +90) or yaw + roll (pitch -90) is defined; put it all in yaw.
    roll = 0.0;
    yaw = sinPitch > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
  }
  return {WrapDegrees(pitch * kRad2DegD), WrapDegrees(yaw * kRad2DegD), WrapDegrees(roll * kRad2DegD)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  const QuatD q = NormalizedD(*this);
  const double v = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  degrees = static_cast<float>(2.0 * std::atan2(v, q.w) * kRad2DegD);
  if (v < 1e-12) {
    axis = Vector3::Right();
  } else {
    axis = {static_cast<float>(q.x / v), static_cast<float>(q.y / v), static_cast<float>(q.z / v)};
  }
}

Vector3 Quaternion::operator*(Vector3 v) const {
  const float n = x * x + y * y + z * z + w * w;
  if (n < 1e-20f) return v;
  // v + (2/n) * (w (u x v) + u x (u x v)); the 2/n keeps non-unit quaternions from scaling v.
  const Vector3 u{x, y, z};
  const Vector3 uv = Vector3::Cross(u, v);
  const Vector3 uuv = Vector3::Cross(u, uv);
  return v + (uv * w + uuv) * (2.0f / n);
}

std::ostream& operator<<(std::ostream& os, Quaternion q) {
  const float v[] = {q.x, q.y, q.z, q.w};
  return os << detail::FormatTuple(v, 4, 5);
}

}  // namespace eng
