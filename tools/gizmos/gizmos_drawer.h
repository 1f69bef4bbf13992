#pragma once
// Marks drawn in the scene view of an editor: arrows, points and lines that show where course volumes lead.
// The game has no editor, so in play nothing is drawn; a tool that shows a scene view can listen to them.
#include <functional>
#include <vector>

#include "engine/math/vector.h"

namespace Tools {

class GizmosDrawer {
 public:
  GizmosDrawer() = delete;

  /// What a scene view is told; none is set in play, where the calls do nothing.
  struct Listener {
    std::function<void(eng::Vector3 from, eng::Vector3 to)> line;
    std::function<void(eng::Vector3 at, float radius)> sphere;
  };
  static void SetListener(Listener listener);
  static void ClearListener() { SetListener({}); }

  /// A line along `direction` with a two-stroke head `headLength` long, opened by `headAngle` degrees.
  static void DrawArrow(eng::Vector3 position, eng::Vector3 direction, float headLength = 0.25f, float headAngle = 20.0f);
  /// A sphere of `radius` at each point.
  static void DrawPoints(const std::vector<eng::Vector3>& points, float radius);
  /// Segments between consecutive points.
  static void DrawCurvedLine(const std::vector<eng::Vector3>& points);
};

}  // namespace Tools
