/*
 * Checks the event type: the order of a raise, subscribing and unsubscribing, callback equality,
 * and what happens to subscribers that are destroyed without leaving. Entries are kept in order of
 * subscription and called from the newest to the oldest. Most order checks go through Script,
 * whose subscribers write their letters into one string, so a whole raise can be compared as text.
 * The later tests use eng::Object subscribers, which an event skips once they are dead, and check
 * that dead entries are dropped before they pile up.
 */
#include "framework/events/event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

using Kestrin::Bind;
using Kestrin::Callback;
using Kestrin::Event;

// Eight plain subscribers A..H on one event. Each records its letter when called; the actor of a case
// also runs its script on its first call: "+X" subscribes X, "-X" unsubscribes X, "!" raises again.
class Script {
 public:
  struct Subscriber {
    Script* script = nullptr;
    char letter = 0;
    void Hit() { script->Called(letter); }
  };

  Script() {
    // Each subscriber points back to this Script and callbacks point into the array, so a Script
    // must not be moved.
    for (std::size_t k = 0; k < subscribers_.size(); ++k) subscribers_[k] = {this, static_cast<char>('A' + k)};
  }

  // Builds an equal callback each time for the same letter, which is why -= can remove what an
  // earlier += added. Valid letters are 'A' to 'H'.
  Callback<> Of(char letter) { return Callback<>::Of<&Subscriber::Hit>(&subscribers_[letter - 'A']); }
  /// With `deadBefore`, each letter comes after that many entries of objects destroyed before the raise.
  void Subscribe(const std::string& letters, int deadBefore = 0) {
    // Owns the doomed objects only until Subscribe returns, so they are dead before a raise while
    // their entries stay in the list.
    std::vector<std::unique_ptr<Doomed>> doomed;
    for (char c : letters) {
      for (int k = 0; k < deadBefore; ++k) {
        doomed.push_back(std::make_unique<Doomed>(this));
        event += Bind<&Doomed::Hit>(doomed.back().get());
      }
      event += Of(c);
    }
  }
  void SetAction(const std::string& action) {
    // In "B+C!" the B is the actor and "+C!" its script. An empty action gives the actor 0, which
    // matches no letter.
    actor_ = action.empty() ? 0 : action[0];
    ops_ = action.empty() ? "" : action.substr(1);
  }
  // Clears the record first. Nested raises call the event directly instead, so their letters are
  // added to those of the outer raise.
  std::string Raise() {
    calls_.clear();
    event.Call();
    return calls_;
  }

  Event<> event{"Order"};

 private:
  // Derives from eng::Object so that the event can tell that it was destroyed.
  struct Doomed : eng::Object {
    explicit Doomed(Script* s) : script(s) {}
    void Hit() { script->calls_ += '?'; }  // a destroyed subscriber must never be reached
    Script* script;
  };

  void Called(char letter) {
    calls_ += letter;
    if (letter != actor_ || acted_) return;
    // Set before the script runs, because a nested raise calls the actor again and would otherwise
    // repeat the script without end. It is not reset, so the second raise of a case changes
    // nothing.
    acted_ = true;
    char op = 0;
    // An operator stays in force for the letters after it: "-AC" removes A and then C.
    for (char c : ops_) {
      if (c == '+' || c == '-' || c == '!') {
        op = c;
        if (op == '!') event.Call();
      } else if (op == '+') {
        event += Of(c);
      } else if (op == '-') {
        event -= Of(c);
      }
    }
  }

  std::array<Subscriber, 8> subscribers_{};
  std::string calls_;
  char actor_ = 0;
  std::string ops_;
  bool acted_ = false;
};

