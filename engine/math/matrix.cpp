/*
 * Builds transforms and projections, applies, combines and inverts them, and reads rotation and
 * scale back out. TRS starts from Rotate, scales its columns and writes the position into the
 * fourth; LookAt goes through TRS, and GetRotation and GetLossyScale read those same columns back.
 * Inverse and Determinant share one cofactor expansion, done in double and narrowed to float at
 * the end. Code that indexes m directly relies on the column-major layout, so a change of layout
 * must reach each of those places.
 */
#include "engine/math/matrix.h"

#include <cmath>
#include <ostream>
#include <string>

#include "engine/math/text_format.h"

namespace eng {

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
  Matrix4x4 r = Rotate(rot);
  for (int row = 0; row < 3; ++row) {
    // Scaling columns rather than rows gives rotation * scale. With scale (2, 1, 1) and a 90
    // degree turn about z, (1, 0, 0) goes to (0, 2, 0); scaling rows would leave it at (0, 1, 0).
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = pos.x;
  r(1, 3) = pos.y;
  r(2, 3) = pos.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
  Matrix4x4 r;
  r(0, 3) = offset.x;
  r(1, 3) = offset.y;
  r(2, 3) = offset.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 r;
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // n is the squared length, so a quaternion shorter than about 1e-10 returns identity before the
  // division by n.
  if (n < 1e-20f) return r;
  // 2/n instead of 2 so a non-unit quaternion still yields a pure rotation.
  const float s = 2.0f / n;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r(0, 0) = 1.0f - s * (yy + zz);
  r(0, 1) = s * (xy - wz);
  r(0, 2) = s * (xz + wy);
  r(1, 0) = s * (xy + wz);
  r(1, 1) = 1.0f - s * (xx + zz);
  r(1, 2) = s * (yz - wx);
  r(2, 0) = s * (xz - wy);
  r(2, 1) = s * (yz + wx);
  r(2, 2) = 1.0f - s * (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  Matrix4x4 r;
  r(0, 0) = scale.x;
  r(1, 1) = scale.y;
  r(2, 2) = scale.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  // Cotangent of half the vertical angle: 90 degrees gives 1, so a point at height y = z lands on
  // the top edge.
  const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  const float depth = zFar - zNear;
  // Starting from zeros matters for element (3, 3): identity's 1 there would make clip w equal z +
  // 1.
  Matrix4x4 r = Zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With zNear = 1 and zFar = 3 the two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
  // gives 3 / 3 = 1. Equal planes would divide by zero.
  r(2, 2) = (zFar + zNear) / depth;
  r(2, 3) = -2.0f * zFar * zNear / depth;
  // Clip w is +z: the camera looks down +z.
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  // The bottom row stays that of identity, so w remains 1 and depth does not affect size. With
  // left = 0 and right = 10, x maps to 0.2 * x - 1, which runs from -1 to 1.
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
  // The product goes into a separate matrix because each element of both operands is read several
  // times; writing in place would corrupt later sums.
  Matrix4x4 r = Zero();
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * b(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  // A w of 1 brings in the translation column. With a Perspective matrix the resulting w is the
  // view depth, so a point at z = 0 takes the undivided path.
  const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  if (r.w == 0.0f) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  // Matches MultiplyPoint only when the bottom row is (0, 0, 0, 1); a projection needs the full
  // version.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // Scale still applies, so a unit direction can change length, and surface normals do not stay
  // perpendicular under non-uniform scale.
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

// Cofactor expansion in double; returns the determinant and fills the adjugate (transposed
// cofactors) in the same column-major layout.
double Adjugate(const float* a, double* inv) {
  double s[16];
  for (int i = 0; i < 16; ++i) s[i] = a[i];
  // Each entry is a signed 3x3 minor. The same index pattern serves row-major and column-major
  // data, because the inverse of a transpose is the transpose of the inverse.
  inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
           s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
  inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
           s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
  inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
           s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
  inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
            s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
  inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
           s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
  inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
           s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
  inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
           s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
  inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
            s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
  inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
           s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
  inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
           s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
  inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
            s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
  inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
            s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
  inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
           s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
  inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
           s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
  inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
            s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
  inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
            s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
  // Expands along the first column, s[0] to s[3], whose cofactors sit in the first row of the
  // adjugate, four entries apart.
  return s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
}

}  // namespace

Matrix4x4 Matrix4x4::Inverse() const {
  double adj[16];
  const double det = Adjugate(m, adj);
  // The test is for exactly zero because a small determinant can belong to a valid transform: a
  // uniform scale of 0.001 has 1e-9. Nearly singular matrices are therefore inverted, with very
  // large elements. The second test catches NaN and infinite input.
  if (det == 0.0 || !std::isfinite(det)) return Zero();
  Matrix4x4 r;
  const double inv = 1.0 / det;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(adj[i] * inv);
  return r;
}

float Matrix4x4::Determinant() const {
  double adj[16];
  // Narrowing can round a tiny determinant to 0 although Inverse, which tests the double, still
  // succeeds.
  return static_cast<float>(Adjugate(m, adj));
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
  }
  return r;
}

Vector4 Matrix4x4::GetColumn(int col) const {
  // A column is four adjacent floats, so column 2 is m[8] to m[11]. col must be in [0, 3]; it is
  // not checked.
  return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
  m[col * 4] = v.x;
  m[col * 4 + 1] = v.y;
  m[col * 4 + 2] = v.z;
  m[col * 4 + 3] = v.w;
}

// Row elements lie four apart: row 1 is m[1], m[5], m[9], m[13]. row must be in [0, 3].
Vector4 Matrix4x4::GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

void Matrix4x4::SetRow(int row, Vector4 v) {
  m[row] = v.x;
  m[4 + row] = v.y;
  m[8 + row] = v.z;
  m[12 + row] = v.w;
}

Quaternion Matrix4x4::GetRotation() const {
  // Column 2 is the image of +z and column 1 that of +y. Column 0 is not read, so mirroring along
  // x alone leaves the result unchanged.
  return Quaternion::LookRotation(ToVector3(GetColumn(2)), ToVector3(GetColumn(1)));
}

Vector3 Matrix4x4::GetLossyScale() const {
  // Lengths lose the sign: a scale of (-2, 1, 1) reads back as (2, 1, 1).
  return {ToVector3(GetColumn(0)).Magnitude(), ToVector3(GetColumn(1)).Magnitude(),
          ToVector3(GetColumn(2)).Magnitude()};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int i = 0; i < 16; ++i) {
    // A NaN element makes a matrix unequal even to itself, while 0 and -0 compare equal.
    if (m[i] != o.m[i]) return false;
  }
  return true;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
  // The text is assembled first and inserted once, so a field width set on the stream applies to
  // the whole matrix, not just its first row.
  std::string out;
  for (int row = 0; row < 4; ++row) {
    if (row > 0) out += '\n';
    const Vector4 r = mat.GetRow(row);
    const float v[] = {r.x, r.y, r.z, r.w};
    out += detail::FormatTuple(v, 4, 5);
  }
  return os << out;
}

}  // namespace eng
