/*
 * Checks two holders that walk a list of values by index: one hands out the next value, the other
 * the value of the current upgrade level. Each move or upgrade advances the index by one and calls
 * the subscribers in the order they were added. The index may run past the end, where availability
 * turns false and a plain read throws. A list can be shared with the caller, so values added later
 * become reachable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/testing/framework_host.h"
#include "framework/values/next_value.h"
#include "framework/values/upgradable_value.h"

namespace {

using Kestrin::Callback;
using Kestrin::Utils::NextValue;
using Kestrin::Utils::UpgradableValue;

// Listeners A, B, C write their letter into one shared log when called.
struct Listeners {
  struct Listener {
    // Points into the enclosing Listeners, so a copy of that struct would still write to the log
    // of the original.
    std::string* log = nullptr;
    char letter = 0;
    void Hit() { *log += letter; }
  };
  std::string log;
  Listener a{&log, 'A'}, b{&log, 'B'}, c{&log, 'C'};
  // Builds a new callback on each call. Two made from the same object and method count as equal,
  // which is how unsubscribing finds the one added earlier.
  Callback<> A() { return Callback<>::Of<&Listener::Hit>(&a); }
  Callback<> B() { return Callback<>::Of<&Listener::Hit>(&b); }
  Callback<> C() { return Callback<>::Of<&Listener::Hit>(&c); }
};

TEST(ValueHolderNextValueTest, CursorWalksThreeValues) {
  NextValue<int> next(std::vector<int>{10, 20, 30});
  struct Expect {
    bool available;
    bool last;
    int tryValue;
  };
  // The third value is both available and last. Past the end the last flag stays true, and
  // TryGetNextValue gives 0, the empty int, instead of failing.
  const Expect steps[] = {{true, false, 10}, {true, false, 20}, {true, true, 30}, {false, true, 0}, {false, true, 0}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("index " + std::to_string(i));
    EXPECT_EQ(next.ValueIndex(), i);
    EXPECT_EQ(next.IsNextValueAvailable(), steps[i].available);
    EXPECT_EQ(next.IsTheLastElement(), steps[i].last);
    EXPECT_EQ(next.TryGetNextValue(), steps[i].tryValue);
    if (steps[i].available) {
      // Still the same value after TryGetNextValue: reading does not advance the index, only
      // MoveToNext does.
      EXPECT_EQ(next.GetNextValue(), steps[i].tryValue);
    }
    next.MoveToNext();
  }
}

TEST(ValueHolderNextValueTest, EmptyListAndReadsPastTheEnd) {
  NextValue<std::string> empty(std::vector<std::string>{});
  EXPECT_FALSE(empty.IsNextValueAvailable());
  // With nothing left to move to, an empty list counts as being at its last element.
  EXPECT_TRUE(empty.IsTheLastElement());
  EXPECT_EQ(empty.TryGetNextValue(), "");
  EXPECT_THROW(empty.GetNextValue(), std::out_of_range);

  NextValue<int> one(std::vector<int>{1});
  one.MoveToNext();
  EXPECT_THROW(one.GetNextValue(), std::out_of_range);
  // A null list is refused on construction, so later reads need not expect one.
  EXPECT_THROW(NextValue<int>(std::shared_ptr<std::vector<int>>{}), std::invalid_argument);
}

TEST(ValueHolderNextValueTest, SharesTheCallersList) {
  auto values = std::make_shared<std::vector<int>>(std::vector<int>{1});
  NextValue<int> next(values);
  next.MoveToNext();
  EXPECT_FALSE(next.IsNextValueAvailable());
  // The index is 1, just past the single value. The added value lands at exactly that index and
  // becomes the next one.
  values->push_back(2);
  EXPECT_TRUE(next.IsNextValueAvailable());
  EXPECT_EQ(next.GetNextValue(), 2);
}

TEST(ValueHolderNextValueTest, CallbacksRunInOrderAddedAndRemovingTakesTheNewest) {
  Listeners l;
  NextValue<int> next(std::vector<int>{1, 2, 3});
  next.SubscribeOnMoveNextValueAction(l.A());
  next.SubscribeOnMoveNextValueAction(l.B());
  next.SubscribeOnMoveNextValueAction(l.A());
  next.MoveToNext();
  EXPECT_EQ(l.log, "ABA");

  // The newest A goes, so the remaining A still runs before B.
  next.UnsubscribeFromMoveNextValueAction(l.A());
  l.log.clear();
  next.MoveToNext();
  EXPECT_EQ(l.log, "AB");

  next.UnsubscribeFromMoveNextValueAction(l.C());  // never added: nothing happens
  next.UnsubscribeFromMoveNextValueAction(l.A());
  // The first call took the last A, so this one finds nothing and must leave B in place.
  next.UnsubscribeFromMoveNextValueAction(l.A());
  l.log.clear();
  next.MoveToNext();
  EXPECT_EQ(l.log, "B");
  EXPECT_EQ(next.ValueIndex(), 3u);
}

// Unsubscribes itself and subscribes another while the callbacks run.
struct SelfRemover {
  NextValue<int>* next = nullptr;
  Listeners* listeners = nullptr;
  int calls = 0;
  void Hit() {
    ++calls;
    next->UnsubscribeFromMoveNextValueAction(Callback<>::Of<&SelfRemover::Hit>(this));
    next->SubscribeOnMoveNextValueAction(listeners->C());
  }
};

// The first move calls the list as it stood at the start, Hit then B: B is not skipped when Hit
// removes itself, and the C added meanwhile waits. The second move calls B and C, so the log reads
// BC and Hit has run once.
TEST(ValueHolderNextValueTest, ChangesDuringTheCallbacksCountFromTheNextMove) {
  Listeners l;
  NextValue<int> next(std::vector<int>{1, 2, 3});
  SelfRemover remover{&next, &l};
  next.SubscribeOnMoveNextValueAction(Callback<>::Of<&SelfRemover::Hit>(&remover));
  next.SubscribeOnMoveNextValueAction(l.B());
  next.MoveToNext();
  EXPECT_EQ(l.log, "B");
  l.log.clear();
  next.MoveToNext();
  EXPECT_EQ(l.log, "BC");
  EXPECT_EQ(remover.calls, 1);
}

// A component, so that the subscriber's lifetime is governed by the engine and not by the test.
struct MoveListener : eng::Component {
  ENG_COMPONENT(MoveListener)
  int calls = 0;
  void OnMoved() { ++calls; }
};

TEST(ValueHolderNextValueTest, DestroyedSubscriberIsNotCalled) {
  Kestrin::FrameworkHost host;
  NextValue<int> next(std::vector<int>{1, 2});
  auto* listener = eng::CreateGameObject("Listener")->AddComponent<MoveListener>();
  next.SubscribeOnMoveNextValueAction(Callback<>::Of<&MoveListener::OnMoved>(listener));
  next.MoveToNext();
  EXPECT_EQ(listener->calls, 1);
  // The listener is destroyed without unsubscribing, so the holder still has its callback and must
  // notice that the target is gone.
  eng::Destroy(listener->GetGameObject());
  host.Step();  // the memory goes at frame end
  next.MoveToNext();  // a call into the freed listener would stop the sanitizer build here
  // The move itself still counts, even with no live subscriber.
  EXPECT_EQ(next.ValueIndex(), 2u);
}

TEST(ValueHolderUpgradableValueTest, ThreeLevelsAllowTwoUpgrades) {
  Listeners l;
  // The first value is the starting level, so three values leave room for two upgrades.
  UpgradableValue<float> speed(std::vector<float>{1.0f, 1.5f, 2.0f});
  speed.SubscribeOnUpgradeAction(l.B());
  speed.SubscribeOnUpgradeAction(l.A());
  EXPECT_EQ(speed.GetValue(), 1.0f);
  ASSERT_TRUE(speed.IsUpgradeAvailable());
  speed.UpgradeValue();
  EXPECT_EQ(speed.GetValue(), 1.5f);
  ASSERT_TRUE(speed.IsUpgradeAvailable());
  speed.UpgradeValue();
  EXPECT_EQ(speed.GetValue(), 2.0f);
  EXPECT_FALSE(speed.IsUpgradeAvailable());
  // B subscribed before A, so each of the two upgrades adds BA.
  EXPECT_EQ(l.log, "BABA");

  // Not checked by the upgrade itself; reading past the last level is an error, never a stray read.
  speed.UnsubscribeFromUpgradeAction(l.B());
  // The index goes from 2 to 3 and A is still called, so a caller has to ask IsUpgradeAvailable
  // first. Only the later read throws.
  speed.UpgradeValue();
  EXPECT_EQ(l.log, "BABAA");
  EXPECT_EQ(speed.ValueIndex(), 3u);
  EXPECT_FALSE(speed.IsUpgradeAvailable());
  EXPECT_THROW(speed.GetValue(), std::out_of_range);
}

TEST(ValueHolderUpgradableValueTest, EmptyAndSharedLists) {
  UpgradableValue<int> none(std::vector<int>{});
  EXPECT_FALSE(none.IsUpgradeAvailable());
  EXPECT_THROW(none.GetValue(), std::out_of_range);

  auto levels = std::make_shared<std::vector<int>>(std::vector<int>{5});
  UpgradableValue<int> shared(levels);
  // The one level is the current one. Once 8 is appended, index 1 exists and an upgrade can reach
  // it.
  EXPECT_FALSE(shared.IsUpgradeAvailable());
  levels->push_back(8);
  ASSERT_TRUE(shared.IsUpgradeAvailable());
  shared.UpgradeValue();
  EXPECT_EQ(shared.GetValue(), 8);
  EXPECT_THROW(UpgradableValue<int>(std::shared_ptr<std::vector<int>>{}), std::invalid_argument);
}

}  // namespace
