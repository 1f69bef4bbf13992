/*
 * Writes the segments as p1 + r * t and p3 + s * u and solves for t and u with cross products;
 * they meet when both lie from 0 to 1.
 */
#include "framework/utils/math_2d.h"

namespace Kestrin::Utils {

namespace {
float Cross(eng::Vector2 a, eng::Vector2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

bool Math2D::LineSegmentsIntersection(eng::Vector2 p1, eng::Vector2 p2, eng::Vector2 p3, eng::Vector2 p4,
                                      eng::Vector2& intersection) {
  intersection = eng::Vector2::Zero();
  const eng::Vector2 r = p2 - p1;
  const eng::Vector2 s = p4 - p3;
  const eng::Vector2 q = p3 - p1;
  const float d = Cross(r, s);
  if (d == 0.0f) return false;
  // For (0,0)-(4,0) and (1,-1)-(1,1), d is 8, u is 0.5 and t is 0.25, which gives the point (1,
  // 0).
  const float u = Cross(q, r) / d;
  if (u > 1.0f || u < 0.0f) return false;
  const float t = Cross(q, s) / d;
  if (t < 0.0f || t > 1.0f) return false;
  intersection = p1 + r * t;
  return true;
}

}  // namespace Kestrin::Utils
