#include "engine/camera_rig/damping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/approx.h"

namespace {

using eng::Damp;
using eng::DampFraction;
using eng::Quaternion;
using eng::Vector3;
using eng::testing::Near;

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
