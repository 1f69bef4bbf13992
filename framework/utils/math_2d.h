#pragma once
// 2D segment intersection, used to clip the off-screen target arrow against the screen border.
#include "engine/math/vector.h"

namespace Kestrin::Utils {

class Math2D {
 public:
  Math2D() = delete;

  /// Whether segment p1-p2 meets segment p3-p4 (touching at an end point counts). intersection is set
  /// to (0, 0) first and to the meeting point on success. Parallel or degenerate segments give false.
  static bool LineSegmentsIntersection(eng::Vector2 p1, eng::Vector2 p2, eng::Vector2 p3, eng::Vector2 p4,
                                       eng::Vector2& intersection);
};

}  // namespace Kestrin::Utils
