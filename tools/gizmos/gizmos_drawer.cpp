/*
 * Breaks arrows, point sets and curves into plain segments and spheres and hands them to one
 * listener shared by the whole program, returning early when the callback a mark needs is not set.
 */
#include "tools/gizmos/gizmos_drawer.h"

#include <utility>

#include "engine/math/quaternion.h"

namespace Tools {

namespace {
// Built on first use, so it does not depend on the order in which static objects are initialised.
GizmosDrawer::Listener& Current() {
  static GizmosDrawer::Listener listener;
  return listener;
}
}  // namespace

void GizmosDrawer::SetListener(Listener listener) { Current() = std::move(listener); }

void GizmosDrawer::DrawArrow(eng::Vector3 position, eng::Vector3 direction, float headLength, float headAngle) {
  const auto& line = Current().line;
  // A zero direction has no heading to turn the head by.
  if (!line || direction.SqrMagnitude() == 0) return;
  const eng::Vector3 tip = position + direction;
  line(position, tip);
  const eng::Quaternion look = eng::Quaternion::LookRotation(direction, eng::Vector3::Up());
  // With a head angle of 20 the strokes point 200 and 160 degrees away from forward, so both lean
  // back from the tip, one to each side.
  const eng::Vector3 right = look * eng::Quaternion::Euler(0, 180 + headAngle, 0) * eng::Vector3::Forward();
  const eng::Vector3 left = look * eng::Quaternion::Euler(0, 180 - headAngle, 0) * eng::Vector3::Forward();
  line(tip, tip + right * headLength);
  line(tip, tip + left * headLength);
}

void GizmosDrawer::DrawPoints(const std::vector<eng::Vector3>& points, float radius) {
  const auto& sphere = Current().sphere;
  if (!sphere) return;
  for (const eng::Vector3& p : points) sphere(p, radius);
}

void GizmosDrawer::DrawCurvedLine(const std::vector<eng::Vector3>& points) {
  const auto& line = Current().line;
  if (!line) return;
  // Three points give two segments; a single point or none gives nothing.
  for (std::size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i]);
}

}  // namespace Tools
