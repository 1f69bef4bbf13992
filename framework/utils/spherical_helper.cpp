/*
 * Measures arcs on a sphere from the angle between two position vectors, and samples such arcs
 * into lists of points. The distance overloads funnel into one formula: transforms are first
 * turned into positions, and a missing radius becomes the larger of the two lengths. CalculatePath
 * takes its step count from that same distance and fills the inside of the arc by Slerp.
 */
#include "framework/utils/spherical_helper.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kestrin::Utils {

namespace {

// Taking the larger length keeps the cosine in range: the dot product is at most la * lb in size,
// which never exceeds the larger length squared, rounding aside.
float LargerLength(eng::Vector3 a, eng::Vector3 b) {
  const float la = a.Magnitude();
  const float lb = b.Magnitude();
  return la > lb ? la : lb;
}

eng::Vector3 PositionOf(const eng::Transform* t) {
  if (!t) throw std::invalid_argument("SphericalHelper: transform is null");
  return t->GetPosition();
}

}  // namespace

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(eng::Vector3 point1, eng::Vector3 point2, float radius) {
  if (radius == 0.0f) return 0.0f;
  // Dividing by radius squared gives the true cosine only when both points lie at that radius. For
  // (2,0,0) and (0,2,0) with radius 2, the dot is 0, the angle about 1.571 and the arc about 3.14.
  return eng::Mathf::Acos(eng::Vector3::Dot(point1, point2) / (radius * radius)) * radius;
}

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(eng::Vector3 point1, eng::Vector3 point2) {
  return CalculateDistanceBetweenPointsOnSphere(point1, point2, LargerLength(point1, point2));
}

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(const eng::Transform* point1, const eng::Transform* point2,
                                                              float radius) {
  return CalculateDistanceBetweenPointsOnSphere(PositionOf(point1), PositionOf(point2), radius);
}

float SphericalHelper::CalculateDistanceBetweenPointsOnSphere(const eng::Transform* point1,
                                                              const eng::Transform* point2) {
  return CalculateDistanceBetweenPointsOnSphere(PositionOf(point1), PositionOf(point2));
}

std::vector<eng::Vector3> SphericalHelper::CalculatePath(eng::Vector3 point1, eng::Vector3 point2, float resolution) {
  return CalculatePath(point1, point2, LargerLength(point1, point2), resolution);
}

std::vector<eng::Vector3> SphericalHelper::CalculatePath(eng::Vector3 point1, eng::Vector3 point2, float radius,
                                                         float resolution) {
  std::vector<eng::Vector3> path;
  // Written as a negated comparison so that a NaN resolution is turned away too; `resolution <= 0`
  // would let it through.
  if (!(resolution > 0.0f)) return path;
  const float arc = CalculateDistanceBetweenPointsOnSphere(point1, point2, radius);
  // The quotient is taken in double because a tiny resolution could push a float to infinity,
  // which would end in the empty list instead of the exception below. An arc of 3.14 at resolution
  // 1 gives 4 steps.
  const double steps = std::ceil(static_cast<double>(arc) / static_cast<double>(resolution));
  // A negative radius makes the arc negative: -3.14 at resolution 1 gives -3 steps, which the
  // second test catches.
  if (!std::isfinite(steps) || steps + 1.0 <= 0.0) return path;
  // Must come before the cast, since converting a double outside the int range is undefined.
  if (steps >= static_cast<double>(std::numeric_limits<int>::max()))
    throw std::invalid_argument("SphericalHelper::CalculatePath: resolution is too fine for the arc");
  const int n = static_cast<int>(steps);
  if (n == 0) return {point1, point2};  // zero arc: the fraction of the arc is undefined

  path.reserve(static_cast<std::size_t>(n) + 1);
  path.push_back(point1);
  // Only the inner points are interpolated, so both ends stay exactly as given. With n = 4 the
  // fractions are 0.25, 0.5 and 0.75.
  for (int i = 1; i < n; ++i)
    path.push_back(eng::Vector3::Slerp(point1, point2, static_cast<float>(i) / static_cast<float>(n)));
  path.push_back(point2);
  return path;
}

}  // namespace Kestrin::Utils
