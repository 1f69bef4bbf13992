/*
 * Checks the ways a tween or sequence can end: Kill, Complete, running out, a destroyed target and
 * Clear. For each it checks where the value stops, which callbacks run and in what order. Outside
 * an update a kill takes effect and reports at once; inside one the tween turns inactive
 * immediately, but its OnKill waits until the end of that update. The tests record events through
 * the fixture's log, so the exact list also proves that nothing else fired.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/tween/tween_fixture.h"

namespace eng::tween_test {
namespace {

using TweenKillTest = TweenFixture;
using Strings = std::vector<std::string>;

// After 16 frames x stays at 0.25. Further kills on the dead handle, even with completion, neither
// move x nor run OnKill again.
TEST_F(TweenKillTest, KillStopsWhereItIsAndRunsOnlyOnKill) {
  float x = 0;
  const Tween t = FloatTo(x, 1, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(16);
  t.Kill();
  EXPECT_EQ(log, Strings{"kill"});  // outside an update: at once, inside Kill
  EXPECT_FALSE(t.IsActive());
  t.Kill();
  t.Kill(true);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_EQ(log, Strings{"kill"});
}

// Incremental loops build on each other, 0 to 3, 6 and then 9, so the jump must count all three
// loops. The value is written before OnComplete, which therefore reads 9, and the loops jumped
// over report no step.
TEST_F(TweenKillTest, KillWithCompleteJumpsToTheEndThenCompletesThenKills) {
  float x = 0;
  const Tween t = FloatTo(x, 3, 1).SetLoops(3, LoopType::Incremental).OnComplete([&] {
    log.push_back("complete at " + std::to_string(static_cast<int>(x)));
  });
  t.OnKill(Note("kill")).OnStepComplete(Note("step"));
  Frames(8);
  t.Kill(true);
  EXPECT_EQ(x, 9.0f);
  EXPECT_EQ(log, (Strings{"complete at 9", "kill"}));
}

// The jump sets the final values of everything nested, but runs only the sequence's own OnComplete
// and OnKill. Timeline callbacks, the callback-only sequence and the nested tween's OnComplete all
// stay silent.
TEST_F(TweenKillTest, KillWithCompleteOnASequenceSkipsItsTimelineCallbacks) {
  float a = 0, b = 0, c = 0;
  const Sequence callbackOnly = tm.CreateSequence().AppendCallback(Note("nested callback"));
  const Tween yoyo = FloatTo(b, 1, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete(Note("nested complete"));
  const Sequence s = tm.CreateSequence()
                         .Append(FloatTo(a, 1, 0.5f))
                         .AppendCallback(Note("append callback"))
                         .InsertCallback(0.75f, Note("insert callback"))
                         .Append(yoyo)
                         .Append(callbackOnly)
                         .Append(FloatTo(c, 4, 0.5f))
                         .OnComplete(Note("complete"))
                         .OnKill(Note("kill"));
  Frames(4);
  s.Kill(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);  // yoyo, even count: back at the start
  EXPECT_EQ(c, 4.0f);
  EXPECT_EQ(log, (Strings{"complete", "kill"}));
}

// With auto-kill off, a completed tween stays active but no longer plays, and completing it again
// does nothing. It can still be restarted.
TEST_F(TweenKillTest, CompleteJumpsToTheEndAndKillsUnlessAutoKillIsOff) {
  float x = 0, y = 0;
  const Tween t = FloatTo(x, 2, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
  const Tween kept = FloatTo(y, 2, 1).SetAutoKill(false).OnComplete(Note("kept complete"));
  Frames(8);
  t.Complete();
  kept.Complete();
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(log, (Strings{"complete", "kill", "kept complete"}));
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_FALSE(kept.IsPlaying());
  kept.Complete();
  EXPECT_EQ(log.size(), 3u);
  kept.Restart();
  // The restart runs from the original start of 0, so half of the 1 s duration gives 1, half of
  // the end value 2.
  Frames(32);
  EXPECT_FLOAT_EQ(y, 1.0f);
}

// Two loops of 0.25 s take 32 frames. Nothing may come between the last "step", "complete" and
// "kill", not even an update.
TEST_F(TweenKillTest, FinishingTheLastLoopReportsStepThenCompleteThenKill) {
  float x = 0;
  FloatTo(x, 1, 0.25f)
      .SetLoops(2)
      .OnStepComplete(Note("step"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"))
      .OnUpdate([this] {
        // Repeated updates are folded into one entry, so the log shows the order of events and not
        // the frame count.
        if (log.empty() || log.back() != "update") log.push_back("update");
      });
  Frames(32);
  EXPECT_EQ(log, (Strings{"update", "step", "update", "step", "complete", "kill"}));
}

// An endless tween has no end to jump to. Complete leaves it running, CompleteAll does not count
// it, and Kill(true) acts as a plain kill that leaves x at 0.5 without OnComplete.
TEST_F(TweenKillTest, EndlessLoopsNeverComplete) {
  float x = 0;
  const Tween t = FloatTo(x, 1, 0.5f).SetLoops(-1).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(16);
  t.Complete();
  EXPECT_EQ(tm.CompleteAll(), 0);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(std::isinf(t.Duration()));
  t.Kill(true);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(log, Strings{"kill"});
}

// ta is created first and so is stepped before tb, which lets it kill tb before tb's turn in the
// same update. The second kill of tb must not add a second "b killed".
TEST_F(TweenKillTest, KillsFromCallbacksDuringUpdateAreDeferredToTheEndOfThatUpdate) {
  float a = 0, b = 0;
  int bSets = 0;
  Tween tb;
  const Tween ta = FloatTo(a, 1, 1);
  tb = tm.To([&] { return b; },
             [&](float v) {
               b = v;
               ++bSets;
             },
             1.0f, 1.0f)
           .OnKill(Note("b killed"));
  ta.OnKill(Note("a killed")).OnUpdate([&] {
    if (a < 0.25f) return;
    tb.Kill();
    tb.Kill();
    ta.Kill();
    // The handle must already read inactive here, although tb's OnKill has not run yet.
    log.push_back(tb.IsActive() ? "b still active" : "b inactive");
  });
  Frames(15);
  const int setsBefore = bSets;
  Frames(1);  // a reaches 0.25: both die in the same update, b before it moves
  EXPECT_EQ(bSets, setsBefore);
  EXPECT_EQ(log, (Strings{"b inactive", "b killed", "a killed"}));
  EXPECT_EQ(tm.TotalActive(), 0);
  Frames(4);
  EXPECT_EQ(log.size(), 3u);
}

// The single 1 s step would cross both callbacks. The kill at 0.25 has to end the walk along the
// timeline, so "second" at 0.5 is never reached.
TEST_F(TweenKillTest, KillFromItsOwnSequenceCallbackStopsTheRestOfThatUpdate) {
  Sequence s;
  s = tm.CreateSequence()
          .InsertCallback(0.25f, [&] {
            log.push_back("first");
            s.Kill();
          })
          .InsertCallback(0.5f, Note("second"))
          .OnKill(Note("kill"));
  tm.Update(UpdateType::Normal, 1.0f, 1.0f);
  EXPECT_EQ(log, (Strings{"first", "kill"}));
}

// The callback fires on frame 16, when x is 0.25. The jump to 1 is carried out once that step is
// over, and it passes the callback at 0.5 without running it.
TEST_F(TweenKillTest, CompleteFromItsOwnCallbackAppliesAfterTheStep) {
  float x = 0;
  Sequence s;
  s = tm.CreateSequence()
          .Append(FloatTo(x, 1, 1))
          .InsertCallback(0.25f, [&] { s.Kill(true); })
          .InsertCallback(0.5f, Note("skipped"))
          .OnComplete(Note("complete"))
          .OnKill(Note("kill"));
  Frames(16);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(log, (Strings{"complete", "kill"}));
}

// The new tween is added while the manager is updating and must not be stepped by that update, so
// y is still 0. Eight frames later it is 0.125 into 0.25 s, at 0.5.
TEST_F(TweenKillTest, TweenCreatedInOnCompleteStartsOnTheNextUpdate) {
  float x = 0, y = 0;
  FloatTo(x, 1, 0.25f).OnComplete([&] { FloatTo(y, 1, 0.25f); });
  Frames(16);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(tm.TotalActive(), 1);
  Frames(8);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

// Kill returns how many tweens matched, and the matches report in the order they were created. Ids
// and targets select independently: the lamp survives the kill of "door" and is then found by its
// owner.
TEST_F(TweenKillTest, KillByIdAndByTarget) {
  float a = 0, b = 0, c = 0;
  Destroyable owner;
  FloatTo(a, 1, 1).SetId("door").OnKill(Note("a"));
  FloatTo(b, 1, 1).SetId("door").OnKill(Note("b"));
  FloatTo(c, 1, 1).SetId("lamp").SetTarget(&owner).OnKill(Note("c"));
  EXPECT_TRUE(tm.IsTweening("door"));
  EXPECT_EQ(tm.Kill("door"), 2);
  EXPECT_FALSE(tm.IsTweening("door"));
  EXPECT_TRUE(tm.IsTweening("lamp"));
  EXPECT_EQ(tm.Kill(&owner), 1);
  EXPECT_EQ(log, (Strings{"a", "b", "c"}));
  EXPECT_EQ(tm.TotalActive(), 0);
}

// The setter must not run once the owner is gone, since it could touch what the owner held.
// Neither OnComplete nor OnKill is called, unlike with an explicit kill.
TEST_F(TweenKillTest, DestroyedTargetKillsTheTweenSilently) {
  float x = 0;
  int sets = 0;
  // Held by pointer so that the test can destroy the target while the tween still refers to it.
  auto owner = std::make_unique<Destroyable>();
  const Tween t = tm.To([&] { return x; },
                        [&](float v) {
                          x = v;
                          ++sets;
                        },
                        1.0f, 1.0f)
                      .SetTarget(owner.get())
                      .SetUpdate(UpdateType::Late)
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
  tm.Update(UpdateType::Late, 0.25f, 0.25f);
  const int before = sets;
  owner.reset();
  t.Pause();
  tm.Update(UpdateType::Normal, 0.25f, 0.25f);  // any update notices, paused or not
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(sets, before);
  EXPECT_TRUE(log.empty());
}

// Besides dropping tweens and sequences without OnKill, Clear also puts the defaults back, so the
// InBack set here becomes OutQuad again.
TEST_F(TweenKillTest, ClearDropsEverythingWithoutCallbacks) {
  float x = 0;
  FloatTo(x, 1, 1).OnKill(Note("kill"));
  tm.CreateSequence().AppendInterval(1).OnKill(Note("seq kill"));
  tm.Defaults().ease = Ease::InBack;
  tm.Clear();
  EXPECT_EQ(tm.TotalActive(), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tm.Defaults().ease, Ease::OutQuad);
  Frames(8);
  EXPECT_EQ(x, 0.0f);
}

// The count is 2 because the tween inside the sequence is not counted by itself, though it is
// still taken to its end value of 2.
TEST_F(TweenKillTest, KillAllWithCompleteFinishesEveryTween) {
  float x = 0, y = 0;
  FloatTo(x, 1, 1).OnComplete(Note("x"));
  tm.CreateSequence().Append(FloatTo(y, 2, 1)).OnComplete(Note("seq"));
  Frames(4);
  EXPECT_EQ(tm.KillAll(true), 2);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(log, (Strings{"x", "seq"}));
}

// The second tween lasts 10 s, so only the kill can end it here. Its OnKill has to be picked up
// while kills are already being delivered, not left for the next update.
TEST_F(TweenKillTest, OnKillThatKillsAnotherTweenIsDeliveredInTheSamePass) {
  float x = 0, y = 0;
  const Tween other = FloatTo(y, 1, 10).OnKill(Note("other"));
  FloatTo(x, 1, 0.25f).OnKill([&] {
    log.push_back("first");
    other.Kill();
  });
  Frames(16);
  EXPECT_EQ(log, (Strings{"first", "other"}));
  EXPECT_EQ(tm.TotalActive(), 0);
}

// The exception stops neither the tween's own ending, so OnKill still runs, nor the tween stepped
// after it. It is logged once, with its message.
TEST_F(TweenKillTest, ThrowingCallbackIsLoggedAndTheUpdateGoesOn) {
  LogCapture logs;
  float x = 0, y = 0;
  FloatTo(x, 1, 0.25f).OnComplete([] { throw std::runtime_error("boom"); }).OnKill(Note("x killed"));
  FloatTo(y, 1, 0.25f);
  Frames(16);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(log, Strings{"x killed"});
  EXPECT_EQ(logs.Count(LogType::Exception, "boom"), 1);
}

// Either call would disturb the list of tweens being stepped, so each is refused with an error: 2
// calls * 16 frames = 32. x at 0.5 shows that none of the 1 s steps took effect.
TEST_F(TweenKillTest, UpdateAndClearFromACallbackAreRefused) {
  LogCapture logs;
  float x = 0;
  FloatTo(x, 1, 0.5f).OnUpdate([&] {
    tm.Update(UpdateType::Normal, 1, 1);
    tm.Clear();
  });
  Frames(16);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(tm.TotalActive(), 1);
  EXPECT_EQ(logs.Count(LogType::Error), 32);
}

}  // namespace
}  // namespace eng::tween_test
