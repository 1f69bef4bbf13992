/*
 * Checks the flat Rect and the three-dimensional Bounds: how their edges derive from the stored
 * values, which edges count as inside, and how they print. The two differ in ways that matter to
 * callers. Rect stores a corner and a size, excludes its far edges and ignores mere touching,
 * while Bounds stores a centre and half sizes and counts its surface as inside and touching as
 * intersecting.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/testing/approx.h"

namespace eng {
namespace {

using eng::testing::Near;

TEST(MathRect, AccessorsAndMinMax) {
  const Rect r{1, 2, 4, 6};
  EXPECT_EQ(r.xMin(), 1.0f);
  EXPECT_EQ(r.xMax(), 5.0f);
  EXPECT_EQ(r.yMin(), 2.0f);
  EXPECT_EQ(r.yMax(), 8.0f);
  EXPECT_EQ(r.center(), (Vector2{3, 5}));
  EXPECT_EQ(r.size(), (Vector2{4, 6}));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
}

TEST(MathRect, ContainsIsHalfOpenAndHandlesNegativeSize) {
  const Rect r{0, 0, 2, 1};
  struct Case {
    Vector2 p;
    bool inside;
  };
  // The low edges are inside and the high edges outside, so two rectangles side by side do not
  // both claim a point on their common edge. The negative-size twin must keep this rule, although
  // its stored corner (2, 1) is the excluded one.
  const Case cases[] = {{{0, 0}, true},     {{1, 0.5f}, true}, {{1.999f, 0.999f}, true},
                        {{2, 0.5f}, false}, {{1, 1}, false},   {{-0.001f, 0.5f}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    // The same area described from the opposite corner.
    EXPECT_EQ((Rect{2, 1, -2, -1}).Contains(c.p), c.inside) << c.p;
  }
}

TEST(MathRect, OverlapsNeedsSharedArea) {
  const Rect a{0, 0, 2, 2};
  EXPECT_TRUE(a.Overlaps({1, 1, 2, 2}));
  EXPECT_TRUE(a.Overlaps({0.5f, 0.5f, 0.5f, 0.5f}));  // inside
  EXPECT_FALSE(a.Overlaps({2, 0, 1, 1}));           // touching edges only
  EXPECT_FALSE(a.Overlaps({0, 3, 1, 1}));
  // A size of -2 from 3 covers 1 to 3 on both axes, which shares the square from 1 to 2 with a.
  EXPECT_TRUE(a.Overlaps({3, 3, -2, -2}));
}

TEST(MathBounds, EncapsulateContainsIntersects) {
  Bounds b{{0, 0, 0}, {1, 1, 1}};
  EXPECT_EQ(b.min(), (Vector3{-1, -1, -1}));
  EXPECT_EQ(b.size(), (Vector3{2, 2, 2}));
  EXPECT_TRUE(b.Contains({1, 1, 1}));  // surface counts
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));

  // Only the high x side grows, from 1 to 3, so the centre moves to x = 1.
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_TRUE(Near(b.min(), {-1, -1, -1}, 0.0f));
  EXPECT_TRUE(Near(b.max(), {3, 1, 1}, 0.0f));
  EXPECT_TRUE(Near(b.center, {1, 0, 0}, 0.0f));
  // This box spans y from -5.5 to -4.5, so only the low y side changes.
  b.Encapsulate(Bounds{{0, -5, 0}, {0.5f, 0.5f, 0.5f}});
  EXPECT_TRUE(Near(b.min(), {-1, -5.5f, -1}, 1e-6f));
  EXPECT_TRUE(Near(b.max(), {3, 1, 1}, 1e-6f));
  b.Encapsulate(Vector3{0, 0, 0});  // already inside: unchanged
  EXPECT_TRUE(Near(b.max(), {3, 1, 1}, 1e-6f));

  const Bounds unit{{0, 0, 0}, {1, 1, 1}};
  EXPECT_TRUE(unit.Intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));  // touching faces
  EXPECT_TRUE(unit.Intersects(Bounds{{0.5f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.1f}}));
  // Boxes are apart once the centre distance on one axis exceeds the sum of the half sizes: here
  // 2.1 against 2, and below 3 against 1.9.
  EXPECT_FALSE(unit.Intersects(Bounds{{2.1f, 0, 0}, {1, 1, 1}}));
  EXPECT_FALSE(unit.Intersects(Bounds{{0, 0, -3}, {1, 1, 0.9f}}));
}

TEST(MathBounds, ClosestPointAndDistance) {
  const Bounds b = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(b.ClosestPoint({1, 1, 1}), (Vector3{1, 1, 1}));
  EXPECT_EQ(b.ClosestPoint({5, 1, -3}), (Vector3{2, 1, 0}));
  // The closest point is (2, 1, 0), leaving gaps of 3 in x and 3 in z: 9 + 9 = 18.
  EXPECT_EQ(b.SqrDistance({5, 1, -3}), 18.0f);
  EXPECT_EQ(b.SqrDistance({0.5f, 0.5f, 0.5f}), 0.0f);
}

TEST(MathRect, Text) {
  std::ostringstream os;
  os << Rect{0, 1.5f, 2, 3};
  EXPECT_EQ(os.str(), "(x:0.00, y:1.50, width:2.00, height:3.00)");
}

}  // namespace
}  // namespace eng
