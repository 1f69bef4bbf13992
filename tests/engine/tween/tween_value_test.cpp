/*
 * Checks how a tween moves a value over time: timing, delay, easing, loops, callbacks, pausing,
 * jumps and handles. A test creates tweens on the fixture's manager tm, mostly with FloatTo over a
 * local float, advances them with Frames or a direct Update, and then reads the value and the
 * counters raised by callbacks. Frames uses 1/64 s unless given another delta, and FloatTo tweens
 * progress linearly here, so expected values are plain fractions of the change. The returned Tween
 * is a handle that can outlive its tween, and the last tests cover what it answers then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "tests/engine/tween/tween_fixture.h"

namespace eng::tween_test {
namespace {

using TweenValueTest = TweenFixture;

TEST_F(TweenValueTest, EndsExactlyOnTheFrameWhereTheDeltasReachTheDuration) {
  // Both deltas are powers of two, so 32 or 16 of them add up to 0.5 without rounding error and
  // the final frame is exactly predictable.
  for (const float dt : {1.0f / 64.0f, 1.0f / 32.0f}) {
    SCOPED_TRACE(dt);
    float x = 0;
    int completes = 0;
    const int frames = static_cast<int>(0.5f / dt);
    FloatTo(x, 10, 0.5f).OnComplete([&] { ++completes; });
    Frames(frames - 1, dt);
    EXPECT_LT(x, 10.0f);
    EXPECT_EQ(completes, 0);
    Frames(1, dt);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tm.TotalActive(), 0);
  }
}

TEST_F(TweenValueTest, StartValueIsReadWhenTheTweenStartsNotWhenCreated) {
  float x = 0;
  FloatTo(x, 10, 1).SetDelay(0.25f);
  x = 6;  // changed after creation, before the delay ends
  Frames(16);  // delay over, tween at 0
  EXPECT_EQ(x, 6.0f);
  // Half of the second has run, so the value is halfway from the late start 6 to 10, not from the
  // 0 seen at creation.
  Frames(32);
  EXPECT_FLOAT_EQ(x, 8.0f);
  Frames(32);
  EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenValueTest, DelayHoldsTheValueAndDoesNotCountAsElapsed) {
  float x = 1;
  int starts = 0;
  const Tween t = FloatTo(x, 2, 0.5f).SetDelay(0.5f).OnStart([&] { ++starts; });
  // 31 frames are one short of the 0.5 s delay, so nothing has started and no time counts as
  // elapsed.
  Frames(31);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(t.Elapsed(), 0.0f);
  // This frame uses up the delay and fires OnStart; the 16 after it give 0.25 s, half of the
  // duration.
  Frames(1);
  EXPECT_EQ(starts, 1);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
  EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
}

TEST_F(TweenValueTest, DefaultEaseAppliesWhenATweenNamesNone) {
  float a = 0, b = 0, c = 0;
  tm.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);  // built-in default OutQuad
  // Changing the default does not reach tweens already created: a keeps OutQuad and b keeps Linear
  // although InQuad is the default by the time they run.
  tm.Defaults().ease = Ease::Linear;
  tm.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  tm.Defaults().ease = Ease::InQuad;
  // Setting Unset falls back to the default, here InQuad.
  tm.To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f).SetEase(Ease::Unset);
  Frames(32);
  // At t = 0.5, OutQuad gives 1 - 0.5 x 0.5 = 0.75, Linear 0.5 and InQuad 0.5 x 0.5 = 0.25.
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(c, 0.25f);
}

TEST_F(TweenValueTest, EveryValueTypeInterpolates) {
  int i = 0;
  double d = 0;
  Vector2 v2{};
  Vector3 v3{1, 1, 1};
  Vector4 v4{};
  Color col = Color::Black();
  Quaternion q = Quaternion::Identity();
  tm.To([&] { return i; }, [&](int v) { i = v; }, 10, 1).SetEase(Ease::Linear);
  tm.To([&] { return d; }, [&](double v) { d = v; }, 4.0, 1).SetEase(Ease::Linear);
  tm.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, 4}, 1).SetEase(Ease::Linear);
  tm.To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 5, -1}, 1).SetEase(Ease::Linear);
  tm.To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{4, 4, 4, 4}, 1).SetEase(Ease::Linear);
  tm.To([&] { return col; }, [&](Color v) { col = v; }, Color::White(), 1).SetEase(Ease::Linear);
  tm.To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1).SetEase(Ease::Linear);
  Frames(16);  // a quarter
  EXPECT_EQ(i, 3);  // 2.5 rounds away from zero
  EXPECT_DOUBLE_EQ(d, 1.0);
  EXPECT_TRUE(Approx(v2, {0.5f, 1.0f}));
  EXPECT_TRUE(Approx(v3, {1.5f, 2.0f, 0.5f}));
  EXPECT_TRUE(Approx(v4, {1, 1, 1, 1}));
  EXPECT_NEAR(col.r, 0.25f, 1e-6f);
  // Black and white both have alpha 1, so alpha must not dip on the way.
  EXPECT_EQ(col.a, 1.0f);
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 22.5f, 0)), 0.0f, 0.05f);
  Frames(48);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(v3, (Vector3{3, 5, -1}));
  EXPECT_EQ(col, Color::White());
  EXPECT_EQ(q, Quaternion::Euler(0, 90, 0));
}

TEST_F(TweenValueTest, EulerModeTurnsThroughAnglesOrTheShortWay) {
  Quaternion longWay = Quaternion::Identity();
  Quaternion shortWay = Quaternion::Identity();
  tm.ToEuler([&] { return longWay; }, [&](Quaternion v) { longWay = v; }, {0, 270, 0}, 1).SetEase(Ease::Linear);
  tm.ToEuler([&] { return shortWay; }, [&](Quaternion v) { shortWay = v; }, {0, 270, 0}, 1, true)
      .SetEase(Ease::Linear);
  // Halfway, the angle-wise turn is at 270 / 2 = 135 degrees. The short way treats 270 as -90 and
  // is at -45.
  Frames(32);
  EXPECT_NEAR(Quaternion::Angle(longWay, Quaternion::Euler(0, 135, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(shortWay, Quaternion::Euler(0, -45, 0)), 0.0f, 0.05f);
  Frames(32);
  // Both routes end in the same orientation, so it is compared by the angle between rotations.
  EXPECT_NEAR(Quaternion::Angle(longWay, Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(shortWay, Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);
}

TEST_F(TweenValueTest, RelativeAndFromResolveAgainstTheStartValue) {
  float rel = 2, from = 2, both = 2;
  FloatTo(rel, 3, 1).SetRelative();
  FloatTo(from, 10, 1).From();
  FloatTo(both, 3, 1).SetRelative().From();
  // One frame is 1/64 of the way back to 2: from is 10 - 8/64 = 9.875 and both is 5 - 3/64, about
  // 4.95. Relative resolves first (2 + 3 = 5), then From makes that the starting point.
  Frames(1);
  EXPECT_NEAR(from, 10.0f, 0.2f);
  EXPECT_NEAR(both, 5.0f, 0.1f);
  Frames(63);
  EXPECT_EQ(rel, 5.0f);
  EXPECT_EQ(from, 2.0f);
  EXPECT_EQ(both, 2.0f);
}

// One row: the loop setup, how long to run it, and the value, loop count and activity expected
// then.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  int frames;  // at 1/64 s; one loop is 1 s
  float value;
  int completedLoops;
  bool active;
};

TEST_F(TweenValueTest, LoopTypes) {
  // Frames divided by 64 give the loops run. 80 is 1.25 loops, so Restart shows a quarter, 2.5.
  // Yoyo at 96 is halfway back, 5. Incremental at 96 is halfway through a second loop that starts
  // at 10, so 15. The endless yoyo has finished 11 loops, so the twelfth runs backwards and a
  // quarter of it leaves 7.5.
  const LoopCase cases[] = {
      {"restart mid second loop", 3, LoopType::Restart, 80, 2.5f, 1, true},
      {"restart done", 3, LoopType::Restart, 192, 10.0f, 3, false},
      {"yoyo coming back", 2, LoopType::Yoyo, 96, 5.0f, 1, true},
      {"yoyo even count ends at start", 2, LoopType::Yoyo, 128, 0.0f, 2, false},
      {"yoyo odd count ends at end", 3, LoopType::Yoyo, 192, 10.0f, 3, false},
      {"incremental adds the change", 3, LoopType::Incremental, 96, 15.0f, 1, true},
      {"incremental done", 3, LoopType::Incremental, 192, 30.0f, 3, false},
      {"endless never completes", -1, LoopType::Restart, 64 * 10 + 16, 2.5f, 10, true},
      {"endless yoyo", -1, LoopType::Yoyo, 64 * 11 + 16, 7.5f, 11, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may still be running on an x that has gone out of scope, so it must be
    // dropped before any frame runs.
    tm.Clear();
    float x = 0;
    int steps = 0;
    const Tween t = FloatTo(x, 10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Frames(c.frames);
    EXPECT_FLOAT_EQ(x, c.value);
    EXPECT_EQ(steps, c.completedLoops);
    EXPECT_EQ(t.IsActive(), c.active);
    // The handle's own count is read only while the tween is active; steps covers the finished
    // cases.
    if (c.active) {
      EXPECT_EQ(t.CompletedLoops(), c.completedLoops);
    }
  }
}

TEST_F(TweenValueTest, OneBigStepCarriesTimeAcrossLoops) {
  float x = 0;
  std::vector<float> atStep;
  FloatTo(x, 8, 0.5f).SetLoops(4).OnStepComplete([&] { atStep.push_back(x); });
  // 1.125 / 0.5 = 2.25 loops, and a quarter of 8 is 2.
  tm.Update(UpdateType::Normal, 1.125f, 1.125f);  // 2 loops and a quarter
  EXPECT_FLOAT_EQ(x, 2.0f);
  // Each loop shows its end value when it reports completing.
  EXPECT_EQ(atStep, (std::vector<float>{8.0f, 8.0f}));
}

TEST_F(TweenValueTest, ZeroDurationCompletesOnItsFirstUpdate) {
  float x = 0;
  int completes = 0;
  FloatTo(x, 7, 0).OnComplete([&] { ++completes; });
  // No time passes at all, yet the update sets the end value and completes the tween.
  tm.Update(UpdateType::Normal, 0, 0);
  EXPECT_EQ(x, 7.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tm.TotalActive(), 0);
}

TEST_F(TweenValueTest, UpdateTypesAndUnscaledTimeAreKeptApart) {
  // All four run from 0 to 1 in one second, so a value equals the seconds that tween has received.
  float normal = 0, late = 0, fixed = 0, unscaled = 0;
  FloatTo(normal, 1, 1);
  FloatTo(late, 1, 1).SetUpdate(UpdateType::Late);
  FloatTo(fixed, 1, 1).SetUpdate(UpdateType::Fixed, true);
  FloatTo(unscaled, 1, 1).SetUpdate(true);
  // Game paused: scaled time stops, unscaled time goes on.
  tm.Update(UpdateType::Normal, 0.0f, 0.25f);
  EXPECT_EQ(normal, 0.0f);
  EXPECT_EQ(late, 0.0f);
  EXPECT_EQ(fixed, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.25f);
  // The two deltas differ so that the value tells which clock was used: late takes the scaled 0.5,
  // while fixed takes the unscaled 0.125 below.
  tm.Update(UpdateType::Late, 0.5f, 0.125f);
  EXPECT_FLOAT_EQ(late, 0.5f);
  EXPECT_EQ(fixed, 0.0f);
  tm.Update(UpdateType::Fixed, 0.5f, 0.125f);
  EXPECT_FLOAT_EQ(fixed, 0.125f);
  EXPECT_EQ(normal, 0.0f);
}

TEST_F(TweenValueTest, PauseAndResume) {
  float x = 0;
  int pauses = 0, plays = 0;
  const Tween t = FloatTo(x, 1, 1).OnPause([&] { ++pauses; }).OnPlay([&] { ++plays; });
  Frames(16);
  EXPECT_EQ(plays, 1);  // on start
  t.Pause();
  // Pausing twice reports OnPause once.
  t.Pause();
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(tm.PlayingCount(), 0);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 0.25f);
  // Resuming counts as a play too, so OnPlay fires again.
  t.TogglePause();
  EXPECT_EQ(plays, 2);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(tm.PauseAll(), 1);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(tm.PlayAll(), 1);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenValueTest, GotoRewindAndRestart) {
  float x = 0;
  int completes = 0;
  const Tween t = FloatTo(x, 4, 1).SetDelay(0.5f).OnComplete([&] { ++completes; });
  // The jump skips the delay and lands at 0.25 s of the tween itself, then holds there because the
  // second argument is left out.
  t.Goto(0.25f);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FALSE(t.IsPlaying());
  Frames(8);
  EXPECT_FLOAT_EQ(x, 1.0f);
  // With true the tween plays on from 0.5 s; 16 more frames reach 0.75 s, and 0.75 x 4 = 3.
  t.Goto(0.5f, true);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 3.0f);
  t.Rewind();
  EXPECT_EQ(x, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  Frames(32);  // the delay counts again
  EXPECT_EQ(x, 0.0f);
  Frames(64);
  EXPECT_EQ(x, 4.0f);
  // Neither the jumps nor the rewind reported completion, only the full run after Restart.
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenValueTest, OnStartWaitsForPlayEvenAfterAJumpStartedTheTween) {
  float x = 0;
  int starts = 0;
  const Tween t = FloatTo(x, 1, 1).OnStart([&] { ++starts; });
  t.Goto(0.25f);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_EQ(starts, 0);
  t.Play();
  Frames(1);
  EXPECT_EQ(starts, 1);
  // Starting over does not repeat OnStart.
  t.Restart();
  Frames(1);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenValueTest, PoolGrowsSilentlyPastItsCapacity) {
  LogCapture logs;
  tm.SetCapacity(2, 1);
  // The two capacities add up: 2 + 1.
  EXPECT_EQ(tm.Capacity(), 3);
  // Sized up front so that the elements stay in place while the tweens write to them.
  std::vector<float> xs(20, 0.0f);
  for (float& x : xs) FloatTo(x, 1, 0.5f);
  EXPECT_EQ(tm.TotalActive(), 20);
  EXPECT_GE(tm.Capacity(), 20);
  Frames(32);
  for (const float x : xs) EXPECT_EQ(x, 1.0f);
  EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(TweenValueTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
  float a = 0, b = 0;
  const Tween old = FloatTo(a, 1, 1);
  old.Kill();
  const Tween fresh = FloatTo(b, 1, 1);
  // Calls through a stale handle do nothing, and chaining on it still works. The new tween
  // therefore keeps its empty id and goes on playing.
  old.SetId("stale").Pause();
  old.Kill();
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(old.Elapsed(), 0.0f);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_TRUE(fresh.Id().empty());
  Frames(32);
  EXPECT_FLOAT_EQ(b, 0.5f);
  // A handle that never had a tween behaves like a stale one: calls are ignored and queries return
  // false or zero.
  const Tween none;
  none.Play();
  none.Complete();
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.Duration(), 0.0f);
}

}  // namespace
}  // namespace eng::tween_test