TEST(EventRaise, FollowsTheOrderTable) {
  struct Case {
    const char* title;
    const char* subscribed;
    const char* action;
    const char* firstRaise;
    const char* secondRaise;
  };
  // A raise walks positions from the last down to the first over the live list. With ABC and C-A,
  // C runs at position 2 and removes A, which moves C to position 1, so C runs again and then B:
  // "CCB". With B+C! on AB, B adds C and raises "CBA" inside its own call, then the outer raise
  // goes on to A: "BCBAA".
  const Case cases[] = {
      {"newest first", "ABC", "", "CBA", "CBA"},
      {"no subscribers", "", "", "", ""},
      {"subscribed during the raise waits for the next", "ABC", "B+D", "CBA", "DCBA"},
      {"subscribing during the raise reallocates the list", "AB", "B+CDEFGH", "BA", "HGFEDCBA"},
      {"unsubscribing itself spares the rest", "ABC", "C-C", "CBA", "BA"},
      {"removing an earlier entry shifts the list", "ABC", "C-A", "CCB", "CB"},
      {"a duplicate runs twice", "AA", "", "AA", "AA"},
      {"steps past the shortened list are skipped", "ABCD", "D-ABC", "DD", "D"},
      {"removals on both sides", "ABC", "B-AC", "CBB", "B"},
      {"a nested raise reads its own count", "AB", "B+C!", "BCBAA", "CBA"},
      {"a nested raise, then a removal", "ABC", "C!-A", "CCBACB", "CB"},
  };
  eng::LogCapture logs;  // the duplicate case reports itself
  // With dead entries between the letters the list is compacted after the first outermost raise; the
  // orders must not change, nested raises included.
  for (int deadBefore : {0, 20}) {
    // The same table runs with 0 and with 20 dead entries before each letter, so ABC becomes a
    // list of 63 entries.
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.title) + (deadBefore ? ", among dead entries" : ""));
      Script script;
      script.Subscribe(c.subscribed, deadBefore);
      script.SetAction(c.action);
      EXPECT_EQ(script.Raise(), c.firstRaise);
      EXPECT_EQ(script.Raise(), c.secondRaise);
      // Every live entry runs once in the second raise, which acts on nothing: only they are left.
      EXPECT_EQ(script.event.SubscriberCount(), std::string(c.secondRaise).size());
    }
  }
}

TEST(EventRaise, ExceptionLeavesAtOnceAndKeepsTheList) {
  struct Thrower {
    std::string* calls;
    bool armed = true;
    void Hit() {
      *calls += 'T';
      // Throws only once: disarmed before the throw, it lets the second raise run to the end.
      if (armed) {
        armed = false;
        throw std::runtime_error("boom");
      }
    }
  };
  Script script;
  std::string calls;
  Thrower thrower{&calls};
  // The order of subscription is A, thrower, C, so a raise reaches C first, then the thrower, and
  // A last.
  script.Subscribe("A");
  script.event += Bind<&Thrower::Hit>(&thrower);
  script.Subscribe("C");

  EXPECT_THROW(script.Raise(), std::runtime_error);
  EXPECT_EQ(calls, "T");
  EXPECT_EQ(script.event.SubscriberCount(), 3u);
  EXPECT_EQ(script.Raise(), "CA") << "A was not reached by the failed raise and runs now";
  // Both raises reached the thrower. Its record is a separate string that Raise does not clear.
  EXPECT_EQ(calls, "TT");
}

TEST(EventRaise, PassesTheArgumentsInOrderAndReferencesAsThemselves) {
  struct Receiver {
    int number = 0;
    float ratio = 0;
    const std::vector<int>* list = nullptr;
    void On(int n, float r, const std::vector<int>& l) {
      number = n;
      ratio = r;
      list = &l;
    }
  };
  Event<int, float, const std::vector<int>&> event{"Three"};
  Receiver receiver;
  event += Bind<&Receiver::On>(&receiver);
  const std::vector<int> list{1, 2};
  event.Call(7, 0.25f, list);
  EXPECT_EQ(receiver.number, 7);
  EXPECT_EQ(receiver.ratio, 0.25f);
  // Comparing addresses shows that the receiver got the caller's own vector and not a copy.
  EXPECT_EQ(receiver.list, &list);
}

// --- subscribe and unsubscribe ---------------------------------------------------------------------

