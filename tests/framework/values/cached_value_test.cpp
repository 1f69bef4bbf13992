#include <gtest/gtest.h>

#include <string>

#include "framework/testing/framework_host.h"
#include "framework/values/frame_cached_value.h"
#include "framework/values/once_cached_value.h"

namespace {

// Counts its computations; the value is the number of the computation. `reentrant` makes the computation
// ask for the value itself first and keep what it saw.
class CountingFrameValue : public Kestrin::Utils::FrameCachedValue<int> {
 public:
  int calls = 0;
  bool reentrant = false;
  int seenInside = -1;

 protected:
  int CalculateValue() override {
    ++calls;
    if (reentrant) seenInside = GetValue();
    return calls * 10;
  }
};

class CountingOnceValue : public Kestrin::Utils::OnceCachedValue<std::string> {
 public:
  int calls = 0;
  bool reentrant = false;
  std::string seenInside = "unset";

 protected:
  std::string CalculateValue() override {
    ++calls;
    if (reentrant) seenInside = GetValue();
    return "value " + std::to_string(calls);
  }
};

TEST(ValueHolderFrameCachedTest, ComputesOncePerFrameFrameZeroIncluded) {
  Kestrin::FrameworkHost host;
  ASSERT_EQ(eng::Time::frameCount(), 0);
  CountingFrameValue value;
  // Frame 0 computes too: a counter starting at 0 would hand out the never-computed empty value.
  EXPECT_EQ(value.GetValue(), 10);
  EXPECT_EQ(value.GetValue(), 10);
  EXPECT_EQ(value.GetValue(), 10);
  EXPECT_EQ(value.calls, 1);

  host.Step();
  EXPECT_EQ(value.GetValue(), 20);
  EXPECT_EQ(value.GetValue(), 20);
  EXPECT_EQ(value.calls, 2);

  host.Step(3);
  EXPECT_EQ(value.GetValue(), 30);
  EXPECT_EQ(value.calls, 3);
}

TEST(ValueHolderFrameCachedTest, ReentrantRequestGetsTheValueKeptBefore) {
  Kestrin::FrameworkHost host;
  CountingFrameValue value;
  value.reentrant = true;
  EXPECT_EQ(value.GetValue(), 10);
  EXPECT_EQ(value.seenInside, 0);  // nothing computed yet: the empty value, no recursion
  host.Step();
  EXPECT_EQ(value.GetValue(), 20);
  EXPECT_EQ(value.seenInside, 10);
  EXPECT_EQ(value.calls, 2);
}

TEST(ValueHolderOnceCachedTest, ComputesOnceForItsLife) {
  Kestrin::FrameworkHost host;
  CountingOnceValue value;
  EXPECT_EQ(value.GetValue(), "value 1");
  host.Step(5);
  EXPECT_EQ(value.GetValue(), "value 1");
  EXPECT_EQ(value.calls, 1);
}

TEST(ValueHolderOnceCachedTest, ReentrantRequestGetsTheEmptyValue) {
  CountingOnceValue value;
  value.reentrant = true;
  EXPECT_EQ(value.GetValue(), "value 1");
  EXPECT_EQ(value.seenInside, "");
  EXPECT_EQ(value.GetValue(), "value 1");
  EXPECT_EQ(value.calls, 1);
}

}  // namespace
