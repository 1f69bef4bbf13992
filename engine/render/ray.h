#pragma once
// A half-line from an origin along a unit direction, as cameras cast them through screen points.
#include "engine/math/vector.h"

namespace eng {

struct Ray {
  Vector3 origin{};
  /// Unit length.
  Vector3 direction{0, 0, 1};

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
