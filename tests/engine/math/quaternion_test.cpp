/*
 * Pins down the rotation conventions of Quaternion and its behaviour on awkward input. Rotations
 * are built from Euler angles, axes or directions, then judged by where they carry known vectors
 * or by comparison with a second way of building the same turn. Since q and -q describe one
 * rotation, and several angle triples can too, most checks compare rotations and not raw
 * components; exact equality is kept for results that must be the identity or the target itself.
 * Angles are in degrees throughout. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/testing/approx.h"

namespace eng {
namespace {

using eng::testing::Near;
using eng::testing::SameAngles;
using eng::testing::SameRotation;

// One row of the axis table: angles as pitch, yaw, roll about x, y, z, a vector to turn, and where
// it must end up.
struct RotateCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// The engine-wide convention, pinned by where the basis vectors end up.
TEST(QuaternionConvention, EulerMovesAxesAsDocumented) {
  // Quarter and half turns send axes onto axes, so a wrong sign, handedness or order gives a
  // clearly different vector and not a small error.
  const RotateCase cases[] = {
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw turns +z toward +x
      {{0, 90, 0}, Vector3::Right(), Vector3::Back()},
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // pitch turns +z toward -y
      {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // roll turns +x toward +y
      {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
      {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
      // The order z, then x, then y shows when two angles are set at once.
      {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},  // pitch down first, yaw keeps it down
      {{0, 90, 90}, Vector3::Right(), Vector3::Up()},      // roll to up first, yaw keeps it up
      {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // roll to up, then pitch tips up to forward
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(eng::testing::Precise(c.euler));
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-6f));
  }
}

TEST(QuaternionConvention, EulerIsYawTimesPitchTimesRoll) {
  const Vector3 e{30, 45, 60};
  // The rightmost factor acts first, so this product rolls about z, then pitches about x, then
  // yaws about y. Reordering the factors gives a different rotation once two or more angles are
  // nonzero.
  const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) * Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
  EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected, 1e-4f));
  EXPECT_TRUE(SameRotation(Quaternion::Euler(e.x, e.y, e.z), expected, 1e-4f));
}

TEST(QuaternionConvention, CompositionAppliesRightOperandFirst) {
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  const Quaternion pitch = Quaternion::Euler(90, 0, 0);
  // Pitch forward down, then yaw: still down. The other order would give right.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down(), 1e-6f));
  // Yaw takes forward to right, which lies on the pitch axis, so the pitch that follows leaves it
  // there.
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right(), 1e-6f));

  // Angles with no special symmetry, so the composition rule is not met merely because some axis
  // stays in place.
  const Quaternion a = Quaternion::Euler(10, 20, 30);
  const Quaternion b = Quaternion::Euler(-40, 75, 5);
  const Vector3 v{0.3f, -1.2f, 2.5f};
  EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
}

TEST(QuaternionConvention, DefaultIsIdentity) {
  // A default quaternion has w = 1. It is not the all-zero value, which has its own test below.
  EXPECT_EQ(Quaternion{}, Quaternion::Identity());
  EXPECT_EQ(Quaternion::Identity(), (Quaternion{0, 0, 0, 1}));
  EXPECT_EQ((Quaternion{} * Vector3{1, 2, 3}), (Vector3{1, 2, 3}));
}

// Input angles and the triple that reading them back must yield, both in degrees.
struct EulerCase {
  Vector3 in;
  Vector3 expected;
};

TEST(QuaternionEuler, RoundTripsToCanonicalAngles) {
  // Results are expected in the range from 0 up to but excluding 360, so -30 comes back as 330.
  // Pitch 120 sends forward to (0, -0.87, -0.5); pitch 60 followed by yaw 180 reaches the same
  // direction, and roll 180 puts up right again. At pitch +90 or -90 yaw and roll turn about the
  // same line, so roll is reported as 0 and yaw carries the rest: 30 - 20 = 10 at +90, 30 + 20 =
  // 50 at -90.
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{350, 10, 0}, {350, 10, 0}},
      {{-90 + 1, 0, 0}, {271, 0, 0}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 200, -30}, {10, 200, 330}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 720 + 15, 0}, {0, 15, 0}},
      {{45, 179.5f, 359.5f}, {45, 179.5f, 359.5f}},
      {{89.5f, 10, 20}, {89.5f, 10, 20}},
      // Pitch past 90 is the same rotation as a smaller pitch with yaw and roll flipped.
      {{120, 0, 0}, {60, 180, 180}},
      // Gimbal lock: roll folds into yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 0, 0}, {270, 0, 0}},
      {{-90, 30, 0}, {270, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},   // pitch +90: only yaw - roll survives
      {{-90, 30, 20}, {270, 50, 0}},  // pitch -90: only yaw + roll survives
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(eng::testing::Precise(c.in));
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 out = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      // The upper bound is strict because adding 360 to a tiny negative angle can round to exactly
      // 360 in float.
      EXPECT_LT(out[i], 360.0f);
    }
    EXPECT_TRUE(SameAngles(out, c.expected, 2e-3f));
    // Besides matching the expected triple, the angles must rebuild the rotation they were read
    // from.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(out), q, 2e-3f));
  }
}

TEST(QuaternionEuler, NegativeAnglesComeBackInRange) {
  const Vector3 out = Quaternion::Euler(-90, 0, 0).EulerAngles();
  EXPECT_TRUE(Near(out, {270.0f, 0.0f, 0.0f}, 1e-3f));
}

// Every rotation, including those near and at gimbal lock, must survive the trip back.
TEST(QuaternionEuler, RoundTripSweepReproducesRotation) {
  // The values crowd around +90 and -90, at distances of 0.01 and 0.001 degrees, because
  // extraction has to switch to its gimbal lock handling somewhere near there. Angles beyond 90
  // check that pitch is folded back.
  const std::vector<float> pitches = {-180, -135, -90.01f, -90, -89.999f, -89.99f, -45, 0, 30,
                                      89.99f, 89.999f, 90, 90.001f, 90.01f, 135, 180};
  for (float x : pitches) {
    for (float y = -180; y <= 180; y += 45) {
      for (float z = -180; z <= 180; z += 60) {
        // The three loops give 16 * 9 * 7 = 1008 rotations, including the -180 and 180 ends that
        // describe the same turn.
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 out = q.EulerAngles();
        SCOPED_TRACE(eng::testing::Precise(Vector3{x, y, z}));
        // ASSERT ends the test at the first bad rotation, so one broken case does not print a
        // thousand failures.
        ASSERT_TRUE(out.x >= 0 && out.x < 360 && out.y >= 0 && out.y < 360 && out.z >= 0 && out.z < 360)
            << eng::testing::Precise(out);
        // Only the rotation is compared, since the angles read back may differ from x, y, z and
        // still be correct.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(out), q, 0.01f)) << eng::testing::Precise(out);
      }
    }
  }
}

TEST(QuaternionZero, NeverProducesNaN) {
  // An all-zero quaternion has no length to divide by, so plain normalisation would yield NaN.
  // Each operation below must treat it as the identity instead.
  const Quaternion zero{0, 0, 0, 0};
  const Vector3 v{1, -2, 3};
  EXPECT_EQ(zero * v, v);
  EXPECT_EQ(Matrix4x4::Rotate(zero), Matrix4x4::Identity());
  // With no rotation the point is only scaled and moved: (1, -2, 3) * 2 + (1, 2, 3) = (3, -2, 9).
  EXPECT_TRUE(Near(Matrix4x4::TRS({1, 2, 3}, zero, {2, 2, 2}).MultiplyPoint3x4(v), Vector3{3, -2, 9}));
  EXPECT_TRUE(Near(zero.EulerAngles(), Vector3::Zero(), 0.0f));
  EXPECT_EQ(zero.Normalized(), Quaternion::Identity());
  EXPECT_EQ(Quaternion::Inverse(zero), Quaternion::Identity());
  EXPECT_EQ(Quaternion::Angle(zero, Quaternion::Identity()), 0.0f);
  // The zero start counts as the identity, so halfway to yaw 90 is yaw 45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(zero, Quaternion::Euler(0, 90, 0), 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(zero, zero, 0.5f), Quaternion::Identity()));
  // Starting at -1 proves that ToAngleAxis writes the angle. For a zero turn no axis is the right
  // one, so the axis only has to be finite.
  float angle = -1;
  Vector3 axis;
  zero.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_TRUE(std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z));
  // The stored value stays as it was.
  EXPECT_EQ(zero, (Quaternion{0, 0, 0, 0}));
}

TEST(QuaternionRotate, NonUnitQuaternionDoesNotScale) {
  const Quaternion q = Quaternion::Euler(20, 40, 60);
  // Three times the unit length but the same rotation. The plain product q * v * conjugate(q)
  // would stretch v by 3 * 3 = 9, so the length has to be divided out, in the matrix conversion as
  // well.
  const Quaternion big{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(Near(big * v, q * v, 1e-5f));
  EXPECT_NEAR((big * v).Magnitude(), v.Magnitude(), 1e-5f);
  EXPECT_TRUE(Near(Matrix4x4::Rotate(big).MultiplyVector(v), q * v, 1e-5f));
}

TEST(QuaternionLookRotation, PointsForwardAlongDirection) {
  struct Case {
    Vector3 forward;
    Vector3 expectedUp;
  };
  // The length of forward must not matter, hence the factors 3 and 0.5. The expected up is world
  // up with its part along forward removed: for (1, 1, 1) that is (0, 1, 0) - (1, 1, 1) / 3, which
  // points along (-1, 2, -1).
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Up()},
      {Vector3::Back(), Vector3::Up()},
      {Vector3::Right(), Vector3::Up()},
      {Vector3::Left() * 3.0f, Vector3::Up()},
      {{1, 1, 1}, Vector3{-1, 2, -1}.Normalized()},
      // Straight up or down: up cannot be honoured, but the result must still be a clean turn.
      {Vector3::Up(), Vector3::Back()},
      {Vector3::Down() * 0.5f, Vector3::Forward()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::testing::Precise(c.forward));
    const Quaternion q = Quaternion::LookRotation(c.forward);
    EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized(), 1e-5f));
    EXPECT_TRUE(Near(q * Vector3::Up(), c.expectedUp, 1e-5f));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

TEST(QuaternionLookRotation, MatchesEulerForTypicalHeadings) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)));
  // Pitch 180 with roll 180 is the same turn as yaw 180, so this also checks that the simpler
  // triple is the one reported.
  EXPECT_TRUE(SameAngles(Quaternion::LookRotation(Vector3::Back()).EulerAngles(), {0, 180, 0}));
}

TEST(QuaternionLookRotation, HonoursCustomUpAndDegenerateInput) {
  // Car banked on its side: up is +x.
  const Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
  EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Right(), 1e-6f));
  // Up need not be perpendicular to forward.
  const Quaternion tilted = Quaternion::LookRotation(Vector3::Forward(), Vector3{0, 1, 1});
  // Only the part of up perpendicular to forward counts: (0, 1, 1) without its z part is (0, 1,
  // 0).
  EXPECT_TRUE(Near(tilted * Vector3::Up(), Vector3::Up(), 1e-6f));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionSlerp, EndpointsMidpointAndClamping) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Slerp limits t to the range 0 to 1, so 2 stops at b and -1 at a. SlerpUnclamped carries on at
  // the same rate, and t = 2 reaches yaw 180.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
}

TEST(QuaternionSlerp, TakesShorterArcAndConstantSpeed) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 130, 0);
  // Negating all four components keeps the rotation but makes the dot product with a negative.
  // Interpolation has to flip the sign first; otherwise the halfway point would lie on the long
  // arc, at yaw 250 and not 70.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 70, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 70, 0)));
  // Yaw 350 to 10 goes through 0, not through 180.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                           Quaternion::Identity()));
  for (float t : {0.1f, 0.25f, 0.7f}) {
    // The two rotations are 120 degrees apart and the angle covered must grow in proportion to t,
    // so t = 0.25 gives 30 degrees.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), 120.0f * t, 1e-3f) << t;
  }
  // A straight blend of two unit quaternions is shorter than 1, so Lerp has to normalise its
  // result.
  const Quaternion l = Quaternion::Lerp(a, b, 0.3f);
  EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);
}

TEST(QuaternionRotateTowards, StepsByAtMostMaxDegrees) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  // Once the allowed step covers the remaining angle, the target itself is returned, with no
  // rounding from interpolation. Callers can therefore test for arrival with ==.
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 90), to);
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 500), to);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 0), from));
  // Repeated steps arrive and then stay put.
  Quaternion q = Quaternion::Euler(10, 250, 40);
  // Two rotations are at most 180 degrees apart, about 36 steps of 5, so the later iterations
  // check that an arrived rotation stays exactly on the target.
  for (int i = 0; i < 100; ++i) q = Quaternion::RotateTowards(q, to, 5);
  EXPECT_EQ(q, to);
}

// Taking acos of a float dot product is not accurate enough for the smallest case: the cosine of
// half of 0.01 degrees rounds to 1 and the angle would come out as 0, outside the tolerance of
// 1e-4.
TEST(QuaternionAngle, DegreesBetweenRotations) {
  const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), yaw90), 90.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(yaw90, Quaternion{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}), 0.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 180, 0)), 180.0f, 1e-4f);
  // Tiny angles must not vanish into rounding.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up())), 0.01f, 1e-4f);
}

TEST(QuaternionAngleAxis, RoundTripsAndNormalisesAxis) {
  // The axis has length 2 on purpose; without normalising it the result would not be a 75 degree
  // turn.
  const Quaternion q = Quaternion::AngleAxis(75, Vector3{0, 2, 0});
  EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 75, 0)));
  float deg = 0;
  Vector3 axis;
  Quaternion::AngleAxis(120, Vector3{1, 1, 0}).ToAngleAxis(deg, axis);
  EXPECT_NEAR(deg, 120.0f, 1e-4f);
  EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.Normalized()));
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionFromToRotation, MapsFromOntoTo) {
  struct Case {
    Vector3 from, to;
  };
  // Lengths differ between from and to because only directions matter. For opposite vectors the
  // cross product is zero and gives no axis, so a perpendicular one has to be found another way.
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Right()},
      {{1, 2, 3}, {-2, 0.5f, 1}},
      {Vector3::Up(), Vector3::Up() * 4.0f},
      {Vector3::Forward(), Vector3::Back()},  // opposite: any 180 degree turn will do
      {Vector3::Right(), Vector3::Left()},
      {{0.3f, 0.4f, 0.5f}, {-0.3f, -0.4f, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::testing::Precise(c.from) + " -> " + eng::testing::Precise(c.to));
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
    // Equal angles prove this is the shortest turn. A rotation with extra twist about the target
    // direction would still map from onto to, but would be larger.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionInverse, UndoesRotation) {
  const Quaternion q = Quaternion::Euler(15, -70, 200);
  const Vector3 v{4, 5, -6};
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
  // With length 2, multiplying by the conjugate alone would give w = 4, so Inverse has to divide
  // by the squared length. The dot product with the identity reads that w and checks for 1, which
  // a comparison of rotations alone may not notice.
  const Quaternion big{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  EXPECT_TRUE(SameRotation(big * Quaternion::Inverse(big), Quaternion::Identity()));
  EXPECT_NEAR(Quaternion::Dot(big * Quaternion::Inverse(big), Quaternion::Identity()), 1.0f, 1e-5f);
}

TEST(QuaternionText, PrintsFiveDecimals) {
  std::ostringstream os;
  os << Quaternion::Identity();
  EXPECT_EQ(os.str(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

}  // namespace
}  // namespace eng
