// The bursts: how many icons fly for an amount, when the counter is asked to count up and when the screen
// hides, where and when the icons land, the spread on a scaled canvas, and a second burst during the first
// or during its hide.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "framework/testing/event_watcher.h"
#include "game/flow/global_events.h"
#include "game/flow/lobby_events.h"
#include "tests/game/economy/currency_ui_world.h"

namespace {

using currency_test::CurrencyUiOptions;
using currency_test::CurrencyUiWorld;
using eng::Vector3;
using Zarvik::Global::GlobalEvents;

float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

// Seconds from the request until each moving icon first reached the target, and the update requests' times.
struct BurstRecord {
  // One entry per icon, in the order of world.icons; -1 for an icon that did not reach the target.
  std::vector<float> landed;
  std::vector<float> updateRequests;
  float hiddenAt = -1;
};

// Requests a burst and plays it in frames of 1/120 s, noting the time of each first occurrence.
// Times are taken after the frame, so they can be about 0.008 s late, which the tests' tolerances
// of 0.01 s and more allow for. The run must outlast the hide for hiddenAt to be set.
BurstRecord RunBurst(CurrencyUiWorld& world, Vector3 from, int amount, float seconds) {
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestGemsUpdateToActual);
  // Read before the request, so landings are measured against the icon's place at the start.
  const Vector3 target = world.gems->coinImage->GetTransform()->GetPosition();
  GlobalEvents::RequestGemsPickUpAnimationFrom.Call(from, amount);
  BurstRecord record;
  record.landed.assign(world.icons.size(), -1);
  const float dt = 1.0f / 120;
  std::size_t seen = 0;
  for (float t = dt; t <= seconds; t += dt) {
    world.Frame(dt);
    for (std::size_t i = 0; i < world.icons.size(); ++i)
      if (record.landed[i] < 0 && Distance(world.icons[i]->GetPosition(), target) < 0.01f) record.landed[i] = t;
    // Catches up with the watcher's count, so two requests within one frame would give two entries
    // and not pass for one.
    for (; seen < watch.Count(GlobalEvents::RequestGemsUpdateToActual); ++seen) record.updateRequests.push_back(t);
    if (record.hiddenAt < 0 && !world.gemsBurst->IsShown()) record.hiddenAt = t;
  }
  return record;
}

TEST(CurrencyBursts, TheAmountPicksTheIconsAndEveryBurstShowsRequestsTheCountUpAtNineTenthsAndHides) {
  struct Case {
    int amount;
    int moving;
  };
  // -1 stands apart from the other negative amounts: it flies five icons where -5 flies none. 99
  // is held to five, and an amount of 0 still shows the screen, asks for the count-up and hides.
  for (const Case& c : {Case{0, 0}, Case{-1, 5}, Case{-5, 0}, Case{3, 3}, Case{99, 5}}) {
    SCOPED_TRACE("amount " + std::to_string(c.amount));
    CurrencyUiWorld world({.hideTime = 0.3f});
    // A stray icon from an earlier burst is put back too.
    world.icons[4]->SetScale(1.0f);
    // Two seconds cover the whole burst, whose hide ends at 1.5 + 0.3 = 1.8 s.
    const BurstRecord r = RunBurst(world, {100, 200, 0}, c.amount, 2.0f);
    int moved = 0;
    for (std::size_t i = 0; i < world.icons.size(); ++i) {
      const bool flew = r.landed[i] >= 0;
      moved += flew ? 1 : 0;
      EXPECT_EQ(flew, static_cast<int>(i) < c.moving) << "icon " << i << ": the first icons in order";
      if (flew) {
        EXPECT_GE(r.landed[i], 1.1f - 0.01f);
        EXPECT_LE(r.landed[i], 1.4f + 0.01f);
      } else {
        EXPECT_EQ(world.icons[i]->GetPosition(), (Vector3{100, 200, 0})) << "reset to the start point";
      }
      EXPECT_FLOAT_EQ(world.icons[i]->GetScaleX(), 0.0f) << "shrunk or never grown";
    }
    EXPECT_EQ(moved, c.moving);
    ASSERT_EQ(r.updateRequests.size(), 1u);
    EXPECT_NEAR(r.updateRequests[0], 0.9f, 0.01f);
    EXPECT_NEAR(r.hiddenAt, 1.5f + 0.3f, 0.02f) << "the hide starts at 1.5 s";
  }
}

