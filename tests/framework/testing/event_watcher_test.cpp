/*
 * Checks a helper that subscribes to events and records each raise, both as readable text and as
 * typed arguments. Watching adds one subscription per event, however often the event is named, and
 * destroying the watcher takes its subscriptions away. The events belong to the fixture and
 * outlive the watchers and handlers made in the test bodies.
 */
#include "framework/testing/event_watcher.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/events/event.h"

namespace {

using Kestrin::Bind;
using Kestrin::Event;
using Kestrin::Testing::EventWatcher;

enum class Mode { Default = 0, Arena = 2 };

class EventWatcherTest : public ::testing::Test {
 protected:
  Event<> started{"Started"};
  Event<int> tik{"Tik"};
  Event<Mode, const std::string&, float> entered{"Entered"};
  Event<> unwatched{"Unwatched"};
};

TEST_F(EventWatcherTest, RecordsRaisesInOrderWithTheirArguments) {
  // A handler subscribed before the watcher raises another event from inside the first raise: the
  // watcher still sees the outer raise first.
  struct Relay {
    Event<int>* tik;
    void OnStarted() { tik->Call(3); }
  };
  Relay relay{&tik};
  started += Bind<&Relay::OnStarted>(&relay);

  EventWatcher watch;
  watch.Watch(started).Watch(tik).Watch(entered).Watch(tik);  // the second tik changes nothing
  started.Call();
  tik.Call(-1);
  entered.Call(Mode::Arena, "tip-toe", 0.25f);
  unwatched.Call();

  EXPECT_EQ(watch.Raises(),
            (std::vector<std::string>{"Started", "Tik(3)", "Tik(-1)", "Entered(2, tip-toe, 0.25)"}));
  // One nested raise from the relay and one direct raise. Had the second Watch(tik) subscribed
  // again, this would be 4.
  EXPECT_EQ(watch.Count(tik), 2u);
  EXPECT_EQ(watch.Count(unwatched), 0u);
  EXPECT_EQ(watch.Arguments(tik), (std::vector<std::tuple<int>>{{3}, {-1}}));
  const auto entries = watch.Arguments(entered);
  ASSERT_EQ(entries.size(), 1u);
  // The string was a temporary that died with the call, so the record needs a copy of its own.
  EXPECT_EQ(entries[0], std::make_tuple(Mode::Arena, std::string("tip-toe"), 0.25f));
  EXPECT_TRUE(watch.Arguments(unwatched).empty());

  watch.Clear();
  EXPECT_TRUE(watch.Raises().empty());
  EXPECT_TRUE(watch.Arguments(tik).empty());
  // Clear drops the records but keeps the subscriptions, so this raise is recorded as the first.
  tik.Call(7);
  EXPECT_EQ(watch.Raises(), std::vector<std::string>{"Tik(7)"});
  // The relay is local to the test while the event is not, so it must be unsubscribed before it
  // goes out of scope.
  started -= Bind<&Relay::OnStarted>(&relay);
}

TEST_F(EventWatcherTest, LeavesTheEventsWhenDestroyed) {
  {
    EventWatcher watch;
    watch.Watch(started).Watch(tik);
    EXPECT_EQ(started.SubscriberCount(), 1u);
  }
  EXPECT_EQ(started.SubscriberCount(), 0u);
  EXPECT_EQ(tik.SubscriberCount(), 0u);
  started.Call();  // nothing left to reach the destroyed watcher
}

}  // namespace
