/*
 * Checks the random helpers of Extensions by making the same draws on a second generator and
 * comparing exact values. Since both generators must advance together, one draw too many or too
 * few shows up in the comparisons after it. Where the outcome is random by design, such as which
 * axis gets an offset, the tests count over many rounds instead. Shuffling has its own generator,
 * seeded through SetShuffleSeed, and the last test runs without a host to show that drawing
 * depends on a current engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/testing/framework_host.h"
#include "framework/utils/extensions.h"

namespace {

Kestrin::FrameworkHost::Options Seeded(std::uint64_t seed) {
  Kestrin::FrameworkHost::Options o;
  o.seed = seed;
  return o;
}

// Each draw is checked against a copy of the engine's generator taken before it, so the tests pin down
// both the generator used and the order of its draws.
class ExtensionsRandomTest : public ::testing::Test {
 protected:
  // The order of these three members matters, as they are initialised from top to bottom: the host
  // creates the engine, the reference then binds to its live generator, and replay is a separate
  // copy made before the first draw of a test.
  Kestrin::FrameworkHost host{Seeded(1234)};
  eng::Random& engineRandom = host.GetEngine().GetRandom();
  eng::Random replay = engineRandom;
};

TEST_F(ExtensionsRandomTest, EngineGeneratorDrawsInTheStatedRangesAndOrder) {
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Extensions::GetRandom(2.5f), replay.Range(-2.5f, 2.5f));
    EXPECT_EQ(Extensions::GetRandom(eng::Vector2{3, 7}), replay.Range(3.0f, 7.0f));
    EXPECT_EQ(Extensions::GetRandomFromRange({3, 7}), replay.Range(3, 7));
    // A sign costs one float draw between 0 and 1; 0.5 itself still counts as -1.
    EXPECT_EQ(Extensions::GetRandomSign(), replay.Range(0.0f, 1.0f) <= 0.5f ? -1 : 1);

    // One draw per component, x first, each between minus and plus that component's own limit.
    const eng::Vector3 v = Extensions::GetRandom(eng::Vector3{1, 2, 3});
    const float x = replay.Range(-1.0f, 1.0f);
    const float y = replay.Range(-2.0f, 2.0f);
    const float z = replay.Range(-3.0f, 3.0f);
    EXPECT_EQ(v, (eng::Vector3{x, y, z}));

    const eng::Vector3 w = Extensions::GetRandomVector3(4.0f);
    const float wx = replay.Range(-4.0f, 4.0f);
    const float wy = replay.Range(-4.0f, 4.0f);
    const float wz = replay.Range(-4.0f, 4.0f);
    EXPECT_EQ(w, (eng::Vector3{wx, wy, wz}));

    // The elements equal their indexes, so a drawn element can be checked against an index draw.
    const std::vector<int> five{0, 1, 2, 3, 4};
    EXPECT_EQ(Extensions::GetRandomIndex(five), replay.Range(0, 5));
    EXPECT_EQ(Extensions::GetRandomElement(five), replay.Range(0, 5));
    // The draw is made as a float and then truncated towards zero, so 0 comes from everything
    // between -1 and 1 and is more frequent than its neighbours.
    EXPECT_EQ(Extensions::GetRandomToInt({-3.0f, 3.0f}), Extensions::ToInt(replay.Range(-3.0f, 3.0f)));
  }
}

TEST_F(ExtensionsRandomTest, IntegerDrawsNeverReachTheUpperEnd) {
  // The lower end is included and must turn up. With four possible values, 400 draws would hardly
  // miss it, and the fixed seed makes the outcome repeatable.
  bool sawLow = false;
  for (int i = 0; i < 400; ++i) {
    const int r = Extensions::GetRandomFromRange({-2, 2});
    EXPECT_GE(r, -2);
    EXPECT_LT(r, 2);
    sawLow = sawLow || r == -2;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(Extensions::GetRandomFromRange({5, 5}), 5);  // empty range: its start
}

TEST_F(ExtensionsRandomTest, EmptyCollections) {
  const std::vector<int> empty;
  // 0 is not a valid index into an empty collection, so callers have to check for emptiness before
  // using the result.
  EXPECT_EQ(Extensions::GetRandomIndex(empty), 0);
  EXPECT_THROW(Extensions::GetRandomElement(empty), std::out_of_range);
}

TEST_F(ExtensionsRandomTest, AxisCountPutsOffsetsOnRandomAxes) {
  // Counts on which axis the single offset lands. 300 rounds give about 100 for each axis, so the
  // bound of 50 below leaves room for chance.
  std::array<int, 3> nonZeroOn{};
  for (int i = 0; i < 300; ++i) {
    const eng::Vector3 none = Extensions::GetRandomVector3(5.0f, 0);
    EXPECT_EQ(none, eng::Vector3::Zero());

    const eng::Vector3 one = Extensions::GetRandomVector3(5.0f, 1);
    int zeros = 0;
    for (int a = 0; a < 3; ++a) {
      EXPECT_LE(std::abs(one[a]), 5.0f);
      if (one[a] == 0.0f) {
        ++zeros;
      } else {
        ++nonZeroOn[static_cast<std::size_t>(a)];
      }
    }
    EXPECT_GE(zeros, 2);  // exactly two, unless the one drawn value is itself 0

    const eng::Vector3 two = Extensions::GetRandomVector3(5.0f, 2);
    // The comparisons add up as 0 or 1, so this counts the axes left at exactly 0.
    EXPECT_GE((two.x == 0.0f) + (two.y == 0.0f) + (two.z == 0.0f), 1);
  }
  for (int count : nonZeroOn) EXPECT_GT(count, 50);  // every axis gets its turn
}

TEST_F(ExtensionsRandomTest, AxisCountDrawsTheValuesFirstThenTheirOrder) {
  // With three axes all three drawn values are used, but which axis gets which is random. Sorting
  // both sides leaves only the values to compare.
  const eng::Vector3 v = Extensions::GetRandomVector3(5.0f, 3);
  std::array<float, 3> expected{replay.Range(-5.0f, 5.0f), replay.Range(-5.0f, 5.0f), replay.Range(-5.0f, 5.0f)};
  std::array<float, 3> got{v.x, v.y, v.z};
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

TEST_F(ExtensionsRandomTest, SameSeedSameValues) {
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(Extensions::GetRandom(10.0f));
  // Restarts the engine's own generator through the reference, with the seed the host was built
  // with.
  engineRandom.InitState(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Extensions::GetRandom(10.0f), first[static_cast<std::size_t>(i)]);
}

TEST_F(ExtensionsRandomTest, ShuffleIsFisherYatesOnItsOwnGenerator) {
  Extensions::SetShuffleSeed(42);
  std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Extensions::Shuffle(list);

  std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  eng::Random own(42);
  // Fills the list from the back: for n = 10 it picks one of the slots 0 to 9 and swaps it into
  // slot 9, then goes on with the first nine. Range leaves out its upper end, so a slot may be
  // swapped with itself.
  for (int n = 10; n >= 2; --n) std::swap(expected[static_cast<std::size_t>(own.Range(0, n))], expected[static_cast<std::size_t>(n - 1)]);
  EXPECT_EQ(list, expected);
  EXPECT_NE(list, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // The engine's sequence is untouched by shuffles.
  EXPECT_EQ(engineRandom.NextU64(), replay.NextU64());
}

TEST_F(ExtensionsRandomTest, ShuffleWorksOnArraysAndTinyLists) {
  Extensions::SetShuffleSeed(7);
  std::array<char, 4> letters{'a', 'b', 'c', 'd'};
  Extensions::Shuffle(letters);
  // Sorting a copy must give back the four letters, which shows that none was lost or doubled.
  std::array<char, 4> sorted = letters;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::array<char, 4>{'a', 'b', 'c', 'd'}));

  std::vector<int> one{5};
  std::vector<int> none;
  Extensions::Shuffle(one);
  Extensions::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{5});
  EXPECT_TRUE(none.empty());
}

TEST(ExtensionsRandomWithoutEngine, DrawsNeedARunningEngine) {
  // If an engine were still current, the draw below would not have to throw, so the test stops
  // here instead of reporting a misleading failure.
  ASSERT_EQ(eng::Engine::Current(), nullptr);
  EXPECT_THROW(Extensions::GetRandom(1.0f), std::logic_error);
}

}  // namespace
