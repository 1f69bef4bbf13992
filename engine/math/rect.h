#pragma once
// Axis-aligned rectangles (2D, e.g. screen and UI space) and boxes (3D, e.g. collision bounds).
#include <iosfwd>

#include "engine/math/vector.h"

namespace eng {

/// Rectangle from corner (x, y) spanning width and height. A negative size is allowed: the
/// accessors report the stored edges, while the queries treat the rectangle as normalised.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  /// Rectangle with these edges.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }

  /// Half-open: the min edges are inside, the max edges are not, so tiled rectangles never
  /// both claim a point.
  constexpr bool Contains(Vector2 p) const {
    const Rect n = Normalized();
    return p.x >= n.x && p.x < n.x + n.width && p.y >= n.y && p.y < n.y + n.height;
  }
  /// True when the interiors intersect; rectangles that only touch do not overlap.
  constexpr bool Overlaps(Rect o) const {
    const Rect a = Normalized();
    const Rect b = o.Normalized();
    return b.x < a.x + a.width && b.x + b.width > a.x && b.y < a.y + a.height && b.y + b.height > a.y;
  }
  /// Same area with non-negative width and height.
  constexpr Rect Normalized() const {
    return MinMaxRect(Mathf::Min(x, x + width), Mathf::Min(y, y + height), Mathf::Max(x, x + width),
                      Mathf::Max(y, y + height));
  }
};

constexpr bool operator==(Rect a, Rect b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(Rect a, Rect b) { return !(a == b); }

/// Axis-aligned box by center and extents (half the size on each axis; expected >= 0).
struct Bounds {
  Vector3 center;
  Vector3 extents;

  /// Box spanning min to max.
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr void SetMinMax(Vector3 mn, Vector3 mx) { *this = FromMinMax(mn, mx); }

  /// Grows the box just enough to include p.
  constexpr void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  /// Grows the box just enough to include all of b.
  constexpr void Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
  }
  /// Grows the total size by amount on every axis (extents by half of it).
  constexpr void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

  /// Inclusive: points on the surface are inside.
  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  /// Inclusive: boxes that touch on a face, edge or corner intersect.
  constexpr bool Intersects(const Bounds& b) const {
    const Vector3 aLo = min(), aHi = max(), bLo = b.min(), bHi = b.max();
    return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
           aHi.z >= bLo.z;
  }
  /// Point of the box nearest to p (p itself when inside).
  constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
  /// Squared distance from p to the box; 0 inside.
  constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

/// "(x:0.00, y:0.00, width:1.00, height:1.00)".
std::ostream& operator<<(std::ostream& os, Rect r);
/// "Center: (..), Extents: (..)".
std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace eng
