/*
 * Pins down the numeric helpers of Extensions: folding indexes and angles, interpolating on a
 * closed range, shortening numbers, taking extremes and means, filling integer ranges, remapping
 * and converting floats to int. The larger tests run a table of inputs through one loop and stream
 * the input into the failure message, so that a failing row can be told from its neighbours. There
 * is no fixture: the tests build their own inputs and need no engine. The ends of int turn up in
 * several tables, because the results have to hold there too.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/extensions.h"

namespace {

struct CircleCase {
  int index;
  int size;
  int expected;
};

TEST(ExtensionsCircleIndex, FoldsEveryIndexIntoTheCollection) {
  // The result is the non-negative remainder: -7 % 5 is -2 in C++, and adding 5 gives 3. INT_MIN %
  // INT_MAX is -1, so that row ends on INT_MAX - 1.
  const CircleCase cases[] = {
      {-1, 5, 4}, {5, 5, 0}, {-5, 5, 0}, {7, 5, 2}, {-7, 5, 3}, {0, 1, 0}, {3, 1, 0}, {-3, 1, 0},
      // Extremes of int: no overflow on the way.
      {INT_MAX, 5, 2}, {INT_MIN, 7, 5}, {INT_MIN, INT_MAX, INT_MAX - 1}, {INT_MAX, INT_MAX, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Extensions::CalculateCircleIndex(c.index, c.size), c.expected) << c.index << " in " << c.size;
  }
}

TEST(ExtensionsCircleIndex, AnEmptyOrNegativeSizeIsRejected) {
  EXPECT_THROW(Extensions::CalculateCircleIndex(3, 0), std::invalid_argument);
  EXPECT_THROW(Extensions::CalculateCircleIndex(-1, -5), std::invalid_argument);
  // INT_MIN % -1 is undefined in C++, so the size has to be checked before the division.
  EXPECT_THROW(Extensions::CalculateCircleIndex(INT_MIN, -1), std::invalid_argument);
  const std::vector<int> empty;
  // On an empty collection the two forms fail differently: computing the index throws
  // invalid_argument, fetching the element throws out_of_range. Code that catches one of them will
  // miss the other.
  EXPECT_THROW(Extensions::CalculateCircleIndex(empty, 2), std::invalid_argument);
  EXPECT_THROW(Extensions::GetElementWithCircleIndex(empty, 2), std::out_of_range);
}

TEST(ExtensionsCircleIndex, CollectionFormsUseTheCount) {
  const std::vector<char> letters{'a', 'b', 'c'};
  const std::array<int, 4> numbers{10, 20, 30, 40};
  EXPECT_EQ(Extensions::CalculateCircleIndex(letters, -1), 2);
  EXPECT_EQ(Extensions::GetElementWithCircleIndex(letters, 4), 'b');
  // -5 % 4 is -1, and adding the count of 4 gives index 3, which holds 40.
  EXPECT_EQ(Extensions::GetElementWithCircleIndex(numbers, -5), 40);
}

struct AngleCase {
  float angle;
  float expected;
};

TEST(ExtensionsWrappedAngle, FoldsAboveHalfTurnAndKeepsNegativeInput) {
  // Above 180 full turns are taken off until the angle is at most 180: 190 becomes -170, and 540
  // becomes 180 rather than -180. Negative angles come back unchanged even below -180, so the
  // result is not confined to one turn.
  const AngleCase cases[] = {{190, -170}, {180, 180}, {540, 180}, {-270, -270}, {0, 0},
                             {359, -1},   {360, 0},   {720.5f, 0.5f}, {-190, -190}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Extensions::GetWrappedAngle(c.angle), c.expected) << c.angle;
}

struct LerpFastCase {
  float value;
  eng::Vector2 range;
  float target;
  float lerp;
  float expected;
};

TEST(ExtensionsLerpFast, TakesTheShorterWayRoundAndWraps) {
  // The way across the ends wins when it is shorter. From 350 to 10 on 0 to 360 it is 20 long, not
  // 340: half of it gives 360, which is still the end and does not wrap, and three quarters give
  // 365, which wraps to 5.
  const LerpFastCase cases[] = {
      {0.9f, {0, 1}, 0.1f, 0.5f, 1.0f},    // forward over the end, not yet past it
      {0.9f, {0, 1}, 0.1f, 1.0f, 0.1f},    // past the end: wraps
      {0.9f, {0, 1}, 0.1f, 3.0f, 0.1f},    // lerp is clamped
      {0.1f, {0, 1}, 0.9f, 1.0f, 0.9f},    // backward under the start: wraps
      {0.1f, {0, 1}, 0.9f, 0.25f, 0.05f},  // backward, not yet under
      {0.2f, {0, 1}, 0.6f, 0.5f, 0.4f},    // the direct way
      {0.2f, {0, 1}, 0.6f, -1.0f, 0.2f},   // negative lerp clamps to 0
      {350, {0, 360}, 10, 0.5f, 360},      // angles
      {350, {0, 360}, 10, 0.75f, 5},
  };
  for (const auto& c : cases) {
    // Crossing an end adds and subtracts the length of the range, which leaves a little float
    // rounding, hence the tolerance.
    EXPECT_NEAR(Extensions::LerpFast(c.value, c.range, c.target, c.lerp), c.expected, 1e-4f)
        << c.value << " -> " << c.target << " by " << c.lerp;
  }
}

struct AbbreviationCase {
  int number;
  const char* text;
};

TEST(ExtensionsAbbreviation, RangesUnitsAndRounding) {
  // Thousands keep at most one decimal, millions two and billions three, with trailing zeros
  // dropped. The unit is chosen before rounding, so 999999 rounds to 1000K and does not move up to
  // 1M.
  const AbbreviationCase cases[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {1000, "1K"},
      {1001, "1K"},
      {1260, "1.3K"},
      {12345, "12.3K"},
      {100000, "100K"},
      {999999, "1000K"},
      {-1500, "-1.5K"},
      {1000000, "1M"},
      {1234567, "1.23M"},
      {999999999, "1000M"},
      {1000000000, "1B"},
      {1100000000, "1.1B"},
      {2147483647, "2.147B"},
      {INT_MIN, "-2.147B"},
      // Halves round away from zero, in every unit; a float division would misround 1150.
      {1050, "1.1K"},
      {1150, "1.2K"},
      {1250, "1.3K"},
      {-1250, "-1.3K"},
      {1049, "1K"},
      {1005000, "1.01M"},
      {1000500000, "1.001B"},
  };
  for (const auto& c : cases) EXPECT_EQ(Extensions::GetAbbreviation(c.number), c.text) << c.number;
}

TEST(ExtensionsAbbreviation, RoundToFloorCutsOnlyTheThousands) {
  // Cutting goes towards zero, so -1999 gives -1.9K and not -2K. From a million on the usual
  // rounding applies: 1235000 becomes 1.24M and 1999999 becomes 2M.
  const AbbreviationCase cases[] = {
      {999, "999"},       {1000, "1K"},       {1099, "1K"},       {1250, "1.2K"},    {1999, "1.9K"},
      {-1999, "-1.9K"},   {999999, "999.9K"}, {1234567, "1.23M"}, {1235000, "1.24M"}, {1999999, "2M"},
      {2147483647, "2.147B"}, {INT_MIN, "-2.147B"},
  };
  for (const auto& c : cases) EXPECT_EQ(Extensions::GetAbbreviationRoundToFloor(c.number), c.text) << c.number;
}

TEST(ExtensionsNumbers, MinMaxOfEmptyInputAreTheIntExtremes) {
  const std::vector<int> empty;
  const std::vector<int> some{3, -2, 7, 7};
  // With only negative values, a maximum that started from 0 would give 0 here instead of -5.
  const std::array<int, 2> pair{-5, -9};
  EXPECT_EQ(Extensions::GetMinElement(empty), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
  // sign would have a wider type.
  EXPECT_EQ(Extensions::GetMaxElement(empty), -2147483647 - 1);
  EXPECT_EQ(Extensions::GetMinElement(some), -2);
  EXPECT_EQ(Extensions::GetMaxElement(some), 7);
  EXPECT_EQ(Extensions::GetMaxElement(pair), -5);
}

TEST(ExtensionsNumbers, MeanAndPolylineLength) {
  const std::vector<eng::Vector3> none;
  const std::vector<eng::Vector3> one{{4, 5, 6}};
  // The segments are 5, 2 and 5 long, 12 together. The line is not closed: going back to the start
  // would add another 2. The mean is taken over the four points, x being (0 + 3 + 3 + 0) / 4 =
  // 1.5.
  const std::vector<eng::Vector3> path{{0, 0, 0}, {3, 4, 0}, {3, 4, 2}, {0, 0, 2}};
  EXPECT_EQ(Extensions::GetMean(none), eng::Vector3::Zero());
  EXPECT_EQ(Extensions::CalculateDistance(none), 0.0f);
  EXPECT_EQ(Extensions::CalculateDistance(one), 0.0f);
  EXPECT_FLOAT_EQ(Extensions::CalculateDistance(path), 12.0f);
  EXPECT_TRUE(eng::Approx(Extensions::GetMean(path), {1.5f, 2.0f, 1.0f}));
}

TEST(ExtensionsNumbers, FillFromTo) {
  EXPECT_EQ(Extensions::CreateFillFromToArray(2, 5), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(Extensions::CreateFillFromToArray(3, 3).empty());
  EXPECT_EQ(Extensions::CreateFillFromToArray(-2, 1), (std::vector<int>{-2, -1, 0}));
  EXPECT_THROW(Extensions::CreateFillFromToArray(5, 2), std::invalid_argument);

  std::vector<int> list{9};
  // The values are appended after what the list holds, and the end is left out. Equal or reversed
  // bounds add nothing here, while CreateFillFromToArray throws on reversed ones.
  Extensions::FillFromTo(list, 1, 3);
  Extensions::FillFromTo(list, 4, 4);
  Extensions::FillFromTo(list, 6, 2);
  EXPECT_EQ(list, (std::vector<int>{9, 1, 2}));
  std::vector<int> top;
  Extensions::FillFromTo(top, INT_MAX - 2, INT_MAX);  // the loop must not step past INT_MAX
  EXPECT_EQ(top, (std::vector<int>{INT_MAX - 2, INT_MAX - 1}));
}

TEST(ExtensionsNumbers, RemapIsUnclampedAndRangesIncludeBothEnds) {
  EXPECT_FLOAT_EQ(Extensions::Remap(5.0f, 0, 10, 100, 200), 150.0f);
  EXPECT_FLOAT_EQ(Extensions::Remap(20, 0, 10, 100, 200), 300.0f);
  // The target range may run downwards: -1 lies one whole length before the start, so the result
  // is 1 - (0 - 1) = 2.
  EXPECT_FLOAT_EQ(Extensions::Remap(-1.0f, 0, 1, 1, 0), 2.0f);
  EXPECT_TRUE(Extensions::IsInRange(0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(Extensions::IsInRange(1.0f, eng::Vector2{0, 1}));
  EXPECT_FALSE(Extensions::IsInRange(1.0001f, eng::Vector2{0, 1}));
  // Reversed bounds are not swapped, so no value lies between them.
  EXPECT_FALSE(Extensions::IsInRange(0.5f, 1.0f, 0.0f));
}

TEST(ExtensionsNumbers, ToIntTruncatesAndSaturates) {
  const float inf = std::numeric_limits<float>::infinity();
  // A plain cast of a float outside the range of int, or of NaN, is undefined in C++, so those
  // inputs need their own results: the nearer end of int, and 0 for NaN. 2147483520 is the largest
  // float below 2 to the 31st and must still convert exactly.
  const struct {
    float value;
    int expected;
  } cases[] = {{1.9f, 1},          {-1.9f, -1},     {0.0f, 0},        {3e9f, INT_MAX},
               {-3e9f, INT_MIN},   {inf, INT_MAX},  {-inf, INT_MIN},  {std::nanf(""), 0},
               {2147483520.0f, 2147483520}, {-2147483648.0f, INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(Extensions::ToInt(c.value), c.expected) << c.value;
}

TEST(ExtensionsVectors, SettersAndSmallHelpers) {
  EXPECT_EQ(Extensions::NewSetX(eng::Vector2{1, 2}, 5), (eng::Vector2{5, 2}));
  EXPECT_EQ(Extensions::NewSetY(eng::Vector2{1, 2}, 5), (eng::Vector2{1, 5}));
  EXPECT_EQ(Extensions::NewSetZ(eng::Vector3{1, 2, 3}, 5), (eng::Vector3{1, 2, 5}));
  EXPECT_EQ(Extensions::NewSetAlpha01(eng::Color{0.1f, 0.2f, 0.3f, 1}, 2.0f).a, 2.0f);  // not clamped
  EXPECT_EQ(Extensions::Vector3Abs({-1, 2, -0.5f}), (eng::Vector3{1, 2, 0.5f}));
  // Components are compared with their signs, not by magnitude, so -3 beats -4.
  EXPECT_EQ(Extensions::Max(eng::Vector2{-3, -4}), -3.0f);
  EXPECT_EQ(Extensions::Max(eng::Vector2Int{2, 9}), 9);
}

}  // namespace