TEST(EventSubscribe, DuplicateIsReportedNamingTheEventAndStillAppended) {
  eng::LogCapture logs;
  Script script;
  script.Subscribe("AA");
  // One entry for two subscriptions: only the second finds an equal callback already there.
  ASSERT_EQ(logs.Entries().size(), 1u);
  EXPECT_EQ(logs.Entries()[0].type, eng::LogType::Exception);
  EXPECT_EQ(logs.Entries()[0].message, "Event duplicate subscription detected: Order");
  EXPECT_EQ(script.Raise(), "AA");

  // Takes away one of the two equal entries, so A still runs once afterwards, and nothing more is
  // logged.
  script.event -= script.Of('A');
  EXPECT_EQ(script.Raise(), "A");
  EXPECT_EQ(logs.Entries().size(), 1u);
}

TEST(EventUnsubscribe, RemovesTheEarliestEqualEntry) {
  eng::LogCapture logs;
  Script script;
  script.Subscribe("ABA");
  script.event -= script.Of('A');
  // The list A, B, A becomes B, A and runs as "AB". Removing the later A would leave A, B and give
  // "BA".
  EXPECT_EQ(script.Raise(), "AB") << "the later A must be the one kept";
}

TEST(EventUnsubscribe, UnknownCallbackChangesNothingAndLogsNothing) {
  eng::LogCapture logs;
  Script script;
  script.Subscribe("AB");
  script.event -= script.Of('C');
  EXPECT_EQ(script.event.SubscriberCount(), 2u);
  EXPECT_EQ(script.Raise(), "BA");
  EXPECT_TRUE(logs.Entries().empty());
}

TEST(EventAssign, WritingBackTheSameEventKeepsIt) {
  static_assert(!std::is_copy_constructible_v<Event<>> && !std::is_move_constructible_v<Event<int>>);
  eng::LogCapture logs;
  Script script;
  Event<>& event = script.event;
  // The sum changes the event in place and returns that same event, so the assignment gives the
  // event to itself and must keep its list without logging.
  event = event + script.Of('A');
  event = event + script.Of('B');
  event = event - script.Of('A');
  // This check also subscribes C, which is why the raise below gives "CB" after A was removed.
  EXPECT_EQ(&(event + script.Of('C')), &event);
  EXPECT_EQ(script.Raise(), "CB");
  EXPECT_TRUE(logs.Entries().empty());

  Event other{"Other"};  // the parameterless event, deduced
  // Assigning a different event leaves the target's list and name as they were and logs one error
  // with the target's name.
  other = event;
  EXPECT_EQ(other.SubscriberCount(), 0u) << "an event is never replaced by another";
  EXPECT_EQ(other.Name(), "Other");
  EXPECT_EQ(logs.Count(eng::LogType::Error, "Other"), 1);
}

// --- callback identity -----------------------------------------------------------------------------

struct Twin {
  int hits = 0;
  void First() { ++hits; }
  void Second() { ++hits; }  // same body as First: must still be another function
};
int freeHits = 0;
// Two functions with the same body; callbacks to them must compare as different even so.
void FreeFirst() { ++freeHits; }
void FreeSecond() { ++freeHits; }

TEST(EventCallback, EqualOnlyForTheSameFunctionAndObject) {
  Twin a, b;
  struct Pair {
    const char* title;
    Callback<> left, right;
    bool equal;
  };
  // Equality needs both the same function and the same object. The last two rows show that Bind
  // and Callback::Of give equal callbacks, so one may be used to remove what the other added.
  const Pair pairs[] = {
      {"same method, same object", Callback<>::Of<&Twin::First>(&a), Callback<>::Of<&Twin::First>(&a), true},
      {"same method, two objects", Callback<>::Of<&Twin::First>(&a), Callback<>::Of<&Twin::First>(&b), false},
      {"twin methods, same object", Callback<>::Of<&Twin::First>(&a), Callback<>::Of<&Twin::Second>(&a), false},
      {"same free function", Callback<>::Of<&FreeFirst>(), Callback<>::Of<&FreeFirst>(), true},
      {"twin free functions", Callback<>::Of<&FreeFirst>(), Callback<>::Of<&FreeSecond>(), false},
      {"Bind makes the same member callback", Bind<&Twin::First>(&a), Callback<>::Of<&Twin::First>(&a), true},
      {"Bind makes the same free callback", Bind<&FreeFirst>(), Callback<>::Of<&FreeFirst>(), true},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.title);
    EXPECT_EQ(p.left == p.right, p.equal);
  }
}

