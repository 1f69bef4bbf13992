/*
 * The comparison helpers return an AssertionResult, so a failing EXPECT_TRUE prints both values to
 * seven decimals instead of just "false". They are written so that a NaN in the actual value
 * fails.
 */
#pragma once
// Approximate comparisons with readable failure messages for the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/math.h"
#include "engine/math/text_format.h"

namespace eng::test {

// More digits than operator<< so near-misses are visible.
inline std::string Precise(Vector3 v) {
  // FormatTuple reads a plain array, so the components are copied out in print order; the
  // arguments after it are the count and the decimals.
  const float f[] = {v.x, v.y, v.z};
  return detail::FormatTuple(f, 3, 7);
}

inline std::string Precise(Quaternion q) {
  const float f[] = {q.x, q.y, q.z, q.w};
  return detail::FormatTuple(f, 4, 7);
}

inline std::string Precise(Color c) {
  const float f[] = {c.r, c.g, c.b, c.a};
  return "RGBA" + detail::FormatTuple(f, 4, 7);
}

inline std::string Precise(float v) {
  std::string s;
  detail::AppendFixed(s, v, 7);
  return s;
}

inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Finite is checked first so that NaN or infinity in actual cannot pass, however Approx treats it.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
  if (Finite(actual) && Vector3::Approx(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Precise(actual) << " is not within " << Precise(eps) << " of " << Precise(expected);
}

inline ::testing::AssertionResult Near(Color actual, Color expected, float eps = 1e-4f) {
  // Needs no Finite call: a comparison with NaN is false, so a NaN channel fails by itself. An eps
  // of 0 asks for exact equality.
  const bool ok = std::abs(actual.r - expected.r) <= eps && std::abs(actual.g - expected.g) <= eps &&
                  std::abs(actual.b - expected.b) <= eps && std::abs(actual.a - expected.a) <= eps;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Precise(actual) << " is not within " << Precise(eps) << " of " << Precise(expected);
}

/// Same rotation (q and -q are equal), within maxDegrees.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float maxDegrees = 1e-3f) {
  // Compare by effect on the axes so this does not lean on Quaternion::Angle being right.
  const Vector3 axes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  // A unit vector turned by an angle moves its tip by 2 * sin(angle / 2), which turns the limit in
  // degrees into a distance. For 0.001 degrees that is about 1.7e-5; the extra 1e-6 leaves room
  // for float rounding.
  const float tol = 2.0f * std::sin(maxDegrees * Mathf::Deg2Rad * 0.5f) + 1e-6f;
  // All three axes are needed, since a rotation about one axis leaves that axis where it was.
  for (Vector3 a : axes) {
    if (!Finite(actual * a) || !Vector3::Approx(actual * a, expected * a, tol)) {
      return ::testing::AssertionFailure() << Precise(actual) << " does not rotate like " << Precise(expected)
                                           << " (axis " << a << " -> " << Precise(actual * a) << " vs "
                                           << Precise(expected * a) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

/// Angles equal modulo 360, component-wise.
inline ::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float eps = 1e-3f) {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated <= so that NaN counts as different; a plain > would let it through.
    // 359.9995 against 0 is only 0.0005 apart and passes.
    if (!(std::abs(Mathf::DeltaAngle(actual[i], expected[i])) <= eps)) {
      return ::testing::AssertionFailure() << "angles " << Precise(actual) << " differ from " << Precise(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace eng::test
