#pragma once
// Projectile motion under a constant acceleration.
#include <vector>

#include "engine/math/vector.h"

namespace Kestrin::Utils {

class BalisticHelper {
 public:
  BalisticHelper() = delete;

  /// from + velocity * time + gravity * time^2 / 2.
  static eng::Vector3 CalculatePosition(eng::Vector3 from, eng::Vector3 velocity, float time, eng::Vector3 gravity);
  /// The launch velocity that reaches `to` after `time`. Throws std::invalid_argument when time is 0 (or
  /// not finite): no finite velocity gets there.
  static eng::Vector3 CalculateVelocity(eng::Vector3 from, eng::Vector3 to, float time, eng::Vector3 gravity);
  /// Replaces the contents of points with the flight sampled every `timestep` from 0 while below `time`,
  /// then the position at exactly `time` (only that one when time <= 0). Throws std::invalid_argument,
  /// leaving points untouched, when time > 0 and time is infinite or timestep is not positive or too small to advance.
  static void CalculatePathByVelocity(std::vector<eng::Vector3>& points, eng::Vector3 from, eng::Vector3 velocity,
                                      float time, float timestep, eng::Vector3 gravity);
};

}  // namespace Kestrin::Utils