TEST(EventCallback, SameMethodOnTwoObjectsIsTwoSubscribers) {
  eng::LogCapture logs;
  Event<> event{"Twins"};
  Twin a, b;
  event += Bind<&Twin::First>(&a);
  event += Bind<&Twin::First>(&b);
  event.Call();
  // The second subscription shares the method but not the object, so it must not be reported as a
  // duplicate.
  EXPECT_TRUE(logs.Entries().empty());
  EXPECT_EQ(a.hits, 1);
  EXPECT_EQ(b.hits, 1);

  // Removes b's entry only: a goes on to 2 hits while b stays at 1.
  event -= Bind<&Twin::First>(&b);
  event.Call();
  EXPECT_EQ(a.hits, 2);
  EXPECT_EQ(b.hits, 1);
}

// --- liveness of eng::Object subscribers -----------------------------------------------------------

struct Listener {
  // An interface with no link to eng::Object, so a pointer to it does not show by its type that
  // the subscriber's life can be watched.
  virtual ~Listener() = default;
  virtual void OnPing() = 0;
};

// With two base classes, the same object can be bound as a Probe or through its Listener part.
struct Probe : eng::Object, Listener {
  explicit Probe(std::string* calls, char letter) : calls(calls), letter(letter) {}
  void Hit() { *calls += letter; }
  void OnPing() override { *calls += letter; }
  std::string* calls;
  char letter;
};

struct Plain {
  std::string* calls;
  // This subscriber is no eng::Object. It runs next to the watched ones to show that a raise still
  // reaches the rest of the list.
  void Hit() { *calls += 'p'; }
};

class EventLiveness : public ::testing::Test {
 protected:
  std::string calls;
  Event<> event{"Liveness"};
  Plain plain{&calls};
};

TEST_F(EventLiveness, DestroyedObjectStaysSubscribedButIsNotCalled) {
  auto probe = std::make_unique<Probe>(&calls, 'o');
  event += Bind<&Probe::Hit>(probe.get());
  event += Bind<&Plain::Hit>(&plain);
  event.Call();
  EXPECT_EQ(calls, "po");

  // Destroys the subscriber without unsubscribing it, the case this group of tests is about.
  probe.reset();
  calls.clear();
  event.Call();
  EXPECT_EQ(calls, "p");
  // The count includes dead entries: a single one is skipped by the raise but not dropped from so
  // short a list.
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST_F(EventLiveness, ObjectBoundThroughAnInterfaceIsWatchedToo) {
  auto probe = std::make_unique<Probe>(&calls, 'o');
  // The cast throws away the static type, so the event must still find out through the interface
  // pointer that the object has died.
  event += Bind<&Listener::OnPing>(static_cast<Listener*>(probe.get()));
  probe.reset();
  event.Call();
  EXPECT_EQ(calls, "");
}

TEST_F(EventLiveness, NewObjectAtTheAddressOfADeadOneIsAnotherSubscriber) {
  eng::LogCapture logs;
  // A buffer of the test's own makes sure that the second object gets the address of the first,
  // which separate allocations could not promise. The objects in it have no owner, so their
  // destructors are called by hand.
  alignas(Probe) unsigned char storage[sizeof(Probe)];
  Probe* dead = new (storage) Probe(&calls, 'd');
  event += Bind<&Probe::Hit>(dead);
  dead->~Probe();
  Probe* fresh = new (storage) Probe(&calls, 'f');
  ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(dead));

  event += Bind<&Probe::Hit>(fresh);
  // Both entries have the same method and address, so comparing only these would report a
  // duplicate.
  EXPECT_TRUE(logs.Entries().empty()) << "not a duplicate of the dead subscriber";
  event.Call();
  EXPECT_EQ(calls, "f");

  event -= Bind<&Probe::Hit>(fresh);
  calls.clear();
  event.Call();
  EXPECT_EQ(calls, "") << "unsubscribing must remove the live entry, not the dead one";
  // The entry left is the dead one, which the raise above skipped.
  EXPECT_EQ(event.SubscriberCount(), 1u);
  fresh->~Probe();
}

