/*
 * Checks that eng::Random repeats its sequence for an equal seed and that both Range overloads
 * keep to their bounds, integers and floats alike.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

namespace {

TEST(RandomTest, SameSeedSameNumbersOtherSeedOtherNumbers) {
  eng::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    differs = differs || x != c.NextU64();
  }
  EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndReachThem) {
  eng::Random r(7);
  std::set<int> ints;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-2, 3);  // half-open
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
    ints.insert(v);
    const float f = r.Range(1.5f, 2.5f);  // closed
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
  }
  // The span [-2, 3) holds -2, -1, 0, 1 and 2, so the draws must have hit each one.
  EXPECT_EQ(ints.size(), 5u);
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(5, 1), 5);
  EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);  // no overflow on the widest span
}

}  // namespace
