#pragma once
// 4x4 matrices acting on column vectors (M * v), stored column-major: m[col * 4 + row].
// Space is left-handed with +z forward, and cameras look down their +z.
#include <iosfwd>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

struct Matrix4x4 {
  /// Column-major; starts as identity so a default matrix is a no-op transform.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4x4 Identity() { return {}; }
  static constexpr Matrix4x4 Zero() { return {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}; }
  /// Translate * Rotate * Scale: scales first, then rotates, then moves to pos.
  static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset);
  /// Rotation matrix of q; the zero quaternion gives identity.
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 scale);
  /// Projection for a camera looking down +z into OpenGL clip space: the near plane maps to
  /// NDC z = -1, the far plane to +1, and clip w is the view-space depth. fovY is vertical, in
  /// degrees; aspect is width / height.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  /// Orthographic box to OpenGL clip space with the camera looking down +z: z = zNear maps to
  /// NDC -1 and z = zFar to +1.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  /// Camera-to-world transform placed at eye with +z toward target and +y as close to up as
  /// possible (TRS with unit scale). Invert it to get a view matrix.
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

  /// Element at (row, col).
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  /// Composition: (a * b) applies b first.
  Matrix4x4 operator*(const Matrix4x4& b) const;
  Vector4 operator*(Vector4 v) const;
  /// Full transform with perspective divide; the divide is skipped when w is 0.
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Affine transform, ignoring the bottom row: faster for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  /// Upper 3x3 only: directions ignore translation.
  Vector3 MultiplyVector(Vector3 v) const;

  /// General inverse; all zeros when the matrix is singular (check Determinant() first if that
  /// can happen).
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;

  Vector4 GetColumn(int col) const;
  void SetColumn(int col, Vector4 v);
  Vector4 GetRow(int row) const;
  void SetRow(int row, Vector4 v);
  /// Translation part (column 3).
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  /// Rotation of a TRS matrix with positive scale, read from its column directions.
  Quaternion GetRotation() const;
  /// Lengths of the first three columns: the scale of a TRS matrix without negative scale.
  Vector3 GetLossyScale() const;

  /// Exact comparison of all elements.
  bool operator==(const Matrix4x4& o) const;
  bool operator!=(const Matrix4x4& o) const { return !(*this == o); }
};

/// Four rows of "(a, b, c, d)" with five decimals, independent of the locale.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace eng
