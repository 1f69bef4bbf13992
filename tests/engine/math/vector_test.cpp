/*
 * Checks the vector types from plain arithmetic up to angles, projection, interpolation, printing
 * and hashing. A few compile-time assertions come first, so breaking constant evaluation stops the
 * build before a test can run. The rest compares with hand-computed values: exactly where the
 * result must be a given input or a simple number, and within a tolerance where roots or
 * trigonometry are involved. Zero-length and opposite vectors recur because they have no direction
 * to divide out or turn through, and the expected result for each is fixed here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <unordered_set>

#include "engine/testing/approx.h"

namespace eng {
namespace {

using eng::testing::Near;

// Aggregates usable in constant expressions, as other code relies on.
static_assert(Vector3{1, 2, 3} + Vector3::One() == Vector3{2, 3, 4});
// Besides the axis convention, this requires Cross and the named axes to stay constexpr.
static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());
static_assert(Vector2{3, 4}.SqrMagnitude() == 25.0f);
static_assert(Vector3Int{1, 2, 3} * 2 == Vector3Int{2, 4, 6});

TEST(VectorBasics, OperatorsAndIndexing) {
  Vector3 v{1, 2, 3};
  EXPECT_EQ(-v, (Vector3{-1, -2, -3}));
  EXPECT_EQ(2.0f * v, v * 2.0f);
  EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 1, 1.5f}));
  EXPECT_EQ(Vector3::Scale(v, {2, 0, -1}), (Vector3{2, 0, -3}));
  v[2] = 9;
  EXPECT_EQ(v.z, 9.0f);
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_NE(v, (Vector3{1, 2, 3}));
  EXPECT_EQ(ToVector3(Vector2{1, 2}), (Vector3{1, 2, 0}));
  EXPECT_EQ(ToVector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
  EXPECT_EQ(Vector3{}, Vector3::Zero());
  EXPECT_EQ(Vector4{}, Vector4::Zero());
  // Halves round to the even neighbour, so 1.5 and 2.5 both give 2, while -0.6 goes to -1.
  EXPECT_EQ(Vector3Int::RoundToInt({1.5f, 2.5f, -0.6f}), (Vector3Int{2, 2, -1}));
}

TEST(VectorBasics, CrossFollowsLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
  // Swapping the operands flips the sign, so up cross right is back.
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
}

TEST(VectorNormalize, UnitOrZero) {
  EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), Vector3{0.6f, 0, 0.8f}, 1e-6f));
  EXPECT_NEAR((Vector3{1e6f, -2e6f, 3e6f}.Normalized().Magnitude()), 1.0f, 1e-6f);
  // Together with the 1e-6 cases below, this brackets the cutoff: a length of 2e-5 is still
  // normalised, while 1e-6 is treated as having no direction and gives zero.
  EXPECT_NEAR((Vector3{2e-5f, 0, 0}.Normalized().Magnitude()), 1.0f, 1e-6f);
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).Normalized(), Vector3::Zero());
  EXPECT_EQ((Vector2{0, 1e-6f}).Normalized(), Vector2::Zero());
  Vector2 v{0, -5};
  v.Normalize();
  EXPECT_EQ(v, Vector2::Down());
}

TEST(VectorAngle, UnsignedAndSigned) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // A zero vector has no direction and yields an angle of 0. In the last row the y value is 0.01
  // degrees in radians, an angle that acos of a float dot product would round away.
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Right(), 90},
      {Vector3::Forward(), Vector3::Forward() * 5.0f, 0},
      {Vector3::Forward(), Vector3::Back(), 180},
      {{1, 0, 0}, {1, 1, 0}, 45},
      {Vector3::Zero(), Vector3::Up(), 0},
      {{1, 0, 0}, {1, 1.7453292e-4f, 0}, 0.01f},  // tiny angles keep their precision
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::testing::Precise(c.from) + " " + eng::testing::Precise(c.to));
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f);
    // Both sides drop z, so the 2D and 3D versions must agree on the same flat vectors. Forward
    // becomes zero here, which also tests the zero rule in 2D.
    EXPECT_NEAR(Vector2::Angle(ToVector2(c.from), ToVector2(c.to)),
                Vector3::Angle(ToVector3(ToVector2(c.from)), ToVector3(ToVector2(c.to))), 1e-4f);
  }
  // The axis decides the sign: seen about up, forward to right is a positive turn, the same sense
  // as positive yaw.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2{1, -1}), -45.0f, 1e-4f);
}

TEST(VectorAngle, SignedAngleAgreesWithAngleAxis) {
  const Vector3 axis = Vector3{0.2f, 1, -0.3f}.Normalized();
  for (Vector3 to : {Vector3{1, 0, 1}, Vector3{-3, 0.5f, 0.1f}, Vector3{0, 0, -1}, Vector3{0.4f, 2, -0.7f}}) {
    // Both vectors are flattened onto the plane across the axis and given unit length. A turn
    // about the axis changes neither length nor the part along the axis, so without this no angle
    // could carry one exactly onto the other.
    const Vector3 from = Vector3::ProjectOnPlane(Vector3::Forward(), axis).Normalized();
    const Vector3 flatTo = Vector3::ProjectOnPlane(to, axis).Normalized();
    const float angle = Vector3::SignedAngle(from, flatTo, axis);
    EXPECT_TRUE(Near(Quaternion::AngleAxis(angle, axis) * from, flatTo, 1e-5f)) << eng::testing::Precise(to);
  }
}

TEST(VectorMotion, MoveTowardsClampAndLerp) {
  const Vector3 a{0, 0, 0}, b{3, 4, 0};
  // The target is 5 away, so a step of 1 covers a fifth of (3, 4, 0).
  EXPECT_TRUE(Near(Vector3::MoveTowards(a, b, 1), Vector3{0.6f, 0.8f, 0}, 1e-6f));
  // A step equal to or beyond the distance returns the target exactly. Starting on the target
  // leaves a distance of 0, which must not be divided by.
  EXPECT_EQ(Vector3::MoveTowards(a, b, 5), b);
  EXPECT_EQ(Vector3::MoveTowards(a, b, 50), b);
  EXPECT_EQ(Vector3::MoveTowards(b, b, 1), b);
  // The length 5 is cut to 2.5, which halves each component; a vector already within the limit
  // comes back unchanged.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(b, 2.5f), Vector3{1.5f, 2, 0}, 1e-6f));
  EXPECT_EQ(Vector3::ClampMagnitude(b, 10), b);
  EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), (Vector3{6, 8, 0}));
  EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, -1, 0}), (Vector3{1, -1, -2}));
  EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, -1, 0}), (Vector3{3, 5, 0}));
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), (Vector2{0, 4}));
}

TEST(VectorProjection, ProjectPlaneAndReflect) {
  const Vector3 v{2, 3, 4};
  // The direction projected onto has length 10, and the plane normal below 0.1, because neither
  // length may affect the result.
  EXPECT_TRUE(Near(Vector3::Project(v, Vector3::Up() * 10.0f), Vector3{0, 3, 0}, 1e-6f));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::Up() * 0.1f), Vector3{2, 0, 4}, 1e-5f));
  // Without a direction there is nothing to project onto, so Project gives zero and
  // ProjectOnPlane, having nothing to remove, gives v back.
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
  // A car hitting a wall facing -x bounces back along x, keeping its z.
  EXPECT_TRUE(Near(Vector3::Reflect({1, 0, 2}, Vector3::Left()), Vector3{-1, 0, 2}, 1e-6f));
  EXPECT_TRUE(Near(ToVector3(Vector2::Reflect({1, -1}, Vector2::Up())), Vector3{1, 1, 0}, 1e-6f));
}

TEST(VectorSlerp, TurnsDirectionAndBlendsLength) {
  // Direction and length are blended separately: halfway turns 45 degrees, and the length goes
  // from 1 to 2 by way of 1.5.
  const Vector3 mid = Vector3::Slerp(Vector3::Forward(), Vector3::Right() * 2.0f, 0.5f);
  EXPECT_NEAR(mid.Magnitude(), 1.5f, 1e-5f);
  EXPECT_TRUE(Near(mid.Normalized(), Vector3{1, 0, 1}.Normalized(), 1e-5f));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0), Vector3::Forward(), 1e-6f));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 1), Vector3::Right(), 1e-6f));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 7), Vector3::Right(), 1e-6f));
  // Twice the quarter turn from forward to right ends at back.
  EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::Forward(), Vector3::Right(), 2), Vector3::Back(), 1e-5f));
  // Opposite directions: some perpendicular half-way point, still unit length.
  const Vector3 flip = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
  EXPECT_NEAR(flip.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(flip, Vector3::Forward()), 0.0f, 1e-5f);
  // The zero end has no direction, so the result points along the other vector with half its
  // length.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Zero(), Vector3::Up(), 0.5f), Vector3{0, 0.5f, 0}, 1e-6f));
}

TEST(VectorText, TwoDecimalsWithoutNegativeZero) {
  std::ostringstream os;
  // -0.001 rounds to zero at two decimals and must print without a minus sign, while 0.006 rounds
  // up to 0.01.
  os << Vector3{1, 2.5f, -3} << ' ' << Vector2{-0.001f, 0.006f} << ' ' << Vector4{1, 2, 3, 4} << ' '
     << Vector3Int{-1, 0, 7} << ' ' << Vector2Int{4, -5};
  EXPECT_EQ(os.str(), "(1.00, 2.50, -3.00) (0.00, 0.01) (1.00, 2.00, 3.00, 4.00) (-1, 0, 7) (4, -5)");
}

TEST(VectorInt, HashableGridCells) {
  std::unordered_set<Vector2Int> cells;
  // The grid is 40 by 40 cells with negative coordinates included, so 1600 entries means no two
  // cells were taken as equal.
  for (int x = -20; x < 20; ++x) {
    for (int y = -20; y < 20; ++y) cells.insert({x, y});
  }
  EXPECT_EQ(cells.size(), 1600u);
  EXPECT_TRUE(cells.count({-3, 7}));
  EXPECT_FALSE(cells.count({20, 0}));
  // The repeated cell is stored once, but (3, 2, 1) stays separate from (1, 2, 3), since the order
  // of components matters.
  std::unordered_set<Vector3Int> cubes{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}};
  EXPECT_EQ(cubes.size(), 2u);
  EXPECT_NEAR(Vector3Int::Distance({0, 0, 0}, {3, 4, 0}), 5.0f, 1e-6f);
}

}  // namespace
}  // namespace eng
