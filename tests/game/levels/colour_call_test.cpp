// The colour call on the test host's fixed clock: the order and frames of its events, the waits that add
// the frame time from the frame they begin and keep the overshoot, stops, restarts, the refusal once the
// game is over, time scale 0, the tick count read before every tick, and the pickers the weights choose.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/events/callback.h"
#include "framework/events/subscriptions.h"
#include "game/flow/game_events.h"
#include "game/levels/colour_call/next_tile_content_select_manager.h"
#include "game/levels/tile_content.h"
#include "tests/game/flow/flow_world.h"

namespace {

using namespace Zarvik::Game;
using Manager = NextTileContentSelectManager;

// Drives the colour call through its global events and checks what a listener sees. CallWorld sets
// the tile timings, starts a level, creates the manager and subscribes a recorder, then begins
// play. A test normally gives contents with weights, makes a request and steps frames; each event
// is stored with its frame and the manager's passed and remaining time at that moment. The picker
// tests skip the countdown and draw from the manager's strategy directly. Event equality compares
// floats exactly, which works because the recorded runs use steps and waits that are exact binary
// fractions.
struct Event {
  std::string what;
  int frame;
  float passed;
  float left;
  friend bool operator==(const Event&, const Event&) = default;
};
// Lets a failed comparison of event lists print readable entries instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.what << "@" << e.frame << " passed " << e.passed << " left " << e.left;
}

// A game state running a level that does not react to the call (the fall-away floors), the manager, a few
// contents and a recorder of the call's events with the frame each came in.
struct CallWorld {
  flow_test::FlowWorld world;
  Manager* call = nullptr;
  std::vector<TileContent> contents;
  std::vector<Event> events;
  int frame = 0;
  Kestrin::SubscriptionSet listening;

  // The defaults make a call of 1 + 3 * 0.5 = 2.5 seconds. Each content's hash is its index, so
  // the number in a recorded "start 0" or "end 0" is also a position in the contents.
  explicit CallWorld(int contentCount = 3, float preTik = 1, float tik = 0.5f, int tiks = 3) {
    world.settings->tileSettings.preTikDelay = preTik;
    world.settings->tileSettings.tikDelay = tik;
    world.settings->tileSettings.defaultTikCount = tiks;
    world.LobbyWith("Level", flow_test::LevelSpec("LevelFallio").NoPodium());
    call = world.host.GetEngine().CreateGameObject("Colour call")->AddComponent<Manager>();
    // Sized once here and not changed afterwards, because the manager is given pointers to these
    // elements and growing the vector could move them.
    contents.resize(static_cast<std::size_t>(contentCount));
    for (int i = 0; i < contentCount; ++i) contents[static_cast<std::size_t>(i)].SetContentHash(i);
    // The handlers are bound to this object's address, so a CallWorld must not be copied or moved
    // while it listens.
    listening.Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&CallWorld::OnStart>(this))
        .Add(GameEvents::TrackTikNextTileWithContent, Kestrin::Bind<&CallWorld::OnTik>(this))
        .Add(GameEvents::FinishTrackNextTileWithContent, Kestrin::Bind<&CallWorld::OnFinish>(this));
    world.Play();
  }

  std::vector<const TileContent*> Contents() const {
    std::vector<const TileContent*> out;
    for (const auto& c : contents) out.push_back(&c);
    return out;
  }
  // Weights pair with contents by position, and the list may be shorter or hold zero or negative
  // numbers for the bad-input cases.
  void Give(const std::vector<int>& weights) { GameEvents::SetTrackNextTileWithContentTilesContent.Call(Contents(), weights); }
  /// One frame of `delta` so the request's own frame time is known, then the request; frames count from it.
  void Request(float delta) {
    world.host.Step(1, delta);
    // Reset after the step and before the request: events of the step are dropped, while a start
    // raised inside the request is kept as frame 0.
    frame = 0;
    events.clear();
    GameEvents::RequestTrackNextTileWithContent.Call();
  }
  void Frames(int n, float delta) {
    for (int i = 0; i < n; ++i) {
      // Counted before the step, so an event raised during the first step after a request has
      // frame 1.
      ++frame;
      world.host.Step(1, delta);
    }
  }

  void Record(std::string what) {
    // The times are read inside the event's callback, so they show what the manager reports to a
    // listener at that very moment.
    events.push_back({std::move(what), frame, call->GetCountdownPassedTime(), call->GetTimeToCountdownFinish()});
  }
  void OnStart(const TileContent* c) { Record("start " + std::to_string(c->GetContentHash())); }
  void OnTik(int left) { Record("tik " + std::to_string(left)); }
  void OnFinish(const TileContent* c) { Record("end " + std::to_string(c->GetContentHash())); }
  // Keeps the word before the first space, so "tik 3" becomes "tik" and the order can be checked
  // apart from the numbers.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.what.substr(0, e.what.find(' ')));
    return out;
  }
};

