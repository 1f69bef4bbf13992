/*
 * Checks that a SubscriptionSet removes what it added, whether it is cleared, destroyed, or
 * cleared from inside one of its own handlers. Handlers append to a string, so a single comparison
 * shows which ones ran and in what order.
 */
#include "framework/events/subscriptions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "framework/events/event.h"

namespace {

using Kestrin::Bind;
using Kestrin::Event;
using Kestrin::SubscriptionSet;

struct SetOwner {
  std::string calls;
  // Declared after calls, so it is destroyed first and unsubscribes while the string its handlers
  // write to still exists.
  SubscriptionSet listening;
  void OnPing() { calls += "ping "; }
  void OnTik(int n) { calls += "tik" + std::to_string(n) + " "; }
};

class Subscriptions : public ::testing::Test {
 protected:
  Event<> ping{"Ping"};
  Event<int> tik{"Tik"};
  eng::LogCapture logs;
};

TEST_F(Subscriptions, EnableAndDisableCyclesLeaveNothingBehind) {
  SetOwner l;
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    l.listening.Add(ping, Bind<&SetOwner::OnPing>(&l)).Add(tik, Bind<&SetOwner::OnTik>(&l));  // "enable"
    EXPECT_EQ(l.listening.Count(), 2u);
    ping.Call();
    tik.Call(cycle);
    l.listening.Clear();  // "disable"
    EXPECT_EQ(l.listening.Count(), 0u);
    ping.Call();
    // A handler left behind would add "tik9" to the text compared at the end.
    tik.Call(9);
    EXPECT_EQ(ping.SubscriberCount(), 0u);
    EXPECT_EQ(tik.SubscriberCount(), 0u);
  }
  EXPECT_EQ(l.calls, "ping tik0 ping tik1 ping tik2 ");
  EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(Subscriptions, DestroyingTheSetUnsubscribes) {
  SetOwner other;
  ping += Bind<&SetOwner::OnPing>(&other);
  {
    SetOwner l;
    l.listening.Add(ping, Bind<&SetOwner::OnPing>(&l));
    // The same method bound to two objects makes two separate entries, so destroying the inner set
    // must leave the outer one alone.
    EXPECT_EQ(ping.SubscriberCount(), 2u);
  }
  EXPECT_EQ(ping.SubscriberCount(), 1u);
  ping.Call();
  EXPECT_EQ(other.calls, "ping ");
}

TEST_F(Subscriptions, KeepsTheEventsOwnRulesForDuplicates) {
  SetOwner l;
  ping += Bind<&SetOwner::OnPing>(&l);  // subscribed by hand as well
  l.listening.Add(ping, Bind<&SetOwner::OnPing>(&l));
  // The duplicate is logged but still added, which is why one raise below calls the handler twice.
  EXPECT_EQ(logs.Count(eng::LogType::Exception, "Event duplicate subscription detected: Ping"), 1);
  ping.Call();
  EXPECT_EQ(l.calls, "ping ping ");

  l.listening.Clear();  // removes one of the two equal entries, the hand-made subscription stays
  l.calls.clear();
  ping.Call();
  EXPECT_EQ(l.calls, "ping ");
}

TEST_F(Subscriptions, AHandlerMayClearItsOwnSetDuringTheRaise) {
  struct SelfClearing {
    std::string* calls;
    SubscriptionSet listening;
    void OnPing() {
      *calls += "self ";
      listening.Clear();
    }
  };
  SetOwner before;
  std::string calls;
  SelfClearing self{&calls, {}};
  ping += Bind<&SetOwner::OnPing>(&before);
  self.listening.Add(ping, Bind<&SelfClearing::OnPing>(&self));
  // The first raise removes the handler while it is running. The second shows that it is gone and
  // that the other subscriber was called both times.
  ping.Call();
  ping.Call();
  EXPECT_EQ(calls, "self ");
  EXPECT_EQ(before.calls, "ping ping ");
}

}  // namespace
