/*
 * Checks the trace that raising an Event hands to the registered receiver: its wording, its
 * timing, and when its text gets built. The fixture registers a Recorder before each test and
 * unregisters it afterwards, and the tests raise events and then compare what it stored. The last
 * two tests do without the fixture because they change the registration themselves.
 */
#include "framework/events/event_trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/events/event.h"

namespace {

using Kestrin::Event;
using Kestrin::EventTrace;
using Kestrin::KestrinLogType;

struct Recorder : EventTrace::Receiver {
  bool format = true;
  std::string* calls = nullptr;
  std::vector<KestrinLogType> categories;
  std::vector<std::string> texts;
  // The category is stored even when format is off, so a test can tell that a raise was traced
  // although its text was never built.
  void OnEventTrace(KestrinLogType category, const Kestrin::TraceText& text) override {
    categories.push_back(category);
    if (calls) *calls += 't';
    if (format) texts.push_back(text.Format());
  }
};

// Right is 2, not 1, so the expected text shows the enum's numeric value rather than its position
// in the list.
enum class Side { Left = 0, Right = 2 };

// Has no stream operator, so the trace text falls back to a question mark for it.
struct Unprintable {};

// Counts how often it was written out, to see whether a raise formatted its text.
struct Spot {
  int x = 0, y = 0;
  // Shared by every copy of Spot, so SetUp has to zero it before each test.
  static inline int written = 0;
};
std::ostream& operator<<(std::ostream& out, const Spot& s) {
  ++Spot::written;
  return out << '<' << s.x << ',' << s.y << '>';
}

class EventTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Spot::written = 0;
    EventTrace::SetReceiver(&recorder);
  }
  void TearDown() override { EventTrace::SetReceiver(nullptr); }
  Recorder recorder;
};

TEST_F(EventTraceTest, TextPerArityUnderTheEventsCategory) {
  Event<> ping{"Ping"};
  Event<int> tick{"CountdownTik"};
  Event<int, int> xp{"Xp"};
  Event<float, Side, const std::string&> hit{"Hit"};
  Event<Unprintable, const Spot&, bool> mixed{"Mixed"};

  ping.Call();
  tick.Call(3);
  xp.Call(10, -20);
  hit.Call(1.5f, Side::Right, "left lane");
  mixed.Call(Unprintable{}, Spot{3, -4}, true);

  // The comparison is exact, including the numbering that starts with two parameters and the two
  // spaces before parameter3.
  EXPECT_EQ(recorder.texts, (std::vector<std::string>{
                                "Ping invoked.",
                                "CountdownTik with parameter 3 invoked.",
                                "Xp with parameter1 10, parameter2 -20 invoked.",
                                "Hit with parameter1 1.5, parameter2 2,  parameter3 left lane invoked.",
                                "Mixed with parameter1 ?, parameter2 <3,-4>,  parameter3 true invoked.",
                            }));
  EXPECT_EQ(recorder.categories, std::vector<KestrinLogType>(5, KestrinLogType::Events));
}

TEST_F(EventTraceTest, HandedOverOncePerRaiseBeforeAnyCallback) {
  struct Subscriber {
    std::string* calls;
    void Hit() { *calls += 'c'; }
  };
  std::string calls;
  recorder.calls = &calls;
  Event<> event{"Ordered"};
  event.Call();
  EXPECT_EQ(calls, "t") << "a raise without subscribers still traces";

  Subscriber a{&calls}, b{&calls};
  event += Kestrin::Bind<&Subscriber::Hit>(&a);
  event += Kestrin::Bind<&Subscriber::Hit>(&b);
  calls.clear();
  event.Call();
  EXPECT_EQ(calls, "tcc");
}

TEST_F(EventTraceTest, TextIsFormattedOnlyWhenAsked) {
  Event<const Spot&> moved{"Moved"};
  recorder.format = false;
  moved.Call(Spot{1, 2});
  // The trace arrived, but nobody called Format, so the argument was never streamed.
  EXPECT_EQ(recorder.categories.size(), 1u);
  EXPECT_EQ(Spot::written, 0);

  recorder.format = true;
  moved.Call(Spot{1, 2});
  EXPECT_EQ(Spot::written, 1);
}

TEST(EventTraceReceiver, NoReceiverSkipsTheTrace) {
  Recorder recorder;
  // Registering first makes the null call replace a real receiver instead of merely repeating an
  // empty state.
  EventTrace::SetReceiver(&recorder);
  EventTrace::SetReceiver(nullptr);
  Event<int> event{"Quiet"};
  event.Call(1);
  EXPECT_TRUE(recorder.categories.empty());
}

TEST(EventTraceReceiver, DestroyedReceiverUnregistersItself) {
  auto recorder = std::make_unique<Recorder>();
  EventTrace::SetReceiver(recorder.get());
  // Recorder declares no destructor, so the unregistering has to come from the Receiver base.
  recorder.reset();
  EXPECT_EQ(EventTrace::GetReceiver(), nullptr);
  Event<> event{"AfterLogManager"};
  event.Call();  // must not reach the freed receiver
}

}  // namespace