TEST(CurrencyBursts, TheSpreadScalesWithTheCanvasRootsVerticalScale) {
  for (float scale : {1.0f, 0.25f}) {
    SCOPED_TRACE(scale);
    CurrencyUiWorld world({.burstIcons = 12, .canvasScale = scale});
    ASSERT_FLOAT_EQ(eng::GetRectTransform(world.canvasRoot)->GetLocalScale().y, scale);
    // From the origin, so an icon's position is its offset and can be held against the spread
    // directly.
    GlobalEvents::RequestGemsPickUpAnimationFrom.Call({0, 0, 0}, -1);
    world.Seconds(0.5f);  // every icon has spread (0.4 to 0.5 s) and waits
    float widest = 0;
    for (auto* icon : world.icons) {
      const Vector3 p = icon->GetPosition();
      // 220 per axis at full scale, 55 at a scale of 0.25.
      EXPECT_LE(std::abs(p.x), 220 * scale + 0.01f);
      EXPECT_LE(std::abs(p.y), 220 * scale + 0.01f);
      EXPECT_FLOAT_EQ(p.z, 0);
      widest = std::max({widest, std::abs(p.x), std::abs(p.y)});
    }
    // The lower bound catches icons that did not spread at all, which would pass the checks above.
    // Were the 24 coordinates drawn evenly, all of them would stay within the inner half about
    // once in 17 million runs.
    EXPECT_GT(widest, 110 * scale) << "a dozen draws spread over the square";
  }
}

TEST(CurrencyBursts, ASecondBurstRestartsTheIconsAndDropsTheFirstBurstsPendingSteps) {
  CurrencyUiWorld world;
  // Watches from before the first burst, while RunBurst's own watcher starts with the second;
  // together they show that the first burst sent no request in either stretch.
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestGemsUpdateToActual);
  GlobalEvents::RequestGemsPickUpAnimationFrom.Call({0, 0, 0}, -1);
  world.Seconds(0.5f);
  // Starts 0.5 s into the first burst, whose own request at 0.9 s would show up here at 0.4 s and
  // its hide at 1.0 s.
  const BurstRecord r = RunBurst(world, {300, -300, 0}, 2, 2.2f);
  EXPECT_EQ(watch.Count(GlobalEvents::RequestGemsUpdateToActual), 1u) << "only the second burst asks";
  ASSERT_EQ(r.updateRequests.size(), 1u);
  EXPECT_NEAR(r.updateRequests[0], 0.9f, 0.01f);
  EXPECT_GE(r.landed[0], 1.09f);
  EXPECT_LE(r.landed[1], 1.41f);
  EXPECT_LT(r.landed[2], 0) << "the first burst's other icons were stopped and put back";
  EXPECT_EQ(world.icons[2]->GetPosition(), (Vector3{300, -300, 0}));
  EXPECT_NEAR(r.hiddenAt, 1.5f + 0.3f, 0.02f);
}

TEST(CurrencyBursts, ABurstDuringTheHideOfThePreviousOneEndsShown) {
  CurrencyUiWorld world({.hideTime = 0.3f});
  Kestrin::Testing::EventWatcher watch;
  watch.Watch(GlobalEvents::RequestGemsUpdateToActual);
  GlobalEvents::RequestGemsPickUpAnimationFrom.Call({0, 0, 0}, 2);
  // Inside the hide, which runs from 1.5 to 1.8 s.
  world.Seconds(1.6f);
  ASSERT_TRUE(world.gemsBurst->IsHiding());
  GlobalEvents::RequestGemsPickUpAnimationFrom.Call({0, 0, 0}, 2);
  // Now 2.1 s after the first request, past the 1.8 s at which the old hide would have ended.
  world.Seconds(0.5f);
  EXPECT_TRUE(world.gemsBurst->IsShown()) << "the old hide must not switch the new burst off";
  EXPECT_FALSE(world.gemsBurst->IsHiding());
  // One second into the second burst, past its request at 0.9 s.
  world.Seconds(0.5f);
  EXPECT_EQ(watch.Count(GlobalEvents::RequestGemsUpdateToActual), 2u) << "each burst asks once";
  // 1.9 s into the second burst, so its own hide, over at 1.8 s, has finished.
  world.Seconds(0.9f);
  EXPECT_FALSE(world.gemsBurst->IsShown());
}

TEST(CurrencyBursts, AFromToRequestFliesToItsOwnTargetAndTheCounterCountsUpAsTheyLand) {
  CurrencyUiWorld world;
  Zarvik::Lobby::LobbyEvents::EnterLobbyStartState.Call();
  // Raises the balance without telling the counter, which goes on showing 0 until the burst asks
  // it to count up.
  world.gemsManager->IncreaseCoinsWithoutNotify(30);
  // The amount of 1 sets the number of icons, not the count: the counter still goes to the full
  // 30.
  GlobalEvents::RequestGemsPickUpAnimationFromTo.Call({0, 0, 0}, {50, 60, 0}, 1);
  world.Seconds(0.85f);
  EXPECT_EQ(world.Text(world.gems), "0");
  // At 1.45 s, just after the latest landing time of 1.4 s.
  world.Seconds(0.6f);
  EXPECT_EQ(world.icons[0]->GetPosition(), (Vector3{50, 60, 0}));
  // At 1.65 s, past the end of the count at 0.9 + 0.6 = 1.5 s.
  world.Seconds(0.2f);
  EXPECT_EQ(world.Text(world.gems), "30") << "counted up over 0.6 s from 0.9 s";
}

}  // namespace
