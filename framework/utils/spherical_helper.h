#pragma once
// Great-circle paths and distances on a sphere centred at the origin.
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace Kestrin::Utils {

class SphericalHelper {
 public:
  SphericalHelper() = delete;

  /// CalculatePath with the radius taken as the larger of the two points' lengths.
  static std::vector<eng::Vector3> CalculatePath(eng::Vector3 point1, eng::Vector3 point2, float resolution);
  /// Points along the great circle from point1 to point2, about `resolution` apart along the arc:
  /// n + 1 points with n = ceil(arc / resolution), the first point1, the last point2. A zero arc
  /// (identical points, zero radius) gives just [point1, point2]; a resolution that is not positive,
  /// or non-finite input, gives the empty list. Throws std::invalid_argument when the resolution is so
  /// fine that the point count leaves the int range.
  static std::vector<eng::Vector3> CalculatePath(eng::Vector3 point1, eng::Vector3 point2, float radius,
                                                 float resolution);
  /// Arc length acos(dot / radius^2) * radius; the cosine is clamped to [-1, 1] so rounding never gives
  /// NaN, and a zero radius gives 0.
  static float CalculateDistanceBetweenPointsOnSphere(eng::Vector3 point1, eng::Vector3 point2, float radius);
  /// The same with the radius taken as the larger of the two lengths.
  static float CalculateDistanceBetweenPointsOnSphere(eng::Vector3 point1, eng::Vector3 point2);
  /// The same between the transforms' world positions. Null transforms throw std::invalid_argument.
  static float CalculateDistanceBetweenPointsOnSphere(const eng::Transform* point1, const eng::Transform* point2,
                                                      float radius);
  static float CalculateDistanceBetweenPointsOnSphere(const eng::Transform* point1, const eng::Transform* point2);
};

}  // namespace Kestrin::Utils
