/*
 * Writes Rect and Bounds as stream text: the rectangle's four fields get two fixed decimals each
 * in a local string, while the box leaves its numbers to Vector3's stream operator.
 */
#include "engine/math/rect.h"

#include <ostream>
#include <string>

#include "engine/math/text_format.h"

namespace eng {

std::ostream& operator<<(std::ostream& os, Rect r) {
  std::string out = "(x:";
  detail::AppendFixed(out, r.x, 2);
  out += ", y:";
  detail::AppendFixed(out, r.y, 2);
  out += ", width:";
  detail::AppendFixed(out, r.width, 2);
  out += ", height:";
  detail::AppendFixed(out, r.height, 2);
  out += ')';
  return os << out;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace eng
