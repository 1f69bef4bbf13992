#pragma once
// Approximate comparisons for every test, with failure messages that print enough digits to show a near
// miss: EXPECT_TRUE(eng::testing::Near(got, want)) for floats, vectors, quaternions, colours and rects.
// Each tolerance is absolute, per component. Header-only; it needs gtest, so only tests include it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/math/math.h"
#include "engine/math/text_format.h"

namespace eng::testing {

/// The default tolerance: a few float steps at the magnitudes the game works in.
inline constexpr float kNearEps = 1e-4f;

// More digits than operator<< so near-misses are visible.
inline std::string Precise(float v) {
  std::string s;
  detail::AppendFixed(s, v, 7);
  return s;
}
inline std::string Precise(Vector2 v) {
  const float f[] = {v.x, v.y};
  return detail::FormatTuple(f, 2, 7);
}
inline std::string Precise(Vector3 v) {
  const float f[] = {v.x, v.y, v.z};
  return detail::FormatTuple(f, 3, 7);
}
inline std::string Precise(Vector4 v) {
  const float f[] = {v.x, v.y, v.z, v.w};
  return detail::FormatTuple(f, 4, 7);
}
inline std::string Precise(Quaternion q) {
  const float f[] = {q.x, q.y, q.z, q.w};
  return detail::FormatTuple(f, 4, 7);
}
inline std::string Precise(Color c) {
  const float f[] = {c.r, c.g, c.b, c.a};
  return "RGBA" + detail::FormatTuple(f, 4, 7);
}
inline std::string Precise(Rect r) {
  const float f[] = {r.x, r.y, r.width, r.height};
  return "(x, y, w, h)" + detail::FormatTuple(f, 4, 7);
}

namespace detail_near {

// NaN is never near anything, itself included.
inline bool Close(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

inline std::array<float, 2> Components(Vector2 v) { return {v.x, v.y}; }
inline std::array<float, 3> Components(Vector3 v) { return {v.x, v.y, v.z}; }
inline std::array<float, 4> Components(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
inline std::array<float, 4> Components(Color c) { return {c.r, c.g, c.b, c.a}; }
inline std::array<float, 4> Components(Rect r) { return {r.x, r.y, r.width, r.height}; }

template <class T>
::testing::AssertionResult Verdict(bool ok, const T& actual, const T& expected, float eps) {
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Precise(actual) << " is not within " << Precise(eps) << " of "
                                       << Precise(expected);
}

}  // namespace detail_near

inline ::testing::AssertionResult Near(float actual, float expected, float eps = kNearEps) {
  return detail_near::Verdict(detail_near::Close(actual, expected, eps), actual, expected, eps);
}

/// Vectors, colours and rects: every component within `eps`.
template <class T>
  requires requires(T v) { detail_near::Components(v); }
::testing::AssertionResult Near(T actual, std::type_identity_t<T> expected, float eps = kNearEps) {
  const auto a = detail_near::Components(actual);
  const auto e = detail_near::Components(expected);
  bool ok = true;
  for (std::size_t i = 0; i < a.size(); ++i) ok = ok && detail_near::Close(a[i], e[i], eps);
  return detail_near::Verdict(ok, actual, expected, eps);
}

/// Component by component; q and -q are the same rotation and count as near.
inline ::testing::AssertionResult Near(Quaternion actual, Quaternion expected, float eps = kNearEps) {
  using detail_near::Close;
  const auto close = [&](float s) {
    return Close(actual.x, s * expected.x, eps) && Close(actual.y, s * expected.y, eps) &&
           Close(actual.z, s * expected.z, eps) && Close(actual.w, s * expected.w, eps);
  };
  return detail_near::Verdict(close(1) || close(-1), actual, expected, eps);
}

/// Same rotation (q and -q are equal) within `maxDegrees`, judged by where it turns the three axes, so
/// it does not lean on Quaternion::Angle being right.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float maxDegrees = 1e-3f) {
  const Vector3 axes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  const float tol = 2.0f * std::sin(maxDegrees * Mathf::Deg2Rad * 0.5f) + 1e-6f;
  for (Vector3 a : axes) {
    const Vector3 got = actual * a;
    const Vector3 want = expected * a;
    if (!Near(got, want, tol)) {
      return ::testing::AssertionFailure() << Precise(actual) << " does not rotate like " << Precise(expected)
                                           << " (axis " << a << " -> " << Precise(got) << " vs " << Precise(want)
                                           << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

/// Euler angles equal modulo 360, component by component.
inline ::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float eps = 1e-3f) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) <= eps)) {
      return ::testing::AssertionFailure() << "angles " << Precise(actual) << " differ from " << Precise(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace eng::testing
