#include "engine/camera_rig/damping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/approx.h"

namespace {

using eng::Damp;
using eng::DampFraction;
using eng::Quaternion;
using eng::SmoothFactor;
using eng::SmoothForwardTowards;
using eng::SmoothTowards;
using eng::Vector3;
using eng::testing::Near;
using eng::testing::SameRotation;

TEST(Smoothing, TheFactorIsRateTimesStepClampedAndNaNHolds) {
  const struct {
    float rate, dt, factor;
  } cases[] = {
      {5, 0.02f, 0.1f},  // a gap of 2 becomes 1.8
      {2, 0.02f, 0.04f},
      {50, 0.02f, 1},    // exactly one: snaps
      {200, 0.02f, 1},   // more than one: still snaps, never overshoots
      {0, 0.02f, 0},
      {-3, 0.02f, 0},    // a negative rate does not push away
      {5, 0, 0},
      {5, -0.02f, 0},
      {std::nanf(""), 0.02f, 0},
      {5, std::nanf(""), 0},
      {INFINITY, 0.02f, 1},
  };
  for (const auto& k : cases) EXPECT_TRUE(Near(SmoothFactor(k.rate, k.dt), k.factor, 1e-7f)) << k.rate << " x " << k.dt;
}

TEST(Smoothing, ValuesVectorsAndRotationsCloseTheirShareOfTheGap) {
  // The lens step: from 60 toward 65 at a rate of 2 over 0.02 s.
  EXPECT_TRUE(Near(SmoothTowards(60.0f, 65.0f, 2, 0.02f), 60.2f));
  EXPECT_TRUE(Near(SmoothTowards(Vector3{0, 0, 0}, Vector3{2, -2, 4}, 5, 0.02f), Vector3{0.2f, -0.2f, 0.4f}));
  // Per axis: x and y have no rate and stay, z closes on the player alone; then every axis at its own share.
  EXPECT_TRUE(Near(SmoothTowards(Vector3{1, 2, 0}, Vector3{5, 6, 4}, Vector3{0, 0, 10}, 0.02f), Vector3{1, 2, 0.8f}));
  EXPECT_TRUE(
      Near(SmoothTowards(Vector3{2, 0, 0}, Vector3{0, 10, 10}, Vector3{5, 60, 2.5f}, 0.02f), Vector3{1.8f, 10, 0.5f}));
  // Rotations: a quarter of the way through a small turn is close to a quarter of its angle (a blend of the
  // components, not an even turn: 9.92 degrees), and a factor of one lands on the target.
  const Quaternion yaw40 = Quaternion::Euler(0, 40, 0);
  EXPECT_TRUE(SameRotation(SmoothTowards(Quaternion::Identity(), yaw40, 12.5f, 0.02f), Quaternion::Euler(0, 10, 0),
                           0.1f));
  EXPECT_TRUE(SameRotation(SmoothTowards(Quaternion::Identity(), yaw40, 50, 0.02f), yaw40));
}

TEST(Smoothing, TheForwardBlendLooksAlongTheBlendedDirection) {
  const Quaternion facingZ = Quaternion::Identity();
  // Halfway from +z toward +x is the diagonal: 45 degrees, a component-wise blend rather than an even turn.
  EXPECT_TRUE(SameRotation(SmoothForwardTowards(facingZ, {1, 0, 0}, 25, 0.02f), Quaternion::Euler(0, 45, 0)));
  // A quarter of the way: forward (0.25, 0, 0.75), atan(1/3) rather than a quarter of 90 degrees.
  EXPECT_TRUE(SameRotation(SmoothForwardTowards(facingZ, {1, 0, 0}, 12.5f, 0.02f),
                           Quaternion::Euler(0, 18.434949f, 0), 1e-4f));
  // The blend looks along the direction with world up: a tilted rotation comes back level.
  const Quaternion rolled = Quaternion::Euler(0, 0, 30);
  EXPECT_TRUE(SameRotation(SmoothForwardTowards(rolled, {0, 0, 1}, 1, 0.02f), facingZ));

  // Opposite directions meet at zero halfway: the rotation is kept, not turned into the identity.
  const Quaternion facingX = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(SmoothForwardTowards(facingX, {-1, 0, 0}, 25, 0.02f), facingX));
  // A zero target reached in one step keeps it too; a zero factor changes nothing.
  EXPECT_TRUE(SameRotation(SmoothForwardTowards(facingX, {0, 0, 0}, 50, 0.02f), facingX));
  EXPECT_TRUE(SameRotation(SmoothForwardTowards(facingX, {0, 0, 1}, 0, 0.02f), facingX));
}

TEST(Damping, AnySplitOfTheSameTimeEndsAtTheSamePlace) {
  const struct {
    float dampTime, dt;
  } cases[] = {{0.4f, 1.0f / 64}, {0.4f, 0.1f}, {2.0f, 1.0f / 30}, {0.05f, 0.02f}};
  for (const auto& k : cases) {
    for (int parts : {2, 3, 8}) {
      float stepped = 10;
      for (int i = 0; i < parts; ++i) stepped = Damp(stepped, 0.0f, k.dampTime, k.dt / static_cast<float>(parts));
      EXPECT_TRUE(Near(stepped, Damp(10.0f, 0.0f, k.dampTime, k.dt), 1e-5f))
          << "damp time " << k.dampTime << ", dt " << k.dt << " in " << parts << " parts";
    }
  }
}

TEST(Damping, TheDampingTimeClosesNinetyNinePercentAndTheEdgesHold) {
  EXPECT_TRUE(Near(DampFraction(0.5f, 0.5f), 0.99f, 1e-6f));
  EXPECT_TRUE(Near(DampFraction(0.5f, 0.25f), 0.9f, 1e-6f)) << "half the time: 1 - 0.01^0.5";
  EXPECT_EQ(DampFraction(0, 0.1f), 1) << "no damping time snaps";
  EXPECT_EQ(DampFraction(-1, 0.1f), 1);
  EXPECT_EQ(DampFraction(std::nanf(""), 0.1f), 1);
  EXPECT_EQ(DampFraction(0.5f, 0), 0) << "no time passed moves nothing";
  EXPECT_EQ(DampFraction(0.5f, -0.1f), 0);
  EXPECT_EQ(DampFraction(0, 0), 0);
}

TEST(Damping, VectorsByAxisAndRotationsAlongTheArc) {
  const Vector3 from{0, 10, -10};
  const Vector3 to{10, 10, 10};
  EXPECT_TRUE(Near(Damp(from, to, 0.5f, 0.25f), Vector3{9, 10, 8}));
  // Each axis by its own damping time: x has none and snaps, y has no gap, z closes 90 % as above.
  EXPECT_TRUE(Near(Damp(from, to, Vector3{0, 1, 0.5f}, 0.25f), Vector3{10, 10, 8}));
  const Quaternion turned = Damp(Quaternion::Identity(), Quaternion::Euler(0, 100, 0), 0.5f, 0.25f);
  EXPECT_TRUE(eng::testing::SameRotation(turned, Quaternion::Euler(0, 90, 0), 1e-3f));
}

}  // namespace