TEST(ColourCall, TheWorkedNumbersOnTheFixedClock) {
  CallWorld w(1, 1, 0.5f, 3);
  w.Give({1});
  EXPECT_FLOAT_EQ(w.call->GetTotalCountdownTime(), 2.5f);
  w.Request(1.0f / 64);
  // The start comes from inside the request.
  ASSERT_EQ(w.events.size(), 1u);
  EXPECT_TRUE(w.call->IsCountdownRunning());
  EXPECT_EQ(w.call->TryGetNextContent(), &w.contents[0]);
  w.Frames(200, 1.0f / 64);
  // At 64 steps a second the frame is the passed time times 64: the first tick at 1 s is frame 64,
  // then 1.5 s is 96, 2 s is 128 and the end at 2.5 s is 160. The remaining time is 2.5 less the
  // passed time. The run goes on to frame 200 to show that nothing follows the end.
  const std::vector<Event> expected = {
      {"start 0", 0, 0, 2.5f}, {"tik 3", 64, 1, 1.5f}, {"tik 2", 96, 1.5f, 1}, {"tik 1", 128, 2, 0.5f}, {"end 0", 160, 2.5f, 0}};
  EXPECT_EQ(w.events, expected);
  EXPECT_FALSE(w.call->IsCountdownRunning());
  EXPECT_EQ(w.call->TryGetNextContent(), &w.contents[0]) << "kept after the call";
  EXPECT_FLOAT_EQ(w.call->GetTimeToCountdownFinish(), 0);
}

// With steps of 0.3125 the 1 s wait is first covered at 4 steps, 1.25 s. The next wait runs to
// 1.25 + 0.5 = 1.75 and is covered at 6 steps, 1.875 s; then 2.375 is covered at 2.5 and 3.0 at
// 3.125. The whole call therefore outlasts its nominal 2.5 s, and the remaining time stays at 0
// instead of going negative.
TEST(ColourCall, AFrameLongerThanTheWaitCarriesItsOvershootIntoThePassedTime) {
  CallWorld w(1, 1, 0.5f, 3);
  w.Give({1});
  w.Request(0.3125f);
  w.Frames(12, 0.3125f);
  // The request's frame already counts 0.3125; each wait is measured from where the last one overshot.
  const std::vector<Event> expected = {{"start 0", 0, 0, 2.5f},
                                       {"tik 3", 4, 1.25f, 1.25f},
                                       {"tik 2", 6, 1.875f, 0.625f},
                                       {"tik 1", 8, 2.5f, 0},
                                       {"end 0", 10, 3.125f, 0}};
  EXPECT_EQ(w.events, expected);
}

TEST(ColourCall, StopsRestartsRefusalsAndTimeScaleZero) {
  const float dt = 1.0f / 64;
  {
    SCOPED_TRACE("a stop during the ticks: no end, not running at once");
    CallWorld w;
    w.Give({1, 1, 1});
    w.Request(dt);
    // Frame 100 lies between the second tick at 96 and the third at 128, so exactly two ticks come
    // before the stop.
    w.Frames(100, dt);
    GameEvents::RequestStopTrackNextTileWithContent.Call();
    EXPECT_FALSE(w.call->IsCountdownRunning());
    EXPECT_FLOAT_EQ(w.call->GetCountdownPassedTime(), 0);
    w.Frames(300, dt);
    EXPECT_EQ(w.Names(), (std::vector<std::string>{"start", "tik", "tik"}));
  }
  {
    SCOPED_TRACE("a request during a call starts it over without an end");
    CallWorld w;
    w.Give({1, 1, 1});
    w.Request(dt);
    w.Frames(70, dt);
    // Called directly because Request would clear the recorded events and restart the frame count,
    // hiding the first call's start and tick.
    GameEvents::RequestTrackNextTileWithContent.Call();
    EXPECT_EQ(w.events.back().what.substr(0, 5), "start");
    EXPECT_EQ(w.events.back().frame, 70);
    w.Frames(300, dt);
    EXPECT_EQ(w.Names(), (std::vector<std::string>{"start", "tik", "start", "tik", "tik", "tik", "end"}));
    EXPECT_EQ(w.events.back().frame, 70 + 160) << "the new call runs its whole time";
  }
  {
    SCOPED_TRACE("a request once the game is won starts nothing");
    CallWorld w;
    w.Give({1, 1, 1});
    w.Request(dt);
    w.Frames(200, dt);
    const TileContent* last = w.call->TryGetNextContent();
    w.world.Game()->TrySuccessGame();
    // Request empties the list first, so an empty list afterwards means that this request raised
    // nothing, not even a start.
    w.Request(dt);
    w.Frames(200, dt);
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(w.call->IsCountdownRunning());
    EXPECT_EQ(w.call->TryGetNextContent(), last);
  }
  {
    SCOPED_TRACE("time scale 0 holds the call");
    CallWorld w;
    w.Give({1, 1, 1});
    w.Request(dt);
    w.Frames(70, dt);
    eng::Time::setTimeScale(0);
    const float passed = w.call->GetCountdownPassedTime();
    // Frames are still stepped while the scale is 0; 500 of them would finish the call many times
    // over if the waits ignored the scale.
    w.Frames(500, dt);
    EXPECT_FLOAT_EQ(w.call->GetCountdownPassedTime(), passed);
    EXPECT_EQ(w.Names(), (std::vector<std::string>{"start", "tik"}));
    // The scale is set through a static call and is not tied to this world, so it goes back to 1
    // here, which also lets the call run to its end.
    eng::Time::setTimeScale(1);
    w.Frames(200, dt);
    EXPECT_EQ(w.Names().back(), "end");
  }
}

