#pragma once
// Approximate comparisons for every test, with failure messages that print enough digits to show a near
// miss: EXPECT_TRUE(eng::testing::Near(got, want)) for floats, vectors, quaternions, colours and rects.
// Each tolerance is absolute, per component. Header-only; it needs gtest, so only tests include it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float eps = kNearEps) {
  using detail_near::Close;
  return detail_near::Verdict(Close(actual.x, expected.x, eps) && Close(actual.y, expected.y, eps), actual,
                              expected, eps);
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = kNearEps) {
  using detail_near::Close;
  return detail_near::Verdict(
      Close(actual.x, expected.x, eps) && Close(actual.y, expected.y, eps) && Close(actual.z, expected.z, eps),
      actual, expected, eps);
}

inline ::testing::AssertionResult Near(Vector4 actual, Vector4 expected, float eps = kNearEps) {
  using detail_near::Close;
  return detail_near::Verdict(Close(actual.x, expected.x, eps) && Close(actual.y, expected.y, eps) &&
                                  Close(actual.z, expected.z, eps) && Close(actual.w, expected.w, eps),
                              actual, expected, eps);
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

inline ::testing::AssertionResult Near(Color actual, Color expected, float eps = kNearEps) {
  using detail_near::Close;
  return detail_near::Verdict(Close(actual.r, expected.r, eps) && Close(actual.g, expected.g, eps) &&
                                  Close(actual.b, expected.b, eps) && Close(actual.a, expected.a, eps),
                              actual, expected, eps);
}

inline ::testing::AssertionResult Near(Rect actual, Rect expected, float eps = kNearEps) {
  using detail_near::Close;
  return detail_near::Verdict(Close(actual.x, expected.x, eps) && Close(actual.y, expected.y, eps) &&
                                  Close(actual.width, expected.width, eps) &&
                                  Close(actual.height, expected.height, eps),
                              actual, expected, eps);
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
