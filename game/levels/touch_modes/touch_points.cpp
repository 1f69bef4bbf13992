/*
 * Measures the quaternion length of each saved tile rotation and refuses the ones that are
 * practically zero.
 */
#include "game/levels/touch_modes/touch_points.h"

#include <cmath>

namespace Zarvik::Game {

void CheckTouchPoints(const std::vector<Kestrin::Utils::BasePoint>& points, const std::string& field,
                      eng::ContentCheck& check) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const eng::Quaternion& q = points[i].rotation;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Negated so that a NaN length is refused too; a length other than 1 passes, as [0, 0, 0, 2]
    // does.
    if (!(length > 1e-4f))
      check.Refuse(field + "[" + std::to_string(i) + "].rotation",
                   "a tile's rotation must not be of zero length: write [0, 0, 0, 1] for none");
  }
}

}  // namespace Zarvik::Game
