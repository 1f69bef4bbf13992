/*
 * Drives coroutines of type eng::Routine through a TestHost and checks when they advance, what
 * ends them and what they let go of. A test starts a routine on a Host component, which runs it up
 * to its first unfinished wait, then steps frames and reads a counter, flag or log that the
 * coroutine wrote through a pointer. Those targets are locals of the test or members of the
 * fixture, because they have to outlive the routine that writes to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_host.h"

namespace {

class Host : public eng::Component {
  ENG_COMPONENT(Host)
};

struct RoutineFixture : ::testing::Test {
  // Has to stay ahead of owner: members are initialised in declaration order, and the initialiser
  // of owner already creates a game object.
  eng::TestHost host;
  Host* owner = eng::CreateGameObject("owner")->AddComponent<Host>();
  std::vector<std::string> log;
};

eng::Routine Steps(std::vector<std::string>* log) {
  log->push_back("a");
  co_await eng::NextFrame{};
  log->push_back("b");
  co_await eng::NextFrame{};
  log->push_back("c");
}

TEST_F(RoutineFixture, FirstStepRunsInsideStartThenOneStepPerFrame) {
  owner->StartRoutine(Steps(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  host.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  // One step would finish the routine; the two extra frames show that it is not resumed after its
  // end.
  host.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(host.GetEngine().Routines().Count(), 0u);
}

// Counts once inside StartRoutine and once per resume, so n frames after the start the counter
// stands at n + 1.
eng::Routine Forever(int* count) {
  while (true) {
    ++*count;
    co_await eng::NextFrame{};
  }
}

TEST_F(RoutineFixture, EndsOnObjectDeactivationButNotOnComponentDisable) {
  int count = 0;
  auto h = owner->StartRoutine(Forever(&count));
  owner->SetEnabled(false);
  host.Step(2);
  // 1 from the start plus 2 frames: a disabled component does not hold its routines back.
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(h.IsRunning());
  owner->GetGameObject()->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  // Activating the object again does not revive the routine, so count stays at 3 through the next
  // two frames.
  owner->GetGameObject()->SetActive(true);
  host.Step(2);
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineFixture, EndsWhenParentDeactivatedOrObjectDestroyed) {
  int a = 0, b = 0;
  auto* parent = eng::CreateGameObject("p");
  owner->GetTransform()->SetParent(parent->GetTransform());
  auto* other = eng::CreateGameObject("o")->AddComponent<Host>();
  owner->StartRoutine(Forever(&a));
  other->StartRoutine(Forever(&b));
  parent->SetActive(false);
  eng::DestroyImmediate(other->GetGameObject());
  host.Step(3);
  // Both counters keep the 1 from their start: a ended through the parent's deactivation, b
  // through the destruction of its object.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(RoutineFixture, StopThroughHandleAndStoppingTwiceIsSafe) {
  int count = 0;
  auto h = owner->StartRoutine(Forever(&count));
  owner->StopRoutine(h);
  owner->StopRoutine(h);
  host.Step(2);
  EXPECT_EQ(count, 1);
  // A default-made Routine has no coroutine behind it; starting it is allowed and gives a handle
  // that is not running.
  EXPECT_FALSE(owner->StartRoutine(eng::Routine{}).IsRunning());
}

eng::Routine WaitScaled(bool* done, float s) {
  co_await eng::WaitSeconds{s};
  *done = true;
}
eng::Routine WaitReal(bool* done, float s) {
  co_await eng::WaitRealSeconds{s};
  *done = true;
}

TEST_F(RoutineFixture, ScaledWaitStandsStillAtTimeScaleZeroRealWaitDoesNot) {
  bool scaled = false, real = false;
  eng::Time::setTimeScale(0);
  owner->StartRoutine(WaitScaled(&scaled, 0.25f));
  owner->StartRoutine(WaitReal(&real, 0.25f));
  // 15 frames of 1/64 s make about 0.234 s, just short of the 0.25 s asked for.
  host.Step(15);
  EXPECT_FALSE(real);
  host.Step(1);  // 16 frames of 1/64 = 0.25 s exactly
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  eng::Time::setTimeScale(1);
  // The scaled wait gained nothing while the scale was 0, so it needs 16 full frames of its own
  // now.
  host.Step(16);
  EXPECT_TRUE(scaled);
}

eng::Routine Child(std::vector<std::string>* log) {
  log->push_back("child1");
  co_await eng::NextFrame{};
  log->push_back("child2");
}
eng::Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent1");
  // Awaiting a child runs it at once up to its own first wait, which is why "child1" is logged
  // before StartRoutine returns.
  co_await Child(log);
  log->push_back("parent2");
}

TEST_F(RoutineFixture, AwaitingAChildRoutineWaitsForItsEnd) {
  owner->StartRoutine(Parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent1", "child1"}));
  host.Step();
  // The parent goes on in the same frame in which the child ends; no extra frame lies between
  // "child2" and "parent2".
  EXPECT_EQ(log, (std::vector<std::string>{"parent1", "child1", "child2", "parent2"}));
}

eng::Routine GrandParent(std::vector<std::string>* log) {
  // Makes a chain three deep, GrandParent to Parent to Child, in which only the innermost routine
  // is waiting for a frame.
  co_await Parent(log);
  log->push_back("grandparent");
}

TEST_F(RoutineFixture, StoppingARoutineOutsideThePassStopsItsWholeFamilyAmongOtherRoutines) {
  // Other routines around the family, so that taking the family out moves entries about.
  int before = 0, after = 0;
  owner->StartRoutine(Forever(&before));
  const auto family = owner->StartRoutine(GrandParent(&log));
  owner->StartRoutine(Forever(&after));
  owner->StopRoutine(family);
  host.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"parent1", "child1"})) << "neither the child nor its parents go on";
  // 1 from the start plus 2 frames for each neighbour: taking out the family neither skipped a
  // neighbour nor ran it twice.
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);
  EXPECT_EQ(host.GetEngine().Routines().Count(), 2u);
}

eng::Routine Deactivates(eng::GameObject* self, int* after) {
  co_await eng::NextFrame{};
  self->SetActive(false);  // ends this very routine while it runs
  // Deactivation does not cut the coroutine off in mid-run: this line still executes, and the wait
  // after it is where the routine ends.
  ++*after;
  co_await eng::NextFrame{};
  ++*after;
}

TEST_F(RoutineFixture, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  int after = 0;
  owner->StartRoutine(Deactivates(owner->GetGameObject(), &after));
  host.Step(3);
  EXPECT_EQ(after, 1);
}

eng::Routine Throws() {
  co_await eng::NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(RoutineFixture, ErrorInsideRoutineIsLoggedAndEndsIt) {
  owner->StartRoutine(Throws());
  host.Step(2);
  // The exception does not leave host.Step; it ends up as one log entry that carries its message.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Exception, "boom"), 1);
  EXPECT_EQ(host.GetEngine().Routines().Count(), 0u);
}

eng::Routine EveryPhysicsStep(int* n) {
  while (true) {
    // The wait comes before the count, so starting the routine adds nothing and n equals the
    // number of physics steps.
    co_await eng::WaitPhysicsStep{};
    ++*n;
  }
}

TEST_F(RoutineFixture, PhysicsStepWaitResumesOncePerStep) {
  int n = 0;
  owner->StartRoutine(EveryPhysicsStep(&n));
  host.Step(1, 1.0f / 32.0f);  // two fixed steps of 1/64
  EXPECT_EQ(n, 2);
}

}  // namespace

namespace {

// Stopped while waiting, a routine must release what its wait holds exactly once. The owning values are
// built before the co_await (see routine.h on GCC 12 and temporaries inside a co_await expression).
eng::Routine WaitUntilOwning(std::shared_ptr<int> token) {
  eng::WaitUntil wait{[token] { return *token > 0; }};
  co_await wait;
}
eng::Routine WaitWhileOwning(std::shared_ptr<int> token) {
  eng::WaitWhile wait{[token] { return *token == 0; }};
  co_await wait;
}
eng::Routine WaitAsyncOwning(int* flag, std::shared_ptr<eng::AsyncOperation> op) {
  co_await eng::NextFrame{};
  co_await eng::WaitUntil{[flag] { return *flag == 0; }};  // a capture that owns nothing may stay inline
  co_await eng::WaitAsync{op};
}

struct NeverDone : eng::AsyncOperation {
  bool IsDone() const override { return false; }
};

TEST_F(RoutineFixture, StoppingAWaitReleasesWhatItHoldsOnce) {
  auto token = std::make_shared<int>(0);
  auto op = std::make_shared<NeverDone>();
  int flag = 0;
  // Factories instead of ready routines: each coroutine, with its copies of token or op, is made
  // just before it starts. Made all together, the waiting ones would raise the use counts checked
  // for the others.
  const std::function<eng::Routine()> starts[] = {
      [&] { return WaitUntilOwning(token); },
      [&] { return WaitWhileOwning(token); },
      [&] { return WaitAsyncOwning(&flag, op); },
  };
  int which = 0;
  for (const auto& start : starts) {
    auto h = owner->StartRoutine(start());
    // Gives the third routine the frames to get past its first two waits, the second of which is
    // already met because flag is 0, and on to the wait on op.
    host.Step(3);
    ASSERT_TRUE(h.IsRunning()) << which;
    // Ends the routine in the middle of its wait; the object is activated again so that the next
    // round can start one on it.
    owner->GetGameObject()->SetActive(false);
    owner->GetGameObject()->SetActive(true);
    EXPECT_FALSE(h.IsRunning()) << which;
    // A count of 1 is the test's own pointer. A wait that was not released would leave it higher,
    // and a second release would take away the test's share.
    EXPECT_EQ(token.use_count(), 1) << "routine " << which;
    EXPECT_EQ(op.use_count(), 1) << "routine " << which;
    ++which;
  }
}

TEST_F(RoutineFixture, AFinishedOperationGoesOnAtOnceAndIsReleased) {
  struct Done : eng::AsyncOperation {
    bool IsDone() const override { return true; }
  };
  auto op = std::make_shared<Done>();
  int steps = 0;
  // The lambda captures nothing and takes its data as parameters, which are copied into the
  // coroutine frame. Captures would live in the temporary closure, which is gone at the end of
  // this statement.
  owner->StartRoutine([](std::shared_ptr<eng::AsyncOperation> o, int* n) -> eng::Routine {
    eng::WaitAsync wait{std::move(o)};
    co_await wait;
    ++*n;
  }(op, &steps));
  // No frame was stepped: the whole routine ran inside StartRoutine.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(op.use_count(), 1);
}

}  // namespace
