#include "engine/render/gl/image_fill.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

void AppendQuad(Vector2 a, Vector2 b, std::vector<Vector2>& out) {
  // a bottom-left, b top-right
  out.insert(out.end(), {a, {a.x, b.y}, b, a, b, {b.x, a.y}});
}

// Where the ray from `c` at `angle` degrees leaves `rect`; `c` lies inside or on its edge, and the ray
// never points out of it.
Vector2 BoundaryPoint(Rect rect, Vector2 c, float angle) {
  const Vector2 d{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)};
  // A ray along an edge has a component that is zero but for rounding; it must not count as leaving.
  constexpr float kTiny = 1e-6f;
  float t = 0;
  bool hit = false;
  const auto exit = [&](float tc) {
    t = hit ? std::min(t, tc) : tc;
    hit = true;
  };
  if (d.x > kTiny) exit((rect.xMax() - c.x) / d.x);
  if (d.x < -kTiny) exit((rect.xMin() - c.x) / d.x);
  if (d.y > kTiny) exit((rect.yMax() - c.y) / d.y);
  if (d.y < -kTiny) exit((rect.yMin() - c.y) / d.y);
  return {c.x + d.x * t, c.y + d.y * t};
}

// A pie slice of `rect` seen from `c`: from `start` degrees, `sweep` degrees (negative turns clockwise).
void AppendSector(Rect rect, Vector2 c, float start, float sweep, std::vector<Vector2>& out) {
  if (std::abs(sweep) < 1e-4f) return;
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  std::vector<float> cuts{0.0f};
  const Vector2 corners[] = {rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
  for (const Vector2& k : corners) {
    const Vector2 v = k - c;
    if (v.SqrMagnitude() < 1e-10f) continue;
    float u = (std::atan2(v.y, v.x) / kDegToRad - start) * dir;
    u = std::fmod(u, 360.0f);
    if (u < 0) u += 360.0f;
    if (u > 1e-3f && u < std::abs(sweep) - 1e-3f) cuts.push_back(u);
  }
  cuts.push_back(std::abs(sweep));
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const Vector2 a = BoundaryPoint(rect, c, start + dir * cuts[i]);
    const Vector2 b = BoundaryPoint(rect, c, start + dir * cuts[i + 1]);
    out.insert(out.end(), {c, a, b});
  }
}

}  // namespace

void AppendFill(Rect rect, FillMethod method, int origin, bool clockwise, float amount,
                std::vector<Vector2>& out) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0 || rect.width <= 0 || rect.height <= 0) return;
  origin = ((origin % 4) + 4) % 4;
  switch (method) {
    case FillMethod::Horizontal: {
      const float w = rect.width * amount;
      const float x0 = origin == 1 ? rect.xMax() - w : rect.xMin();
      AppendQuad({x0, rect.yMin()}, {x0 + w, rect.yMax()}, out);
      return;
    }
    case FillMethod::Vertical: {
      const float h = rect.height * amount;
      const float y0 = origin == 1 ? rect.yMax() - h : rect.yMin();
      AppendQuad({rect.xMin(), y0}, {rect.xMax(), y0 + h}, out);
      return;
    }
    case FillMethod::Radial360: {
      // Origins bottom, right, top, left: the direction the first edge of the slice points from the centre.
      static constexpr float kStart[] = {-90, 0, 90, 180};
      AppendSector(rect, rect.center(), kStart[origin], (clockwise ? -360.0f : 360.0f) * amount, out);
      return;
    }
    case FillMethod::Radial180: {
      // Centred on the origin edge's midpoint; `inward` points into the rectangle.
      const Vector2 mid[] = {{rect.center().x, rect.yMin()},
                             {rect.xMax(), rect.center().y},
                             {rect.center().x, rect.yMax()},
                             {rect.xMin(), rect.center().y}};
      static constexpr float kInward[] = {90, 180, -90, 0};
      const float start = kInward[origin] + (clockwise ? 90.0f : -90.0f);
      AppendSector(rect, mid[origin], start, (clockwise ? -180.0f : 180.0f) * amount, out);
      return;
    }
    case FillMethod::Radial90: {
      // Centred on a corner: bottom-left, bottom-right, top-right, top-left.
      const Vector2 corner[] = {rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
      static constexpr float kInward[] = {45, 135, 225, 315};
      const float start = kInward[origin] + (clockwise ? 45.0f : -45.0f);
      AppendSector(rect, corner[origin], start, (clockwise ? -90.0f : 90.0f) * amount, out);
      return;
    }
  }
}

void AppendImageFill(const Image& image, Rect rect, std::vector<Vector2>& out) {
  if (image.type != ImageType::Filled) {
    if (rect.width > 0 && rect.height > 0) AppendQuad(rect.min(), rect.max(), out);
    return;
  }
  AppendFill(rect, image.fillMethod, image.fillOrigin, image.fillClockwise, image.GetFillAmount(), out);
}

}  // namespace eng
