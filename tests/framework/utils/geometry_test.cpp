/*
 * Checks plane segment intersection, arcs over a sphere, ballistic flight and the tablet test
 * against values worked out by hand. Most tests call static helpers directly and share no state,
 * often looping over a table of inputs and expected results. The exceptions are the transform
 * test, which creates its host before any game object, and the last test, which changes the screen
 * size held by the engine and resets it. Bad input is checked as closely as good input, because
 * some helpers answer it with a defined value and others throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/balistic_helper.h"
#include "framework/utils/kestrin_device_managment.h"
#include "framework/utils/math_2d.h"
#include "framework/utils/spherical_helper.h"

namespace {

using Kestrin::Utils::BalisticHelper;
using Kestrin::Utils::KestrinDeviceManagment;
using Kestrin::Utils::Math2D;
using Kestrin::Utils::SphericalHelper;
using eng::Vector2;
using eng::Vector3;

// The expected point is compared even when meets is false, so failing rows list {0, 0}, the value
// the helper writes on failure.
struct SegmentCase {
  const char* what;
  Vector2 p1, p2, p3, p4;
  bool meets;
  Vector2 at;
};

// End points belong to a segment, so touching counts as meeting, while parallel, collinear and
// zero-length segments do not. In the two "beyond" rows the infinite lines do cross, at (1.5,
// 1.5), but that point lies outside one of the segments.
TEST(GeometryMath2D, SegmentIntersections) {
  const SegmentCase cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {0, 0}},
      {"collinear overlap counts as parallel", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},
      {"touching at an end point", {0, 0}, {1, 0}, {1, 0}, {1, 5}, true, {1, 0}},
      {"T junction", {0, 0}, {2, 0}, {1, -1}, {1, 0}, true, {1, 0}},
      {"lines cross beyond the first segment", {0, 0}, {1, 1}, {3, 0}, {0, 3}, false, {0, 0}},
      {"lines cross beyond the second segment", {0, 0}, {4, 4}, {3, 0}, {2.5f, 0.5f}, false, {0, 0}},
      {"degenerate segment", {1, 1}, {1, 1}, {0, 0}, {2, 2}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    Vector2 at{7, 7};  // always overwritten, also on failure
    EXPECT_EQ(Math2D::LineSegmentsIntersection(c.p1, c.p2, c.p3, c.p4, at), c.meets) << c.what;
    EXPECT_TRUE(eng::Approx(at, c.at)) << c.what;
  }
}

TEST(GeometrySphericalHelper, QuarterCirclePath) {
  // The arc is pi/2 = 1.571 long and the step 0.5, so 3.14 steps round up to 4 equal ones. That
  // gives 5 points, 90 / 4 = 22.5 degrees apart.
  const std::vector<Vector3> path = SphericalHelper::CalculatePath({1, 0, 0}, {0, 1, 0}, 1.0f, 0.5f);
  ASSERT_EQ(path.size(), 5u);  // arc ~1.571: n = 4
  EXPECT_EQ(path.front(), (Vector3{1, 0, 0}));
  EXPECT_EQ(path.back(), (Vector3{0, 1, 0}));
  const float h = std::sqrt(0.5f);
  // Index 2 of 0..4 is the middle of the arc, at 45 degrees, where both coordinates are sqrt(0.5).
  EXPECT_TRUE(eng::Approx(path[2], {h, h, 0}));
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_NEAR(path[i].Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(eng::Vector3::Angle(path[i - 1], path[i]), 22.5f, 1e-3f);
  }
}

TEST(GeometrySphericalHelper, RadiusDefaultsToTheLongerPoint) {
  // Without a radius the third argument is the step. Both points lie 2 from the centre, so the
  // whole path must stay at that distance.
  const std::vector<Vector3> path = SphericalHelper::CalculatePath({2, 0, 0}, {0, 0, 2}, 1.0f);
  ASSERT_EQ(path.size(), 5u);  // arc pi on radius 2: n = ceil(3.14)
  for (const auto& p : path) EXPECT_NEAR(p.Magnitude(), 2.0f, 1e-5f);
}

// A zero arc or zero radius still yields a start and an end, whereas a zero, negative or NaN step,
// or a NaN coordinate, yields an empty path. The last call would need about 3.1e12 steps for an
// arc of pi, and it throws.
TEST(GeometrySphericalHelper, DegenerateInputGivesADefinedPath) {
  const Vector3 p{0, 3, 4};
  EXPECT_EQ(SphericalHelper::CalculatePath(p, p, 0.5f), (std::vector<Vector3>{p, p}));  // zero arc
  EXPECT_EQ(SphericalHelper::CalculatePath({}, {}, 0.5f), (std::vector<Vector3>{{}, {}}));  // zero radius
  EXPECT_TRUE(SphericalHelper::CalculatePath({1, 0, 0}, {0, 1, 0}, 1.0f, 0.0f).empty());
  EXPECT_TRUE(SphericalHelper::CalculatePath({1, 0, 0}, {0, 1, 0}, 1.0f, -0.5f).empty());
  EXPECT_TRUE(SphericalHelper::CalculatePath({1, 0, 0}, {0, 1, 0}, 1.0f, std::nanf("")).empty());
  EXPECT_TRUE(SphericalHelper::CalculatePath({std::nanf(""), 0, 0}, {0, 1, 0}, 0.5f).empty());
  EXPECT_THROW(SphericalHelper::CalculatePath({1, 0, 0}, {-1, 0, 0}, 1.0f, 1e-12f), std::invalid_argument);
}

TEST(GeometrySphericalHelper, DistanceOnTheSphere) {
  EXPECT_NEAR(SphericalHelper::CalculateDistanceBetweenPointsOnSphere({1, 0, 0}, {0, 1, 0}, 1.0f), 1.5707963f, 1e-5f);
  // Opposite points on radius 2, taken from the points themselves, are half a circle apart: pi *
  // 2.
  EXPECT_NEAR(SphericalHelper::CalculateDistanceBetweenPointsOnSphere({2, 0, 0}, {-2, 0, 0}), 2 * 3.1415927f, 1e-4f);
  // A cosine pushed past 1 (a radius a hair short) is clamped instead of giving NaN.
  EXPECT_EQ(SphericalHelper::CalculateDistanceBetweenPointsOnSphere({1, 0, 0}, {1, 0, 0}, 0.999f), 0.0f);
  // With a zero radius the cosine would be 0 / 0, so the result has to be a plain 0 and not NaN.
  EXPECT_EQ(SphericalHelper::CalculateDistanceBetweenPointsOnSphere(Vector3{}, Vector3{}), 0.0f);
}

TEST(GeometrySphericalHelper, DistanceBetweenTransforms) {
  Kestrin::FrameworkHost host;
  eng::Transform* a = eng::CreateGameObject("a")->GetTransform();
  eng::Transform* b = eng::CreateGameObject("b")->GetTransform();
  a->SetPosition({0, 0, 3});
  b->SetPosition({3, 0, 0});
  // A quarter turn on radius 3 is 3 * pi / 2. Leaving the radius out must give the same result as
  // passing 3 explicitly.
  EXPECT_NEAR(SphericalHelper::CalculateDistanceBetweenPointsOnSphere(a, b), 1.5f * 3.1415927f, 1e-4f);
  EXPECT_NEAR(SphericalHelper::CalculateDistanceBetweenPointsOnSphere(a, b, 3.0f), 1.5f * 3.1415927f, 1e-4f);
  EXPECT_THROW(SphericalHelper::CalculateDistanceBetweenPointsOnSphere(a, nullptr), std::invalid_argument);
}

TEST(GeometryBalisticHelper, VelocityReachesItsTarget) {
  const Vector3 from{0, 1, 0}, to{10, 1, 4}, gravity{0, -9.81f, 0};
  // Over 2 seconds the velocity works out as (5, 9.81, 2): 10 / 2 and 4 / 2 sideways, and upwards
  // just enough to cancel the fall of 0.5 * 9.81 * 4. Feeding it back into CalculatePosition must
  // land on the target.
  const Vector3 v = BalisticHelper::CalculateVelocity(from, to, 2.0f, gravity);
  EXPECT_TRUE(eng::Approx(BalisticHelper::CalculatePosition(from, v, 2.0f, gravity), to, 1e-4f));
  // Checks the position formula by itself: x = 1 * 2, y = 1 - 0.5 * 2 * 2 * 2 = -3.
  EXPECT_TRUE(eng::Approx(BalisticHelper::CalculatePosition(from, {1, 0, 0}, 2.0f, {0, -2, 0}), {2, -3, 0}));
  EXPECT_THROW(BalisticHelper::CalculateVelocity(from, to, 0.0f, gravity), std::invalid_argument);
}

TEST(GeometryBalisticHelper, PathSamplesEveryStepThenTheEnd) {
  const Vector3 from{}, velocity{1, 4, 0}, gravity{0, -8, 0};
  // Samples fall on each multiple of the step before the end, and then on the end itself, so the
  // last gap may be shorter: 0.9 with step 0.25 goes from 0.75 to 0.9.
  const struct {
    float time, step;
    std::vector<float> at;
  } cases[] = {
      {1.0f, 0.25f, {0, 0.25f, 0.5f, 0.75f, 1.0f}},
      {0.9f, 0.25f, {0, 0.25f, 0.5f, 0.75f, 0.9f}},
      {0.1f, 5.0f, {0, 0.1f}},
      {0.0f, 0.25f, {0}},
      {-1.0f, 0.0f, {-1.0f}},  // no flight: only the end, whatever the step
  };
  for (const auto& c : cases) {
    std::vector<Vector3> points{{9, 9, 9}};  // replaced, not appended to
    BalisticHelper::CalculatePathByVelocity(points, from, velocity, c.time, c.step, gravity);
    // Must stop the test on a mismatch, since the loop below indexes points by the expected count.
    ASSERT_EQ(points.size(), c.at.size()) << c.time;
    for (std::size_t i = 0; i < c.at.size(); ++i)
      EXPECT_TRUE(eng::Approx(points[i], BalisticHelper::CalculatePosition(from, velocity, c.at[i], gravity))) << i;
  }
}

// Near 1e8 neighbouring floats are 8 apart, so adding a step of 1 rounds back to the same time and
// the end would never come. Zero, negative and NaN steps, and an infinite flight, cannot finish
// either.
TEST(GeometryBalisticHelper, StepsThatCannotFinishAreRejected) {
  std::vector<Vector3> points{{1, 2, 3}};
  const float inf = std::numeric_limits<float>::infinity();
  for (float step : {0.0f, -0.1f, std::nanf("")}) {
    EXPECT_THROW(BalisticHelper::CalculatePathByVelocity(points, {}, {1, 0, 0}, 1.0f, step, {}), std::invalid_argument)
        << step;
  }
  EXPECT_THROW(BalisticHelper::CalculatePathByVelocity(points, {}, {}, inf, 0.25f, {}), std::invalid_argument);
  // Far from 0 a small step vanishes in rounding: rejected up front instead of filling memory.
  EXPECT_THROW(BalisticHelper::CalculatePathByVelocity(points, {}, {}, 1e8f, 1.0f, {}), std::invalid_argument);
  EXPECT_EQ(points, (std::vector<Vector3>{{1, 2, 3}}));  // untouched on failure
}

// A tablet has width / height above 0.7: 1536 / 2048 = 0.75 passes, 1080 / 1920 = 0.56 does not,
// and 700 / 1000 sits on the limit and fails. Sizes of zero or less are refused first, otherwise
// -5 / -5 = 1 would pass.
TEST(GeometryDeviceManagment, TabletIsAWideEnoughScreen) {
  const struct {
    int w, h;
    bool tablet;
  } cases[] = {{1080, 1920, false}, {1536, 2048, true}, {700, 1000, false}, {701, 1000, true},
               {1920, 1080, true},  {0, 1920, false},   {1080, 0, false},   {-5, -5, false}};
  for (const auto& c : cases) EXPECT_EQ(KestrinDeviceManagment::IsTablet(c.w, c.h), c.tablet) << c.w << "x" << c.h;
}

TEST(GeometryDeviceManagment, TabletTestReadsTheScreenTheGameDrawsOn) {
  // The overload without arguments takes its size from the engine's screen, here a ratio of 0.75.
  // After the reset it is 720 / 1280 = 0.56, so the answer must change with it.
  eng::Screen::SetSize(1536, 2048);
  EXPECT_TRUE(KestrinDeviceManagment::IsTablet());
  eng::Screen::Reset();  // the 720x1280 phone every test starts with
  EXPECT_FALSE(KestrinDeviceManagment::IsTablet());
}

}  // namespace
