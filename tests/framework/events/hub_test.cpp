/*
 * Checks event hubs, which a macro builds from a list of names and argument types. A three-entry
 * sample hub covers the declaration itself, and the framework's own Events hub is compared with a
 * full table of names and signatures. Hub events are static and outlive a test, so a test that
 * subscribes a local counter has to remove it again, by hand or through the static reset.
 */
#include "framework/events/hub.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/static_reset.h"
#include "framework/events/events.h"

namespace {

using Kestrin::Event;
using Kestrin::Events;
using Kestrin::IEvent;

// The preprocessor does not treat angle brackets as grouping, so the comma in std::pair<int, int>
// splits that type into two macro arguments. The hub macro has to put them back together, which
// the assertion on Pair below checks at compile time.
#define TEST_SAMPLE_HUB(X)             \
  X(Plain)                             \
  X(Pair, std::pair<int, int>)         \
  X(Three, int, const std::string&, float)

KESTRIN_DECLARE_HUB(SampleHub, TEST_SAMPLE_HUB);

static_assert(std::is_same_v<decltype(SampleHub::Plain), Event<>>);
static_assert(std::is_same_v<decltype(SampleHub::Pair), Event<std::pair<int, int>>>);
static_assert(std::is_same_v<decltype(SampleHub::Three), Event<int, const std::string&, float>>);

struct HubCounter {
  int hits = 0;
  void Hit() { ++hits; }
  // Adds both halves, so a pair of 2 and 3 gives 5 only if it arrives whole.
  void HitPair(std::pair<int, int> p) { hits += p.first + p.second; }
};

TEST(HubSetUp, DeclaresOneNamedEventPerEntryInOrder) {
  const auto& all = SampleHub::AllEvents();
  ASSERT_EQ(all.size(), 3u);
  // Comparing addresses shows that the list points at the hub's static members and holds no
  // copies.
  EXPECT_EQ(all[0], &SampleHub::Plain);
  EXPECT_EQ(all[1], &SampleHub::Pair);
  EXPECT_EQ(all[2], &SampleHub::Three);
  EXPECT_EQ(SampleHub::Pair.Name(), "Pair");

  HubCounter counter;
  SampleHub::Pair += Kestrin::Bind<&HubCounter::HitPair>(&counter);
  SampleHub::Pair.Call({2, 3});
  EXPECT_EQ(counter.hits, 5);
  // A fresh Bind of the same method and object matches the earlier one, which is how the entry is
  // found. Leaving it in would keep a pointer to a counter that is about to go out of scope.
  SampleHub::Pair -= Kestrin::Bind<&HubCounter::HitPair>(&counter);
}

TEST(HubSetUp, TestResetClearsEverySubscriberOfEveryHub) {
  HubCounter counter;
  Events::SceneLoaded += Kestrin::Bind<&HubCounter::Hit>(&counter);
  // Subscribes by assigning a sum instead of using +=, so the reset is also checked against
  // entries that came in that way.
  Events::OnUpdate = Events::OnUpdate + Kestrin::Bind<&HubCounter::Hit>(&counter);
  SampleHub::Plain += Kestrin::Bind<&HubCounter::Hit>(&counter);

  eng::StaticResets::RunAll();

  for (const auto* hub : {&Events::AllEvents(), &SampleHub::AllEvents()})
    for (const IEvent* event : *hub) EXPECT_EQ(event->SubscriberCount(), 0u) << event->Name();
  Events::SceneLoaded.Call();
  EXPECT_EQ(counter.hits, 0);
}

TEST(HubEvents, HoldsItsEventsInOrderNamedAfterTheirFields) {
  enum Kind { None, Int, IntInt };
  struct Expected {
    std::string_view name;
    Kind kind;
  };
  // Rows are matched by index, so adding, removing or moving an event in the hub needs the same
  // change here.
  const Expected expected[] = {
      {"ApplicationPaused", None},
      {"ApplicationResumed", None},
      {"SceneLoaded", None},
      {"OnUpdate", None},
      {"PointerDown", None},
      {"PointerUp", None},
      {"PointerStay", None},
      {"SoundEnabled", None},
      {"SoundDisabled", None},
      {"RequestCountdown", None},
      {"CountdownStart", None},
      {"CountdownTik", Int},
      {"CountdownPreFinish", None},
      {"CountdownPostFinish", None},
      {"CountdownUI_Hidden", None},
      {"RequestDebugPanelShow", None},
      {"RequestDebugPanelHide", None},
      {"DebugPanelRequestPause", None},
      {"DebugPanelRequestResume", None},
      {"FakePlayerNameChanged", None},
      {"LocationExperienceIncreased", IntInt},
      {"RequestLocationUpdateToActual", None},
      {"RequestBuyPowerUpTutorialScreen", None},
      {"RequestActivatePowerUpTutorialScreen", None},
      {"RequestShowTrellonFuelTutorial", None},
      {"ShowTrellonFuelTutorialStarted", None},
      {"ShowTrellonFuelTutorialFinished", None},
      {"RequestShowTrellonCountdownTutorial", None},
      {"ShowTrellonCountdownTutorialStarted", None},
      {"ShowTrellonCountdownTutorialFinished", None},
      {"RequestShowTrellonPushesTutorial", None},
      {"RequestShowTrellonMoveForwardTutorial", None},
      {"ShowTrellonMoveForwardTutorialStarted", None},
      {"ShowTrellonMoveForwardTutorialFinished", None},
  };
  const auto& all = Events::AllEvents();
  // Stops the test on a size mismatch, because the loop below would otherwise read past the end of
  // the table when the hub is longer.
  ASSERT_EQ(all.size(), std::size(expected));
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(all[i]->Name(), expected[i].name);
    // The list holds base pointers, and the cast gives null unless the argument types match
    // exactly, so a changed signature fails here.
    const bool kindMatches = expected[i].kind == None     ? dynamic_cast<Event<>*>(all[i]) != nullptr
                             : expected[i].kind == Int    ? dynamic_cast<Event<int>*>(all[i]) != nullptr
                                                          : dynamic_cast<Event<int, int>*>(all[i]) != nullptr;
    EXPECT_TRUE(kindMatches);
  }
  // Indexes start at zero, so 11 is the twelfth row of the table.
  EXPECT_EQ(&Events::CountdownTik, all[11]);
  EXPECT_EQ(Events::CountdownTik.Name(), "CountdownTik");
}

}  // namespace
