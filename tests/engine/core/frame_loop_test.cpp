/*
 * Checks what one step of the host does to time, physics steps and queued notices. A step takes a
 * frame count and an unscaled delta; the engine clamps and scales the delta, and physics steps
 * then follow from the scaled time saved up. Focus, pause and posted work wait in the engine until
 * the next step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/test_host.h"

namespace {

TEST(FrameLoopTest, TimeScaledUnscaledClampedAndCounted) {
  eng::TestHost host;
  auto& t = host.GetEngine().GetTime();
  // Deltas that are powers of two have exact binary values, so the sums carry no rounding error.
  host.Step(2, 1.0f / 64.0f);
  EXPECT_EQ(t.frameCount, 2);
  EXPECT_DOUBLE_EQ(t.time, 2.0 / 64.0);
  eng::Time::setTimeScale(0.5f);
  host.Step(1, 1.0f / 32.0f);
  // The scale of 0.5 halves 1/32 to 1/64, while the unscaled delta stays as passed in.
  EXPECT_FLOAT_EQ(t.deltaTime, 1.0f / 64.0f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.0f / 32.0f);
  host.Step(1, 10.0f);  // a stall counts as the maximum delta
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, t.maximumDeltaTime);
}

TEST(FrameLoopTest, PhysicsStepsFollowTheAccumulatorWithFixedDelta) {
  struct Physics : eng::Component {
    ENG_COMPONENT(Physics)
    std::vector<float> deltas;
    int frames = 0;
    void OnPhysicsStep() override { deltas.push_back(eng::Time::deltaTime()); }
    void OnFrame() override { ++frames; }
  };
  eng::TestHost host;  // fixed step 1/64
  auto* p = eng::CreateGameObject("p")->AddComponent<Physics>();
  // Half a fixed step is only saved up. The next half completes one step, and 3/64 then gives
  // three more, four in all.
  host.Step(1, 1.0f / 128.0f);
  EXPECT_TRUE(p->deltas.empty());
  host.Step(1, 1.0f / 128.0f);
  EXPECT_EQ(p->deltas.size(), 1u);
  host.Step(1, 3.0f / 64.0f);
  ASSERT_EQ(p->deltas.size(), 4u);
  // Inside the physics hook deltaTime reads as the fixed step, whatever the frame's own delta is.
  for (float d : p->deltas) EXPECT_FLOAT_EQ(d, 1.0f / 64.0f);
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 3.0f / 64.0f);  // the frame's own delta after the steps
  EXPECT_EQ(p->frames, 3);
}

TEST(FrameLoopTest, PausedTimeRunsNoPhysicsStep) {
  struct Physics : eng::Component {
    ENG_COMPONENT(Physics)
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  eng::TestHost host;
  auto* p = eng::CreateGameObject("p")->AddComponent<Physics>();
  // A scale of zero adds nothing to the saved time, so even ten frames never fill a fixed step.
  eng::Time::setTimeScale(0);
  host.Step(10);
  EXPECT_EQ(p->steps, 0);
}

TEST(FrameLoopTest, FocusAndPauseNoticesReachEnabledComponentsNextFrame) {
  struct Watcher : eng::Component {
    ENG_COMPONENT(Watcher)
    std::vector<std::string> got;
    void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
  };
  eng::TestHost host;
  auto* w = eng::CreateGameObject("w")->AddComponent<Watcher>();
  auto* off = eng::CreateGameObject("off")->AddComponent<Watcher>();
  off->SetEnabled(false);
  // Both notices are only queued here; the next step delivers them in the order they were posted.
  host.GetEngine().PostFocus(false);
  host.GetEngine().PostPause(true);
  EXPECT_TRUE(w->got.empty());
  host.Step();
  EXPECT_EQ(w->got, (std::vector<std::string>{"blur", "pause"}));
  EXPECT_TRUE(off->got.empty());
}

TEST(FrameLoopTest, PostedWorkRunsOnTheNextFrame) {
  eng::TestHost host;
  int ran = 0;
  host.GetEngine().Post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  host.Step();
  EXPECT_EQ(ran, 1);
}

}  // namespace