// --- dead entries do not pile up -----------------------------------------------------------------

struct Owner : eng::Object {
  explicit Owner(std::string* calls) : calls(calls) {}
  void Hit() { *calls += 'o'; }
  std::string* calls;
};

TEST_F(EventLiveness, OwnersThatDieSubscribedKeepTheListBounded) {
  // Each level's owners subscribe and are destroyed without leaving, as a level's tiles are; some
  // levels raise the event, some never do.
  event += Bind<&Plain::Hit>(&plain);
  constexpr int kOwnersPerLevel = 50;
  std::size_t largest = 0;
  // owners is local to each round, so its 50 objects die at the end of it while their entries
  // remain.
  for (int level = 0; level < 200; ++level) {
    std::vector<std::unique_ptr<Owner>> owners;
    for (int k = 0; k < kOwnersPerLevel; ++k) {
      owners.push_back(std::make_unique<Owner>(&calls));
      event += Bind<&Owner::Hit>(owners.back().get());
    }
    if (level % 3 == 0) {
      calls.clear();
      event.Call();
      // The plain subscriber joined first and so runs last. Exactly 50 letters before it mean that
      // no dead owner was called and no live one was lost.
      EXPECT_EQ(calls, std::string(kOwnersPerLevel, 'o') + "p");
    }
    // Measured while this level's owners still live, so at least their 50 entries and the plain
    // one are in the list.
    largest = std::max(largest, event.SubscriberCount());
  }
  // Without compaction 200 levels of 50 owners and the plain subscriber would give 10,001. The
  // limit of 200 leaves room for dead entries of a few levels.
  EXPECT_LE(largest, 4u * kOwnersPerLevel) << "10,001 entries without compaction";
  calls.clear();
  event.Call();
  EXPECT_EQ(calls, "p");
}

TEST_F(EventLiveness, OwnersSubscribedDuringRaisesKeepTheListBounded) {
  // A callback that makes new subscribers during every raise: the list may only be dropped afterwards.
  struct Spawner {
    Event<>* event;
    std::string* calls;
    std::vector<std::unique_ptr<Owner>> spawned;
    void Hit() {
      *calls += 's';
      // Appends 30 entries to the list the raise is walking. They are not called by this raise but
      // by the next one.
      for (int k = 0; k < 30; ++k) {
        spawned.push_back(std::make_unique<Owner>(calls));
        *event += Bind<&Owner::Hit>(spawned.back().get());
      }
    }
  };
  Spawner spawner{&event, &calls, {}};
  event += Bind<&Plain::Hit>(&plain);
  event += Bind<&Spawner::Hit>(&spawner);
  std::size_t largest = 0;
  // Keeps the owners of the last raise alive through this one, since the raise has to reach them
  // as live subscribers.
  std::vector<std::unique_ptr<Owner>> previous;  // spawned by the last raise, called by this one
  for (int raise = 0; raise < 100; ++raise) {
    calls.clear();
    event.Call();
    // The first raise finds only the spawner and, after it, the older plain subscriber. Each later
    // raise first runs the 30 owners that the raise before it added.
    EXPECT_EQ(calls, raise == 0 ? "sp" : std::string(30, 'o') + "sp");
    largest = std::max(largest, event.SubscriberCount());
    previous = std::move(spawner.spawned);  // the owners called just now die here
    // A vector that was moved from has no promised contents, so it is emptied before the spawner
    // fills it again.
    spawner.spawned.clear();
  }
  // When measured, 62 entries are live: the two fixed ones, the 30 owners just called and the 30
  // just added. The limit is about twice that.
  EXPECT_LE(largest, 128u) << "3,002 entries without compaction";
}

}  // namespace