// The number a tick carries is the current count less the ticks already made. The first is 3 - 0 =
// 3; the listener then sets the count to 2, so the second is 2 - 1 = 1 and the end follows.
TEST(ColourCall, TheTickCountIsReadBeforeEveryTickAndOnlyInsideAGameState) {
  CallWorld w(1, 1, 0.5f, 3);
  w.Give({1});
  // The first tick shortens the call: the next tick counts from the new number.
  struct Shorten {
    GameSettings* settings;
    void OnTik(int) { settings->tileSettings.defaultTikCount = 2; }
  } shortener{w.world.settings};
  Kestrin::SubscriptionSet shorten;
  shorten.Add(GameEvents::TrackTikNextTileWithContent, Kestrin::Bind<&Shorten::OnTik>(&shortener));
  w.Request(1.0f / 64);
  w.Frames(200, 1.0f / 64);
  const std::vector<std::string> seen = {"start 0", "tik 3", "tik 1", "end 0"};
  std::vector<std::string> got;
  // Only the texts are compared, since shortening the count in mid-call also changes the total
  // that the remaining time is taken from.
  for (const auto& e : w.events) got.push_back(e.what);
  EXPECT_EQ(got, seen);

  // Detached before the later requests, so the settings are no longer changed by a tick.
  shorten.Clear();
  w.world.Game()->TrySuccessGame();
  w.world.manager->EnterStartLobbyState();
  w.world.host.Step(5);
  ASSERT_FALSE(w.world.manager->IsGameState());
  EXPECT_THROW(w.call->GetTotalCountdownTime(), std::logic_error);
  EXPECT_THROW(w.call->GetTimeToCountdownFinish(), std::logic_error);
  // The handler's exception passes through the event's Call to whoever made the request.
  EXPECT_THROW(GameEvents::RequestTrackNextTileWithContent.Call(), std::logic_error);
}

// Draws `n` calls and counts them per content, per cycle of `cycle` calls.
std::vector<std::map<int, int>> Cycles(Manager& call, int cycles, int cycle) {
  std::vector<std::map<int, int>> out;
  for (int c = 0; c < cycles; ++c) {
    std::map<int, int> counts;
    // A content that is never drawn gets no entry at all, so the expected maps leave it out
    // instead of listing it with 0.
    for (int i = 0; i < cycle; ++i) ++counts[call.GetNextContentStrategy()->GetNextTileContent()->GetContentHash()];
    out.push_back(counts);
  }
  return out;
}

