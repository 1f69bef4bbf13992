#include "engine/render/gl/image_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using eng::FillMethod;
using eng::Rect;
using eng::Vector2;

float Area(const std::vector<Vector2>& t) {
  float sum = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector2 a = t[i + 1] - t[i], b = t[i + 2] - t[i];
    sum += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return sum;
}

// The covered share of the rectangle for fills whose answer is exact: from the centre of a square every
// 45 degrees cut off an eighth, from the middle of the long edge of a 2:1 rectangle every 45 degrees a
// quarter, and a square's diagonal halves it.
TEST(ImageFill, CoveredShareFollowsTheAmount) {
  struct Case {
    FillMethod method;
    Rect rect;
    int origin;
    bool clockwise;
    float amount;
    float share;
  };
  const Rect square{10, 20, 40, 40};
  const Rect wide{0, 0, 60, 30};
  const Case cases[] = {
      {FillMethod::Horizontal, wide, 0, true, 0.3f, 0.3f},
      {FillMethod::Horizontal, wide, 1, true, 0.75f, 0.75f},
      {FillMethod::Vertical, wide, 0, true, 0.4f, 0.4f},
      {FillMethod::Radial360, square, 0, true, 0.125f, 0.125f},
      {FillMethod::Radial360, square, 0, false, 0.375f, 0.375f},
      {FillMethod::Radial360, square, 1, true, 0.625f, 0.625f},
      {FillMethod::Radial360, square, 3, false, 0.875f, 0.875f},
      {FillMethod::Radial360, square, 2, true, 1, 1},
      {FillMethod::Radial180, wide, 0, true, 0.25f, 0.25f},
      {FillMethod::Radial180, wide, 0, false, 0.75f, 0.75f},
      {FillMethod::Radial180, wide, 0, true, 1, 1},
      {FillMethod::Radial90, square, 0, true, 0.5f, 0.5f},
      {FillMethod::Radial90, square, 2, false, 0.5f, 0.5f},
      {FillMethod::Radial90, square, 1, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                    << (c.clockwise ? " cw " : " ccw ") << c.amount);
    std::vector<Vector2> t;
    eng::AppendFill(c.rect, c.method, c.origin, c.clockwise, c.amount, t);
    ASSERT_EQ(t.size() % 3, 0u);
    EXPECT_NEAR(Area(t) / (c.rect.width * c.rect.height), c.share, 1e-4f);
    for (const Vector2& p : t) {
      EXPECT_GE(p.x, c.rect.xMin() - 1e-3f);
      EXPECT_LE(p.x, c.rect.xMax() + 1e-3f);
      EXPECT_GE(p.y, c.rect.yMin() - 1e-3f);
      EXPECT_LE(p.y, c.rect.yMax() + 1e-3f);
    }
  }
}

TEST(ImageFill, OriginAndDirectionChooseTheSide) {
  const Rect square{0, 0, 10, 10};
  std::vector<Vector2> t;
  // From the bottom, clockwise: a clock hand at six o'clock turning towards nine covers the lower left.
  eng::AppendFill(square, FillMethod::Radial360, 0, true, 0.25f, t);
  ASSERT_FALSE(t.empty());
  for (const Vector2& p : t) {
    EXPECT_LE(p.x, 5 + 1e-4f);
    EXPECT_LE(p.y, 5 + 1e-4f);
  }
  t.clear();
  eng::AppendFill(square, FillMethod::Radial360, 0, false, 0.25f, t);
  for (const Vector2& p : t) EXPECT_GE(p.x, 5 - 1e-4f);
  t.clear();
  eng::AppendFill(square, FillMethod::Horizontal, 1, true, 0.5f, t);
  for (const Vector2& p : t) EXPECT_GE(p.x, 5 - 1e-4f) << "origin 1 fills from the right";
  t.clear();
  eng::AppendFill(square, FillMethod::Radial360, 0, true, 0, t);
  EXPECT_TRUE(t.empty());
}

}  // namespace
