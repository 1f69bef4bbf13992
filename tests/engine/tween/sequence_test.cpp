/*
 * Checks how a sequence lays tweens, gaps, callbacks and other sequences on one timeline, and how
 * it then plays, loops, rewinds and jumps along it. The tests build a chain on the fixture's
 * manager, advance time with Frames or a direct Update, and compare local floats and the fixture's
 * event log with the expected state. A default frame is 1/64 s, exact in binary, so 16 frames are
 * exactly 0.25 s and a test can stop right on a boundary. The tweens write to those locals by
 * reference, so the locals must outlive the last update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/tween/tween_fixture.h"

namespace eng::tween_test {
namespace {

using SequenceTest = TweenFixture;
using Strings = std::vector<std::string>;

// Append starts at the current end, Join at the start of the last appended tween, and Insert at
// the given time. The inserted tween ends at 0.5, inside the existing length, so it does not move
// the end.
TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  const Sequence s = tm.CreateSequence()
                         .Append(FloatTo(a, 1, 0.5f))     // [0, 0.5]
                         .Join(FloatTo(b, 1, 0.25f))      // [0, 0.25]
                         .AppendInterval(0.25f)           // [0.5, 0.75]
                         .AppendCallback(Note("cb"))      // 0.75
                         .Insert(0.25f, FloatTo(c, 1, 0.25f))  // [0.25, 0.5]
                         .Append(FloatTo(d, 1, 0.5f));    // [0.75, 1.25]
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  // At 0.25 a is halfway, b has just ended and c is only starting, so one stop tells the three
  // placements apart.
  Frames(16);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);
  Frames(16);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(c, 1.0f);
  // 47 frames are 0.734 s, one frame short of the callback, which must not fire early.
  Frames(15);
  EXPECT_TRUE(log.empty());
  Frames(1);  // exactly 0.75
  EXPECT_EQ(log, Strings{"cb"});
  EXPECT_EQ(d, 0.0f);
  Frames(32);
  EXPECT_EQ(d, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependPushesEverythingLater) {
  float a = 0, b = 0;
  const Sequence s = tm.CreateSequence()
                         .Append(FloatTo(a, 1, 0.25f))
                         .AppendCallback(Note("after a"))
                         .Prepend(FloatTo(b, 1, 0.25f))
                         .PrependInterval(0.25f)
                         .PrependCallback(Note("first"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Frames(1);
  EXPECT_EQ(log, Strings{"first"});
  Frames(31);  // 0.5: b done, a just starting
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(a, 0.0f);
  Frames(16);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(log, (Strings{"first", "after a"}));
}

// A single 2 s step covers the whole 1 s timeline. The tween has to be brought to each callback's
// time before that callback runs, otherwise every callback would see x at 1. Callbacks sort by
// time, and the two at 0.5 keep the order they were inserted in.
TEST_F(SequenceTest, OneBigStepFiresCallbacksInTimelineOrderAndSeesValuesOfThatMoment) {
  float x = 0;
  std::vector<float> seen;
  auto at = [&](const char* what) {
    return [this, &x, &seen, what] {
      log.push_back(what);
      seen.push_back(x);
    };
  };
  tm.CreateSequence()
      .Append(FloatTo(x, 1, 1))
      .InsertCallback(0.75f, at("c"))
      .InsertCallback(0.25f, at("a"))
      .InsertCallback(0.5f, at("b"))
      .InsertCallback(0.5f, at("b2"))
      .AppendCallback(at("end"));
  tm.Update(UpdateType::Normal, 2.0f, 2.0f);
  EXPECT_EQ(log, (Strings{"a", "b", "b2", "c", "end"}));
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.5f, 0.75f, 1.0f}));
}

// The start value is read when the tween is reached, not when the sequence is built. Halfway from
// 5 to 10 is 7.5; a start read at build time would give 5.
TEST_F(SequenceTest, ACallbackBeforeATweenSetsTheValueTheTweenStartsFrom) {
  float x = 0;
  tm.CreateSequence().AppendCallback([&] { x = 5; }).Append(FloatTo(x, 10, 0.5f));
  Frames(16);
  EXPECT_FLOAT_EQ(x, 7.5f);
}

// The step of 0.375 uses 0.25 on the first tween and hands the remaining 0.125 to the second,
// which is half of its 0.25.
TEST_F(SequenceTest, TimeBeyondAnElementCarriesIntoTheNext) {
  float a = 0, b = 0;
  tm.CreateSequence().Append(FloatTo(a, 1, 0.25f)).Append(FloatTo(b, 1, 0.25f));
  tm.Update(UpdateType::Normal, 0.375f, 0.375f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

// A sequence holding only a callback has zero length, so no frame ever lies inside it. It must
// still fire once on the frame that reaches 0.5, before the outer callback placed at the same
// time.
TEST_F(SequenceTest, CallbackOnlyNestedSequenceFiresExactlyWhenReached) {
  for (const float dt : {1.0f / 64.0f, 1.0f / 32.0f}) {
    SCOPED_TRACE(dt);
    tm.Clear();
    log.clear();
    const Sequence cb = tm.CreateSequence().AppendCallback(Note("nested"));
    EXPECT_EQ(cb.Duration(), 0.0f);
    const Sequence gap = tm.CreateSequence().AppendInterval(0.25f);
    tm.CreateSequence().AppendInterval(0.5f).Append(cb).AppendCallback(Note("own")).Append(gap).AppendCallback(
        Note("after gap"));
    // Both frame lengths divide the times exactly: 0.5 s is 32 or 16 frames, and the 0.25 s gap is
    // half as many.
    const int toHalf = static_cast<int>(0.5f / dt);
    Frames(toHalf - 1, dt);
    EXPECT_TRUE(log.empty());
    Frames(1, dt);
    EXPECT_EQ(log, (Strings{"nested", "own"}));
    Frames(toHalf / 2 - 1, dt);
    EXPECT_EQ(log.size(), 2u);
    Frames(1, dt);
    EXPECT_EQ(log, (Strings{"nested", "own", "after gap"}));
  }
}

// A nested tween takes up its delay plus all its loops: 0.25 + 2 * 0.25 = 0.75, and the eased
// tween's 0.5 makes 1.25. Its OnComplete still runs, once, when the second loop ends at 0.75.
TEST_F(SequenceTest, NestedTweensKeepTheirOwnDelayLoopsAndEase) {
  float x = 0, y = 0;
  int nestedCompletes = 0;
  const Tween yoyo = FloatTo(x, 1, 0.25f).SetLoops(2, LoopType::Yoyo).SetDelay(0.25f).OnComplete([&] {
    ++nestedCompletes;
  });
  const Tween eased = tm.To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.5f).SetEase(Ease::InQuad);
  const Sequence s = tm.CreateSequence().Append(yoyo).Append(eased);
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  EXPECT_TRUE(yoyo.IsNested());
  Frames(16);
  EXPECT_EQ(x, 0.0f);
  Frames(16);
  EXPECT_EQ(x, 1.0f);
  Frames(16);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(nestedCompletes, 1);
  Frames(16);
  // At 1.0 s the eased tween is 0.25 into its 0.5, and InQuad turns that half into 0.5 * 0.5 =
  // 0.25.
  EXPECT_FLOAT_EQ(y, 0.25f);
}

// Once nested, the tween is stepped only through its sequence, which runs on Normal updates here,
// so the Late update leaves x alone. It also stops counting by itself: the total is 1, the
// sequence.
TEST_F(SequenceTest, AddedTweenFollowsTheSequenceNotItsOwnSettings) {
  float x = 0;
  const Tween late = FloatTo(x, 1, 1).SetUpdate(UpdateType::Late);
  tm.CreateSequence().Append(late);
  tm.Update(UpdateType::Late, 0.5f, 0.5f);
  EXPECT_EQ(x, 0.0f);
  tm.Update(UpdateType::Normal, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(tm.TotalActive(), 1);
  late.Kill();  // controlled by its sequence: refused
  EXPECT_TRUE(late.IsActive());
}

// The ease bends the time of the whole 1 s timeline, and the linear tweens inside are read at the
// bent time. At 0.75 s that is 0.75 * 0.75 = 0.5625, or 0.0625 into the second tween: 1 + 0.125 =
// 1.125.
TEST_F(SequenceTest, SequenceEaseShapesItsWholeTimeline) {
  float x = 0;
  tm.CreateSequence().Append(FloatTo(x, 1, 0.5f)).Append(FloatTo(x, 2, 0.5f)).SetEase(Ease::InQuad);
  Frames(32);
  EXPECT_FLOAT_EQ(x, 0.5f);  // timeline at 0.25
  Frames(16);
  EXPECT_FLOAT_EQ(x, 1.125f);  // timeline at 0.5625
  Frames(16);
  EXPECT_EQ(x, 2.0f);
}

// The contents are rewound at the loop end, so the second loop starts from x = 0 and passes both
// callbacks again. At 40 frames (0.625 s) it is 0.125 into a 0.5 s tween, giving 0.25.
TEST_F(SequenceTest, RestartLoopsRewindTheContentsAndFireEveryCallbackEachLoop) {
  float x = 0;
  int steps = 0;
  const Sequence s = tm.CreateSequence()
                         .AppendCallback(Note("start"))
                         .Append(FloatTo(x, 1, 0.5f))
                         .AppendCallback(Note("end"))
                         .SetLoops(2)
                         .OnStepComplete([&] { ++steps; });
  Frames(40);  // second loop, 0.125 in
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_EQ(log, (Strings{"start", "end", "start"}));
  Frames(24);
  EXPECT_EQ(log, (Strings{"start", "end", "start", "end"}));
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(x, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

// A callback sitting on a turning point belongs to both passes but must fire once. "end" is logged
// once at 0.5 s and "0" once at 1.0 s, while "mid" is crossed in each of the three passes.
TEST_F(SequenceTest, YoyoLoopsPlayBackwardsFiringCallbacksOncePerPass) {
  float x = 0;
  tm.CreateSequence()
      .AppendCallback(Note("0"))
      .Append(FloatTo(x, 1, 0.5f))
      .InsertCallback(0.25f, Note("mid"))
      .AppendCallback(Note("end"))
      .SetLoops(3, LoopType::Yoyo);
  Frames(48);  // coming back, at 0.25 of the timeline
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(log, (Strings{"0", "mid", "end", "mid"}));
  Frames(16);
  EXPECT_EQ(x, 0.0f);
  Frames(32);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(log, (Strings{"0", "mid", "end", "mid", "0", "mid", "end"}));
}

// 640 frames are exactly 10 s, or 40 loops of 0.25 s. An accumulated rounding error would show up
// as a missing loop or as x off zero at the boundary.
TEST_F(SequenceTest, EndlessSequenceKeepsLoopingAndKeepsTimeExact) {
  int ends = 0;
  float x = 0;
  const Sequence s =
      tm.CreateSequence().Append(FloatTo(x, 1, 0.25f)).AppendCallback([&] { ++ends; }).SetLoops(-1);
  Frames(64 * 10);
  EXPECT_EQ(ends, 40);
  EXPECT_EQ(s.CompletedLoops(), 40);
  EXPECT_TRUE(s.IsActive());
  EXPECT_EQ(x, 0.0f);  // the boundary belongs to the next loop, rewound
  Frames(8);
  EXPECT_FLOAT_EQ(x, 0.5f);
}

// The nested sequence occupies 3 * 0.25 = 0.75 s, which is 48 frames, so "done" may not come at
// frame 47.
TEST_F(SequenceTest, YoyoIntervalInsideASequenceTakesAllItsLoops) {
  const Sequence wait = tm.CreateSequence().AppendInterval(0.25f).SetLoops(3, LoopType::Yoyo);
  tm.CreateSequence().Append(wait).AppendCallback(Note("done"));
  Frames(47);
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_EQ(log, Strings{"done"});
}

// OnKill comes last because a finished sequence is killed automatically, in the same update as its
// last step.
TEST_F(SequenceTest, OwnCallbacksRunInOrder) {
  float x = 0;
  tm.CreateSequence()
      .Append(FloatTo(x, 1, 0.25f))
      .OnStart(Note("start"))
      .OnStepComplete(Note("step"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  Frames(16);
  EXPECT_EQ(log, (Strings{"start", "step", "complete", "kill"}));
}

// Three additions are refused, each with one logged error and no change to the sequence: to a
// sequence that has started, of a tween that already runs, and of a sequence to itself.
TEST_F(SequenceTest, StartedSequencesAndUsedTweensCannotBeAddedTo) {
  LogCapture logs;
  float x = 0, y = 0;
  const Tween running = FloatTo(y, 1, 1);
  const Sequence s = tm.CreateSequence().Append(FloatTo(x, 1, 0.5f));
  // This one frame is what makes both the tween and the sequence count as started.
  Frames(1);
  s.Append(FloatTo(x, 2, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  const Sequence other = tm.CreateSequence().Append(running);
  EXPECT_EQ(other.Duration(), 0.0f);
  EXPECT_FALSE(running.IsNested());
  // A sequence cannot hold itself.
  other.Append(other);
  EXPECT_EQ(logs.Count(LogType::Error), 3);
}

// Destroying the target silences only the nested tween: its setter, OnComplete and OnKill no
// longer run. Its place on the timeline stays, so "seq cb" still comes at 0.5 s.
TEST_F(SequenceTest, NestedTweenWithADeadTargetIsSkippedWhileTheSequenceGoesOn) {
  float a = 0, b = 0;
  int setterCalls = 0;
  Destroyable owner;
  const Tween doomed = tm.To([&] { return a; },
                             [&](float v) {
                               a = v;
                               ++setterCalls;
                             },
                             1.0f, 0.5f)
                           .SetTarget(&owner)
                           .OnComplete(Note("doomed complete"))
                           .OnKill(Note("doomed kill"));
  const Sequence s =
      tm.CreateSequence().Append(doomed).Join(FloatTo(b, 1, 0.5f)).AppendCallback(Note("seq cb")).OnKill(Note("seq kill"));
  Frames(8);
  const int callsBefore = setterCalls;
  owner.Destroy();
  Frames(24);
  EXPECT_EQ(setterCalls, callsBefore);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(log, (Strings{"seq cb", "seq kill"}));
  EXPECT_FALSE(s.IsActive());
}

// Both tweens write x, and the second one started from 1. Rewinding has to leave x at the first
// tween's start, 0, so the second tween's start value must not be the last one written.
TEST_F(SequenceTest, RestartLoopRewindsChainedTweensOnOneValueBackToTheFirstStart) {
  float x = 0;
  tm.CreateSequence().Append(FloatTo(x, 1, 0.25f)).Append(FloatTo(x, 2, 0.25f)).SetLoops(2);
  Frames(24);
  EXPECT_FLOAT_EQ(x, 1.5f);
  Frames(8);  // exactly the loop boundary: the second loop's start
  EXPECT_EQ(x, 0.0f);
  Frames(8);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(24);
  EXPECT_EQ(x, 2.0f);
}

// At 0.625 s the second loop is still inside a. b is not due again until 0.75 s, yet it must
// already be back at 0 instead of keeping the 1 from the first loop.
TEST_F(SequenceTest, RestartLoopPutsLaterElementsBackBeforeTheyAreReachedAgain) {
  float a = 0, b = 0;
  tm.CreateSequence().Append(FloatTo(a, 1, 0.25f)).Append(FloatTo(b, 1, 0.25f)).SetLoops(2);
  Frames(40);  // second loop, first element
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
}

// One pass lasts 0.125 + 0.25 = 0.375 s, or 24 frames. Going back, the nested sequence comes
// first, so 8 frames (0.125 s) later x is halfway down.
TEST_F(SequenceTest, NestedSequenceInsideAYoyoParentPlaysBackToo) {
  float x = 0;
  const Sequence inner =
      tm.CreateSequence().AppendCallback(Note("in 0")).Append(FloatTo(x, 1, 0.25f)).AppendCallback(Note("in end"));
  tm.CreateSequence().AppendInterval(0.125f).Append(inner).SetLoops(2, LoopType::Yoyo).OnComplete(Note("done"));
  Frames(24);  // forward pass over
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(log, (Strings{"in 0", "in end"}));
  Frames(8);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(16);  // the turnaround fired "in end" once; coming back passes "in 0" again
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(log, (Strings{"in 0", "in end", "in 0", "done"}));
}

// With SetUpdate(true) the sequence runs on the last argument of Update, so it advances although
// the other delta is 0. Two steps of 0.125 use up the delay, and the empty timeline then fires its
// callback and ends in that same update.
TEST_F(SequenceTest, SequenceDelayAndUnscaledTime) {
  const Sequence s = tm.CreateSequence().AppendCallback(Note("start")).SetDelay(0.25f).SetUpdate(true);
  tm.Update(UpdateType::Normal, 0.0f, 0.125f);
  EXPECT_TRUE(log.empty());
  tm.Update(UpdateType::Normal, 0.0f, 0.125f);
  EXPECT_EQ(log, Strings{"start"});
  EXPECT_FALSE(s.IsActive());
}

// Jumping to 0.75 must finish the first tween before the second reads its start: halfway from 1 to
// 3 is 2. The jump back to 0.25 has to undo the second and put x at 0.5.
TEST_F(SequenceTest, GotoMovesBothWaysAcrossElements) {
  float x = 0;
  int calls = 0;
  const Sequence s = tm.CreateSequence()
                         .Append(FloatTo(x, 1, 0.5f))
                         .AppendCallback([&] { ++calls; })
                         .Append(FloatTo(x, 3, 0.5f));
  s.Goto(0.75f);
  EXPECT_FLOAT_EQ(x, 2.0f);
  s.Goto(0.25f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(calls, 0);  // jumps run no timeline callbacks
  s.Goto(0.25f, true);
  // Playing from 0.25 to 0.75 crosses the callback at 0.5 in normal time, so this time it runs.
  Frames(32);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(x, 2.0f);
}

// Restart inside OnComplete must win over the automatic kill that would follow. Three plays of 16
// frames each give three completions, and only the last one lets the sequence die.
TEST_F(SequenceTest, RestartFromItsOwnOnCompleteReplaysIt) {
  int completes = 0;
  // Declared before it is assigned, because the callback captures the handle by reference and uses
  // it later.
  Sequence s;
  s = tm.CreateSequence().AppendInterval(0.25f).OnComplete([&] {
    if (++completes < 3) s.Restart();
  });
  Frames(16 * 3);
  EXPECT_EQ(completes, 3);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace eng::tween_test