TEST(ColourCall, WeightsChooseThePickerAndEachCycleCallsEachContentAsOftenAsItsWeight) {
  struct Case {
    const char* name;
    int contents;
    std::vector<int> weights;
    bool exclusive;
    std::map<int, int> perCycle;
  };
  const std::vector<Case> cases = {
      {"all equal: every content in turn", 3, {1, 1, 1}, true, {{0, 1}, {1, 1}, {2, 1}}},
      {"all zero is all equal too", 3, {0, 0, 0}, true, {{0, 1}, {1, 1}, {2, 1}}},
      {"weighted: 0 never called", 3, {2, 1, 0}, false, {{0, 2}, {1, 1}}},
      {"negative never called", 3, {-1, 3, 1}, false, {{1, 3}, {2, 1}}},
      {"a single content every time", 1, {5}, true, {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallWorld w(c.contents);
    w.Give(c.weights);
    auto* picker = w.call->GetNextContentStrategy();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(dynamic_cast<Manager::ExclusiveRandomNextContentStrategy*>(picker) != nullptr, c.exclusive);
    // The cycle length is the sum of the expected counts: weights {-1, 3, 1} give 3 + 1 = 4 draws.
    // Give has just set the picker and nothing has drawn from it, so the counted groups line up
    // with its cycles from the first draw.
    int cycle = 0;
    for (const auto& [hash, count] : c.perCycle) cycle += count;
    for (const auto& counts : Cycles(*w.call, 10, cycle)) EXPECT_EQ(counts, c.perCycle);
  }
}

// With two contents, a pass that may not begin with the last one called must alternate for all 40
// draws. With weights {2, 1} a repeat is certain, not just likely: the orders 0,0,1 and 1,0,0
// contain one, and two cycles of 0,1,0 in a row meet as 0,0.
TEST(ColourCall, TheExclusivePassNeverBeginsWithTheContentThatEndedTheLastWhileTheWeightedBagMay) {
  CallWorld w(2);
  w.Give({1, 1});
  const TileContent* previous = nullptr;
  for (int i = 0; i < 40; ++i) {
    const TileContent* next = w.call->GetNextContentStrategy()->GetNextTileContent();
    EXPECT_NE(next, previous) << "call " << i;
    previous = next;
  }
  // Index entries, not contents: over enough cycles of [2, 1] the same content comes twice running.
  w.Give({2, 1});
  int repeats = 0;
  // Cleared so that the last draw of the exclusive picker is not compared with the first of the
  // weighted one.
  previous = nullptr;
  for (int i = 0; i < 60; ++i) {
    const TileContent* next = w.call->GetNextContentStrategy()->GetNextTileContent();
    repeats += next == previous;
    previous = next;
  }
  EXPECT_GT(repeats, 0);
}

TEST(ColourCall, BadInputIsLoggedAndNeverLeavesTheCallWithoutAPicker) {
  struct Case {
    const char* name;
    std::function<void(CallWorld&)> act;
    const char* error;
    bool pickerKept;   // the picker from a good list before stays
    bool exclusive;    // the picker in place after
  };
  const std::vector<Case> cases = {
      {"no contents", [](CallWorld&) { GameEvents::SetTrackNextTileWithContentTilesContent.Call({}, {1, 2}); },
       "no contents", true, false},
      {"no weights", [](CallWorld& w) { GameEvents::SetTrackNextTileWithContentTilesContent.Call(w.Contents(), {}); },
       "no weights", true, false},
      {"weights that fill no bag", [](CallWorld& w) { w.Give({0, -1, 0}); }, "no content in its bag", false, true},
      {"fewer weights than contents", [](CallWorld& w) { w.Give({1, 2}); }, "2 weights for 3 contents", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallWorld w;
    // Unequal weights put a weighted picker in place first, so the exclusive one found after the
    // list that fills no bag can only be its replacement.
    w.Give({2, 1, 1});
    auto* before = w.call->GetNextContentStrategy();
    // Clearing here makes the count of exactly one error belong to the bad input alone.
    w.world.host.Logs().Clear();
    c.act(w);
    EXPECT_EQ(w.world.host.Logs().Count(eng::LogType::Error, c.error), 1);
    EXPECT_EQ(w.call->GetNextContentStrategy() == before, c.pickerKept);
    EXPECT_EQ(dynamic_cast<Manager::ExclusiveRandomNextContentStrategy*>(w.call->GetNextContentStrategy()) != nullptr,
              c.exclusive);
    // Whatever came, a call still works.
    w.Request(1.0f / 64);
    // The default call ends at frame 160, so 200 frames are enough for any picker that works.
    w.Frames(200, 1.0f / 64);
    EXPECT_EQ(w.Names().back(), "end");
  }
  {
    SCOPED_TRACE("a request before any list");
    CallWorld w;
    w.world.host.Logs().Clear();
    w.Request(1.0f / 64);
    w.Frames(10, 1.0f / 64);
    // The refused request leaves one error in the log and raises no start, so listeners are never
    // handed a missing content.
    EXPECT_EQ(w.world.host.Logs().Count(eng::LogType::Error, "before any contents"), 1);
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(w.call->IsCountdownRunning());
  }
}

}  // namespace
