/*
 * Checks Matrix4x4 against independent answers: positions worked out with quaternions,
 * hand-computed corners and identities such as a matrix times its inverse. The tests go from
 * storage layout through building, splitting and multiplying transforms to inverses, projections
 * and the look-at camera. One read-only table of position, angle and scale sets feeds both the
 * composition test and the inverse test, so a new row has to suit both. Whole matrices are
 * compared by a helper that names the first element out of tolerance, while points and vectors go
 * through the shared approximate comparisons. No test leaves state behind, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/approx.h"

namespace eng {
namespace {

using eng::testing::Near;

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f) {
  // Storage is column by column, so index i holds row i % 4 of column i / 4; element 13, for
  // example, is row 1, column 3.
  for (int i = 0; i < 16; ++i) {
    // The negated <= makes a NaN count as a mismatch, because every ordered comparison with NaN is
    // false. Written as > eps, a matrix full of NaN would pass.
    if (!(std::abs(a.m[i] - b.m[i]) <= eps)) {
      return ::testing::AssertionFailure() << "element " << i << " (row " << i % 4 << ", col " << i / 4 << "): "
                                           << eng::testing::Precise(a.m[i]) << " vs " << eng::testing::Precise(b.m[i]) << "\n"
                                           << a << "\nvs\n"
                                           << b;
    }
  }
  return ::testing::AssertionSuccess();
}

struct TrsCase {
  Vector3 pos;
  Vector3 euler;
  Vector3 scale;
};

// Angles are in degrees, ordered pitch, yaw, roll. No scale component may be zero, because the
// inverse test runs on every row and needs an invertible matrix. The last row mirrors y, which
// covers a negative determinant.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 8}, {30, 45, 60}, {2, 3, 4}},
    {{100, -20, 3}, {-80, 170, 10}, {0.5f, 0.5f, 0.5f}},
    {{0, 0, 0}, {90, 0, 0}, {1, -1, 1}},
};

TEST(MatrixLayout, ColumnMajorWithRowColumnAccess) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t(2, 3), 3.0f);
  EXPECT_EQ(t(3, 0), 0.0f);
  EXPECT_TRUE(Near(t.GetPosition(), Vector3{1, 2, 3}, 0.0f));
  // Writing through the (row, column) accessor has to reach the stored array: row 1, column 0 is
  // index 0 * 4 + 1 = 1.
  t(1, 0) = 7.0f;
  EXPECT_EQ(t.m[1], 7.0f);
  EXPECT_EQ(Matrix4x4{}, Matrix4x4::Identity());

  Matrix4x4 c;
  c.SetColumn(2, {1, 2, 3, 4});
  EXPECT_EQ(c.GetColumn(2), (Vector4{1, 2, 3, 4}));
  // The matrix starts as the identity and only column 2 was replaced, so row 1 keeps its diagonal
  // 1 and picks up the 2 from the new column.
  EXPECT_EQ(c.GetRow(1), (Vector4{0, 1, 2, 0}));
  EXPECT_EQ(c.Transpose().GetRow(2), (Vector4{1, 2, 3, 4}));
}

TEST(MatrixTrs, AgreesWithQuaternionRotation) {
  const Vector3 probe{0.7f, -1.3f, 2.1f};
  for (const TrsCase& c : kTrsCases) {
    SCOPED_TRACE(eng::testing::Precise(c.euler));
    const Quaternion q = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.pos, q, c.scale);
    // The expected point is computed without a matrix, which fixes the order as scale, then
    // rotate, then translate.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(probe), c.pos + q * Vector3::Scale(c.scale, probe), 1e-4f));
    EXPECT_TRUE(Near(m.MultiplyPoint(probe), c.pos + q * Vector3::Scale(c.scale, probe), 1e-4f));
    // A direction takes scale and rotation but no translation, so c.pos is absent from the
    // expected value.
    EXPECT_TRUE(Near(m.MultiplyVector(probe), q * Vector3::Scale(c.scale, probe), 1e-4f));
    const Matrix4x4 r = Matrix4x4::Rotate(q);
    // The columns of a rotation matrix are the images of the x, y and z axes, so each must equal
    // the quaternion applied to that axis.
    EXPECT_TRUE(Near(ToVector3(r.GetColumn(0)), q * Vector3::Right(), 1e-6f));
    EXPECT_TRUE(Near(ToVector3(r.GetColumn(1)), q * Vector3::Up(), 1e-6f));
    EXPECT_TRUE(Near(ToVector3(r.GetColumn(2)), q * Vector3::Forward(), 1e-6f));
    EXPECT_TRUE(MatrixNear(m, Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale), 1e-4f));
  }
}

TEST(MatrixTrs, DecomposesBackToParts) {
  const Quaternion q = Quaternion::Euler(30, 45, 60);
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4});
  EXPECT_TRUE(Near(m.GetPosition(), Vector3{1, 2, 3}, 0.0f));
  EXPECT_TRUE(Near(m.GetLossyScale(), Vector3{2, 3, 4}, 1e-5f));
  EXPECT_TRUE(eng::testing::SameRotation(m.GetRotation(), q));
  // Rotation contributes 1 to the determinant and translation nothing, which leaves the scales: 2
  // * 3 * 4 = 24.
  EXPECT_NEAR(m.Determinant(), 24.0f, 1e-3f);
}

TEST(MatrixMultiply, RightOperandAppliesFirst) {
  const Matrix4x4 move = Matrix4x4::Translate({10, 0, 0});
  const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  const Vector3 p = Vector3::Forward();
  // Turn first: forward becomes right, then moves to x = 11.
  EXPECT_TRUE(Near((move * turn).MultiplyPoint(p), Vector3{11, 0, 0}, 1e-5f));
  // Move first: (10, 0, 1) turned by yaw 90 is (1, 0, -10).
  EXPECT_TRUE(Near((turn * move).MultiplyPoint(p), Vector3{1, 0, -10}, 1e-5f));
  EXPECT_TRUE(Near((turn * move).MultiplyPoint(p), turn.MultiplyPoint(move.MultiplyPoint(p)), 1e-5f));
  const Vector4 h = (move * turn) * Vector4{0, 0, 1, 0};
  EXPECT_TRUE(Approx(h, Vector4{1, 0, 0, 0}, 1e-6f));  // w = 0 ignores translation
}

TEST(MatrixInverse, RoundTripsGeneralMatrices) {
  for (const TrsCase& c : kTrsCases) {
    SCOPED_TRACE(eng::testing::Precise(c.euler));
    const Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
    const Matrix4x4 inv = m.Inverse();
    // Both orders are multiplied out, so an error that happens to cancel on one side still shows
    // on the other.
    EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::Identity(), 1e-4f));
    EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::Identity(), 1e-4f));
    const Vector3 p{3, -4, 5};
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
  }
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // A perspective matrix does not end in the row (0, 0, 0, 1), so a shortcut inverse that assumes
  // an affine matrix would fail here.
  EXPECT_TRUE(MatrixNear(proj * proj.Inverse(), Matrix4x4::Identity(), 1e-4f));
  // A pure rotation's inverse is its transpose.
  const Matrix4x4 rot = Matrix4x4::Rotate(Quaternion::Euler(12, 34, 56));
  EXPECT_TRUE(MatrixNear(rot.Inverse(), rot.Transpose(), 1e-6f));
}

TEST(MatrixInverse, SingularGivesZeroAndZeroDeterminant) {
  // Scaling y by 0 squashes space onto a plane, which cannot be undone. Inverse reports this by
  // returning the zero matrix, so callers can recognise it without meeting infinities or NaN.
  const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(flat.Determinant(), 0.0f);
  EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);
  // Empty braces give a zero position and the identity rotation, leaving only the mirrored y axis,
  // whose sign makes the determinant -1.
  EXPECT_NEAR(Matrix4x4::TRS({}, {}, {1, -1, 1}).Determinant(), -1.0f, 1e-6f);
}

TEST(MatrixProjection, PerspectiveMapsFrustumToClipCube) {
  const float fov = 60, aspect = 2, n = 0.5f, f = 100;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  // Half the frustum's height at depth 1. Multiplied by a depth it gives the top edge there:
  // tan(30 degrees) is about 0.577, so at the far plane 100 the edge is at y = 57.7 and, with
  // aspect 2, at x = 115.5.
  const float halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  struct Case {
    Vector3 view;
    Vector3 ndc;
  };
  const Case cases[] = {
      {{0, 0, n}, {0, 0, -1}},
      {{0, 0, f}, {0, 0, 1}},
      {{0, halfH * n, n}, {0, 1, -1}},
      {{-aspect * halfH * n, -halfH * n, n}, {-1, -1, -1}},
      {{aspect * halfH * f, halfH * f, f}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::testing::Precise(c.view));
    EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-4f));
  }
  // Clip w is the view depth: the camera looks down +z.
  EXPECT_NEAR((p * Vector4{0, 0, 7, 1}).w, 7.0f, 1e-6f);
  // Depth increases monotonically between the planes.
  float last = -2;
  // Growing z by a factor samples densely near the near plane, where perspective depth changes
  // fastest. The first sample maps to about -1, so last has to start below that.
  for (float z = n; z <= f; z *= 1.7f) {
    const float ndcZ = p.MultiplyPoint({0, 0, z}).z;
    EXPECT_GT(ndcZ, last);
    last = ndcZ;
  }
}

TEST(MatrixProjection, OrthoMapsBoxToClipCube) {
  // The arguments are left, right, bottom, top, near and far. Orthographic depth is linear, so z =
  // 6, halfway from 1 to 11, lands on 0.
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), Vector3{-1, -1, -1}, 1e-6f));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), Vector3{1, 1, 1}, 1e-6f));
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), Vector3{0, 0, 0}, 1e-6f));
}

TEST(MatrixLookAt, IsCameraToWorldFacingTarget) {
  const Vector3 eye{3, 4, -5};
  const Vector3 target{-2, 1, 7};
  const Matrix4x4 cam = Matrix4x4::LookAt(eye, target);
  const float dist = Vector3::Distance(eye, target);
  EXPECT_TRUE(Near(cam.GetPosition(), eye, 0.0f));
  EXPECT_TRUE(Near(cam.MultiplyPoint3x4(Vector3::Forward() * dist), target, 1e-4f));
  // Camera up stays in the vertical plane through the view direction, tilted upward.
  const Vector3 camUp = cam.MultiplyVector(Vector3::Up());
  // The cross product of world up and the view direction is horizontal and sideways. A camera up
  // with no part along it has no roll.
  EXPECT_NEAR(Vector3::Dot(camUp, Vector3::Cross(Vector3::Up(), target - eye).Normalized()), 0.0f, 1e-5f);
  EXPECT_GT(camUp.y, 0.0f);

  // LookAt places the camera in the world, so its inverse is the view matrix. In view space the
  // target must sit on the +z axis at its true distance, about 13.3, which lies between the planes
  // 0.1 and 100 used below.
  const Matrix4x4 view = cam.Inverse();
  EXPECT_TRUE(Near(view.MultiplyPoint(target), Vector3{0, 0, dist}, 1e-4f));
  const Vector3 ndc = (Matrix4x4::Perspective(60, 1, 0.1f, 100) * view).MultiplyPoint(target);
  EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

}  // namespace
}  // namespace eng
