/*
 * Checks a bag that hands out its entries in random order, one cycle after another. A draw takes
 * an entry from those still available, and when none are left the next draw refills them from the
 * full population. The entry drawn last may not open the new cycle unless it is the only choice.
 * Most tests therefore look at two lists, the population and the available entries, and at which
 * of them an operation changes. The random draws follow the seed given to the host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/testing/framework_host.h"
#include "framework/utils/exclusive_random.h"

namespace {

using Kestrin::Utils::ExclusiveRandom;
using Strings = std::vector<std::string>;

Kestrin::FrameworkHost::Options Seeded(std::uint64_t seed) {
  Kestrin::FrameworkHost::Options o;
  o.seed = seed;
  return o;
}

class ExclusiveRandomTest : public ::testing::Test {
 protected:
  // A fixed seed makes the draws repeatable, so the tests that wait for a chance event give the
  // same result on each run.
  Kestrin::FrameworkHost host{Seeded(99)};

  template <class T>
  static std::vector<T> Draw(ExclusiveRandom<T>& bag, int count) {
    std::vector<T> out;
    for (int i = 0; i < count; ++i) out.push_back(bag.GetNext());
    return out;
  }
  // Takes a copy, so the caller keeps the drawn order while the contents are compared regardless
  // of it.
  template <class T>
  static std::vector<T> Sorted(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Three draws use up exactly one cycle, so drawn stays in step with the bag. The only place where
// a value could repeat is between two cycles, hence the check of front against the previous back.
TEST_F(ExclusiveRandomTest, EveryCycleIsAPermutationThatNeverStartsWithTheLastValue) {
  ExclusiveRandom<std::string> bag{"A", "B", "C"};
  std::string last;
  for (int cycle = 0; cycle < 200; ++cycle) {
    const Strings drawn = Draw(bag, 3);
    EXPECT_EQ(Sorted(drawn), (Strings{"A", "B", "C"}));
    EXPECT_NE(drawn.front(), last) << "cycle " << cycle;
    last = drawn.back();
  }
}

// Barring the last entry would leave nothing to draw here, so the bar has to give way.
TEST_F(ExclusiveRandomTest, OneEntryAlwaysComesBack) {
  ExclusiveRandom<std::string> bag{"A"};
  for (const auto& v : Draw(bag, 10)) EXPECT_EQ(v, "A");
}

// Each new cycle must open with the entry that was not drawn last, which leaves only one possible
// order after the first draw.
TEST_F(ExclusiveRandomTest, TwoEntriesAlternateStrictly) {
  ExclusiveRandom<std::string> bag{"A", "B"};
  const Strings drawn = Draw(bag, 40);
  for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << i;
}

// The bar applies to the entry, not to its value: after one 0 the other 0 may follow, within a
// cycle or across two. The start value -1 matches no entry.
TEST_F(ExclusiveRandomTest, EqualValuesAreSeparateEntriesAndMayRepeat) {
  ExclusiveRandom<int> bag{0, 0, 1};
  bool repeated = false;
  int previous = -1;
  for (int cycle = 0; cycle < 100; ++cycle) {
    const std::vector<int> drawn = Draw(bag, 3);
    EXPECT_EQ(Sorted(drawn), (std::vector<int>{0, 0, 1}));
    for (int v : drawn) {
      repeated = repeated || (v == 0 && previous == 0);
      previous = v;
    }
  }
  EXPECT_TRUE(repeated);
}

// Only the available list loses B, so the cycle ends after two draws. The refill from the
// population brings B back.
TEST_F(ExclusiveRandomTest, TryRemoveFromNextSkipsTheValueForThisCycleOnly) {
  ExclusiveRandom<std::string> bag{"A", "B", "C"};
  bag.TryRemoveFromNext("B");
  bag.TryRemoveFromNext("Z");  // not there: nothing happens
  EXPECT_EQ(bag.GetCount(), 2);
  EXPECT_EQ(Sorted(Draw(bag, 2)), (Strings{"A", "C"}));
  EXPECT_FALSE(bag.HasNext());
  EXPECT_EQ(Sorted(Draw(bag, 3)), (Strings{"A", "B", "C"}));
}

TEST_F(ExclusiveRandomTest, RemoveElementTakesTheValueOutForGood) {
  ExclusiveRandom<std::string> bag{"A", "B", "C"};
  // After one draw B may be either used or still available; the removal has to work in both cases.
  bag.GetNext();
  bag.RemoveElement("B");
  bag.RemoveElement("Z");
  EXPECT_EQ(bag.GetOriginalArray(), (Strings{"A", "C"}));
  for (const auto& v : Draw(bag, 30)) EXPECT_NE(v, "B");
}

// Each value given removes one equal entry from the population and one from the available list:
// {0, 1, 0, 0} without one 0 and one 1 leaves {0, 0} in both.
TEST_F(ExclusiveRandomTest, RemoveElementWithEqualValuesDropsOneFromEachList) {
  ExclusiveRandom<int> bag{0, 1, 0, 0};
  bag.RemoveRange(std::vector<int>{0, 1});
  EXPECT_EQ(bag.GetOriginalArray(), (std::vector<int>{0, 0}));
  EXPECT_EQ(bag.GetAvailableElements(), (std::vector<int>{0, 0}));
}

TEST_F(ExclusiveRandomTest, ClearThenAddRangeStartsUnconstrained) {
  // A cleared bag's last entry is held by no list, so even an equal new value may come first.
  bool sameFirst = false;
  // A single trial proves little, since the first draw may differ from last by chance. The loop
  // stops at the first match.
  for (int trial = 0; trial < 40 && !sameFirst; ++trial) {
    ExclusiveRandom<std::string> bag{"X", "Y"};
    const std::string last = Draw(bag, 2).back();
    bag.Clear();
    EXPECT_EQ(bag.GetCount(), 0);
    bag.AddRange(Strings{"X", "Y"});
    const std::string first = bag.GetNext();
    EXPECT_TRUE(first == "X" || first == "Y");
    sameFirst = first == last;
  }
  EXPECT_TRUE(sameFirst);
}

// Reset refills the cycle to all three entries but, unlike Clear, still remembers the last draw.
TEST_F(ExclusiveRandomTest, ResetStillAvoidsTheEntryDrawnLast) {
  for (int trial = 0; trial < 60; ++trial) {
    ExclusiveRandom<std::string> bag{"A", "B", "C"};
    const std::string first = bag.GetNext();
    bag.Reset();
    EXPECT_EQ(bag.GetCount(), 3);
    EXPECT_NE(bag.GetNext(), first);
  }
}

TEST_F(ExclusiveRandomTest, CycleBoundaryAndCounts) {
  ExclusiveRandom<int> bag(std::vector<int>{1, 2, 3});
  EXPECT_TRUE(bag.HasNext());
  bag.GetNext();
  bag.GetNext();
  EXPECT_TRUE(bag.HasNext());
  EXPECT_EQ(bag.GetCount(), 1);
  bag.GetNext();
  EXPECT_FALSE(bag.HasNext());
  EXPECT_EQ(bag.GetCount(), 0);
  EXPECT_EQ(bag.GetOriginalArray().size(), 3u);  // the population is unchanged
  // Drawing with nothing available starts a new cycle: refilled to 3, less the one drawn, gives 2.
  bag.GetNext();
  EXPECT_EQ(bag.GetCount(), 2);
}

// Of two entries one is drawn and three are added, so 2 - 1 + 1 + 2 = 4 are available while the
// population holds 5.
TEST_F(ExclusiveRandomTest, EntriesAddedMidCycleJoinIt) {
  ExclusiveRandom<int> bag{1, 2};
  bag.GetNext();
  bag.AddElement(3);
  bag.AddRange({4, 5});
  EXPECT_EQ(bag.GetCount(), 4);
  EXPECT_EQ(bag.GetOriginalArray(), (std::vector<int>{1, 2, 3, 4, 5}));
  std::vector<int> available = bag.GetAvailableElements();
  EXPECT_EQ(available.size(), 4u);
  EXPECT_TRUE(std::is_sorted(available.begin(), available.end()));  // bag keeps insertion order
  available.clear();  // a copy
  EXPECT_EQ(bag.GetCount(), 4);
}

TEST_F(ExclusiveRandomTest, DrainingGivesAFullShuffle) {
  std::vector<int> tiles{1, 2, 3, 4, 5, 6, 7, 8};
  ExclusiveRandom<int> bag(tiles);
  // The bag must work on its own copy, because this vector is emptied and then filled with the
  // draws.
  tiles.clear();
  while (bag.HasNext()) tiles.push_back(bag.GetNext());
  EXPECT_EQ(Sorted(tiles), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Both tiles have the same colour, so only a comparison of addresses removes b and leaves a.
TEST_F(ExclusiveRandomTest, ObjectReferencesCompareByIdentity) {
  struct Tile {
    int colour;
  };
  Tile a{1}, b{1};
  ExclusiveRandom<Tile*> bag{&a, &b};
  bag.TryRemoveFromNext(&b);
  EXPECT_EQ(bag.GetAvailableElements(), (std::vector<Tile*>{&a}));
}

// After the reset both entries are available and the last one is barred; removing the other leaves
// only the barred one, which must then be handed out.
TEST_F(ExclusiveRandomTest, CycleNarrowedToTheLastEntryHandsItOutInsteadOfHanging) {
  ExclusiveRandom<std::string> bag{"A", "B"};
  const std::string last = bag.GetNext();
  bag.Reset();
  bag.TryRemoveFromNext(last == "A" ? "B" : "A");
  EXPECT_EQ(bag.GetNext(), last);
  // Then the bag goes on as usual: the new cycle avoids that entry.
  EXPECT_NE(bag.GetNext(), last);
}

// A bag can be empty because it was never filled, was cleared, or lost its last entry; all three
// must throw.
TEST_F(ExclusiveRandomTest, DrawingFromAnEmptyBagThrowsOutOfRange) {
  ExclusiveRandom<int> never;
  try {
    never.GetNext();
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("no entries"), std::string::npos) << e.what();
  }
  ExclusiveRandom<int> cleared{1, 2};
  cleared.Clear();
  EXPECT_THROW(cleared.GetNext(), std::out_of_range);
  ExclusiveRandom<int> removed{1};
  removed.RemoveElement(1);
  EXPECT_THROW(removed.GetNext(), std::out_of_range);
}

// Each run creates and destroys its own host, so every sequence starts from a freshly seeded
// state.
TEST(ExclusiveRandomSeeded, SameEngineSeedSameDraws) {
  auto run = [](std::uint64_t seed) {
    Kestrin::FrameworkHost host{Seeded(seed)};
    ExclusiveRandom<int> bag{1, 2, 3, 4, 5};
    std::vector<int> drawn;
    for (int i = 0; i < 30; ++i) drawn.push_back(bag.GetNext());
    return drawn;
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

}  // namespace
