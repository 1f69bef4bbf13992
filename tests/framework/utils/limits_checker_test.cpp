/*
 * Checks a counter that is filled towards a list of limits, one after another, carrying any excess
 * over to the next. When a limit is reached the callback runs first, then the limit is subtracted
 * and the index moves on; past the end of the list the last limit repeats. The other tests cover
 * resuming from a stored state, sharing the list with the caller, limits that cannot work and sums
 * too large for an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/utils/limits_checker.h"

namespace {

using Kestrin::Utils::LimitsChecker;

// Records what the checker shows at each reached limit.
struct Reached {
  const LimitsChecker* checker = nullptr;
  std::vector<std::pair<int, int>> at;  // (index, fill)
  // The callback captures this, so the recorder must stay in place and outlive the Fill call.
  std::function<void()> Callback() {
    return [this] { at.emplace_back(checker->GetCurrentLimitIndex(), checker->GetCurrentFillAmount()); };
  }
};

TEST(LimitsChecker, OneFillCanPassSeveralLimits) {
  LimitsChecker checker(std::vector<int>{10, 20});
  Reached reached{&checker, {}};
  checker.Fill(35, reached.Callback());
  // The callback sees the state before the subtraction: 35 at index 0, then 35 - 10 = 25 at index
  // 1. Taking off 20 leaves 5 at index 2.
  EXPECT_EQ(reached.at, (std::vector<std::pair<int, int>>{{0, 35}, {1, 25}}));
  EXPECT_EQ(checker.GetCurrentLimitIndex(), 2);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 5);
  EXPECT_TRUE(checker.IsAllLimitsReached());
  // The index keeps growing past the list, while the clamped one stays on the last entry, which
  // supplies the value 20.
  EXPECT_EQ(checker.GetClampedCurrentLimitIndex(), 1);
  EXPECT_EQ(checker.GetCurrentLimitValue(), 20);

  reached.at.clear();
  checker.Fill(15, reached.Callback());  // the last limit is filled again
  EXPECT_EQ(reached.at, (std::vector<std::pair<int, int>>{{2, 20}}));
  EXPECT_EQ(checker.GetCurrentLimitIndex(), 3);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 0);
}

TEST(LimitsChecker, BelowTheLimitOnlyAdds) {
  LimitsChecker checker(std::vector<int>{10});
  checker.Fill(4);
  checker.Fill(5);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 9);
  EXPECT_FALSE(checker.IsAllLimitsReached());
  checker.Fill(1);  // exactly reached: no callback given, still advances
  EXPECT_EQ(checker.GetCurrentLimitIndex(), 1);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 0);
}

TEST(LimitsChecker, ResumesAStoredStateAndSharesTheList) {
  auto limits = std::make_shared<std::vector<int>>(std::vector<int>{5, 5, 5});
  LimitsChecker checker(limits, 1, 3);
  EXPECT_EQ(checker.GetCurrentLimitIndex(), 1);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 3);
  (*limits)[1] = 100;  // the caller's list is the checker's list
  // 3 + 10 = 13 would pass the old limit of 5 but not the new 100, so the index stays.
  checker.Fill(10);
  EXPECT_EQ(checker.GetCurrentLimitIndex(), 1);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 13);
  EXPECT_THROW(LimitsChecker(std::shared_ptr<std::vector<int>>{}), std::invalid_argument);
}

TEST(LimitsChecker, NoLimitsIsOutOfRange) {
  LimitsChecker checker(std::vector<int>{});
  // An empty list counts as fully reached, yet it has no value to give. Fill must throw before it
  // adds anything.
  EXPECT_TRUE(checker.IsAllLimitsReached());
  EXPECT_THROW(checker.GetCurrentLimitValue(), std::out_of_range);
  EXPECT_THROW(checker.Fill(1), std::out_of_range);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 0);
  // The constructor accepts a negative index; the error comes when the limit is read.
  LimitsChecker negative(std::vector<int>{5}, -1, 0);
  EXPECT_THROW(negative.GetCurrentLimitValue(), std::out_of_range);
}

TEST(LimitsChecker, LimitsThatCouldNeverBeLeftAreRejected) {
  // Subtracting 0 or less never brings the amount below the limit. Filling by 1 does not even
  // reach the first limit of 3, so the whole list must be checked before anything is added.
  for (int bad : {0, -4}) {
    LimitsChecker checker(std::vector<int>{3, bad});
    EXPECT_THROW(checker.Fill(1), std::invalid_argument) << bad;
    EXPECT_EQ(checker.GetCurrentFillAmount(), 0);  // nothing changed
    EXPECT_EQ(checker.GetCurrentLimitIndex(), 0);
  }
  // A limit the callback breaks is caught too, instead of looping for ever.
  auto limits = std::make_shared<std::vector<int>>(std::vector<int>{2, 2});
  LimitsChecker checker(limits);
  // 3 passes the first limit and leaves 1, but the callback has set the next limit to 0 by then.
  EXPECT_THROW(checker.Fill(3, [&] { (*limits)[1] = 0; }), std::invalid_argument);
}

TEST(LimitsChecker, HugeAmountsDoNotOverflow) {
  LimitsChecker checker(std::vector<int>{1 << 30}, 0, 3);
  int calls = 0;
  int shownAtFirst = 0;
  checker.Fill(INT_MAX, [&] {
    // Keeps just the first amount shown, because the second call would overwrite it with 2^30 + 2.
    if (calls++ == 0) shownAtFirst = checker.GetCurrentFillAmount();
  });
  // The true sum is 2^31 + 2, which holds the limit of 2^30 twice; the second time it is the last
  // limit repeating.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(shownAtFirst, INT_MAX);  // the true sum does not fit: shown saturated
  EXPECT_EQ(checker.GetCurrentLimitIndex(), 2);
  EXPECT_EQ(checker.GetCurrentFillAmount(), 2);  // 3 + (2^31 - 1) - 2 * 2^30
}

}  // namespace
