// Clip events: when they fire (once per loop, by the scaled clock, at the loop's edges) and whom they reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/engine/animation/animation_fixture.h"

namespace {

using anim_test::AnimatorFixture;
using anim_test::Hands;
using eng::Animator;
using Frames = std::vector<std::int64_t>;

// Four one-layer states cover the kinds of event timing: mid-clip, both edges of a loop, the end
// of a clip that does not loop, and a clip short enough to loop within a frame. The controller
// names no default state, so an animator starts in the first one, Push; the tests reach the others
// by Play or by the "fade" trigger.
class AnimatorEvents : public AnimatorFixture {
 protected:
  AnimatorEvents() {
    AddClip("Animation/Push", R"({"length": 1, "events": [{"operation": "OnHandPush", "normalizedTime": 0.5}]})");
    // The event at 1 is listed before the one at 0, so the file's order is not the order of time
    // within a loop.
    AddClip("Animation/Edges", R"({"length": 1, "events": [{"operation": "OnThrowBomb", "normalizedTime": 1},
                                                           {"operation": "OnHandPush", "normalizedTime": 0}]})");
    AddClip("Animation/Throw", R"({"length": 1, "loop": false,
                                   "events": [{"operation": "OnThrowBomb", "normalizedTime": 1}]})");
    AddClip("Animation/Quick", R"({"length": 0.125, "events": [{"operation": "OnHandPush", "normalizedTime": 0.5}]})");
    controller = AddController("Animation/Events", R"({
      "parameters": [{"name": "fade", "type": "trigger"}],
      "baseLayer": {"states": [
        {"name": "Push", "clip": "Animation/Push",
         "transitions": [{"to": "Edges", "duration": 0.5, "conditions": [{"parameter": "fade"}]}]},
        {"name": "Edges", "clip": "Animation/Edges"},
        {"name": "Throw", "clip": "Animation/Throw"},
        {"name": "Quick", "clip": "Animation/Quick"}]}})");
  }

  const eng::AnimatorController* controller = nullptr;
};

TEST_F(AnimatorEvents, FireOncePerLoopOnTheAnimatorsClock) {
  struct Case {
    const char* what;
    const char* state;
    float speed;
    float delta;
    int frames;
    Frames push;
    Frames bomb;
  };
  // A power of two, so floats hold it exactly and 64 frames add up to precisely 1.0. With a step
  // such as 1/60, rounding could move an event expected on an edge to a neighbouring frame.
  constexpr float k64 = 1.0f / 64;
  // In the stepping case each frame is 10/64 s. Frame 7 reaches 70/64 and is the first past 1,
  // frame 13 reaches 130/64 and passes 2, and frame 20 reaches 200/64 and passes 3. In the last
  // case a frame of 0.25 s covers two loops of the 0.125 s clip, so each frame number appears
  // twice.
  const std::vector<Case> cases{
      {"the push at half of each one-second loop", "Push", 1, k64, 192, {32, 96, 160}, {}},
      {"at speed 2 at half the time, twice as often", "Push", 2, k64, 192, {16, 48, 80, 112, 144, 176}, {}},
      {"at 0 from the start, and at 0 and 1 once each at every loop's edge",
       "Edges",
       1,
       k64,
       160,
       {1, 64, 128},
       {64, 128}},
      {"the same when a frame steps over the edge instead of onto it",
       "Edges",
       1,
       10 * k64,
       20,
       {1, 7, 13, 20},
       {7, 13, 20}},
      {"a clip that does not loop fires once, at its end", "Throw", 1, k64, 192, {}, {64}},
      {"a frame that spans two loops fires twice", "Quick", 1, 0.25f, 2, {1, 1, 2, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator* animator = MakeAnimated(controller);
    animator->SetSpeed(c.speed);
    animator->Play(c.state);
    // The frame counter runs on from case to case, so the recorded frames are made relative to
    // this value.
    const std::int64_t before = eng::Time::frameCount();
    host.Step(c.frames, c.delta);
    auto counted = [&](const char* operation) {  // from the case's first frame, as 1
      Frames frames = HandsOf(animator).Frames(operation);
      for (auto& f : frames) f -= before;
      return frames;
    };
    EXPECT_EQ(counted("OnHandPush"), c.push);
    EXPECT_EQ(counted("OnThrowBomb"), c.bomb);
    eng::Destroy(animator->GetGameObject());
    // The zero-length frame clears the old figure away without moving the clock, so each case
    // starts with its animator alone.
    host.Step(1, 0);
  }
}

TEST_F(AnimatorEvents, AreCalledAfterThePoseWithTheStateAtTheirMoment) {
  Animator* animator = MakeAnimated(controller);
  // 96 frames are 1.5 s: the event at 0.5 falls due on frame 32 and again on frame 96.
  host.Step(96);
  ASSERT_EQ(HandsOf(animator).calls.size(), 2u);
  EXPECT_FLOAT_EQ(HandsOf(animator).calls[0].stateTime, 0.5f);
  // The state time seen by the handler includes the finished loop, so the second call reads 1.5
  // and not 0.5.
  EXPECT_FLOAT_EQ(HandsOf(animator).calls[1].stateTime, 1.5f);
}

TEST_F(AnimatorEvents, BothClipsOfACrossFadeCallTheirEvents) {
  Animator* animator = MakeAnimated(controller);
  host.Step(16);
  animator->SetTrigger("fade");
  // The trigger is used up by the next update, which starts the fade but does not yet advance
  // Edges. Everything in Edges is therefore counted from frame 17: its event at 0 comes on 18 and
  // its loop ends on 17 + 64 = 81.
  host.Step();  // frame 17: the 0.5 s fade into Edges starts; Edges plays from frame 18
  ASSERT_TRUE(animator->IsInTransition());
  // The fade lasts 0.5 s, or 32 frames, so it ends on 17 + 32 = 49 and frame 48 is the last one
  // still inside it.
  host.Step(31);  // frame 48, still fading
  ASSERT_TRUE(animator->IsInTransition());
  EXPECT_EQ(HandsOf(animator).Frames("OnHandPush"), (Frames{18, 32})) << "Edges' start, then Push's moment";
  host.Step(52);  // frame 100: the fade ended on 49; Edges' first loop ended on 81
  EXPECT_FALSE(animator->IsInTransition());
  // Frame 81 holds both the end of Edges' first loop and the start of its second, which is why the
  // push and the bomb share it.
  EXPECT_EQ(HandsOf(animator).Frames("OnHandPush"), (Frames{18, 32, 81})) << "none from Push after the fade (96)";
  EXPECT_EQ(HandsOf(animator).Frames("OnThrowBomb"), (Frames{81}));
}

// A derived recorder offers its base's operations by inheriting them.
class LeftHand : public Hands {
 public:
  ENG_COMPONENT(LeftHand)
  static void DescribeOperations(eng::Operations<LeftHand>& o) { o.Inherit<Hands>(); }
};

TEST_F(AnimatorEvents, ReachEveryEnabledComponentThatOffersThem) {
  ENG_REGISTER_COMPONENT(LeftHand);
  Animator* animator = MakeAnimated(controller);
  // A second recorder of the same type, added after the one from MakeAnimated. HandsOf must keep
  // finding that first, enabled one for the counts below to hold.
  auto* disabled = animator->GetGameObject()->AddComponent<Hands>();
  disabled->SetEnabled(false);
  auto* left = animator->GetGameObject()->AddComponent<LeftHand>();
  host.Step(32);
  EXPECT_EQ(HandsOf(animator).Count("OnHandPush"), 1);
  EXPECT_EQ(disabled->Count("OnHandPush"), 0) << "a disabled component gets no events";
  EXPECT_EQ(left->Count("OnHandPush"), 1);
  // One disabled recorder is no cause for a warning as long as another component takes the event.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning), 0);
}

TEST_F(AnimatorEvents, AnObjectThatOffersNothingIsWarnedAboutOnce) {
  // Built by hand because MakeAnimated would add a recorder, and then the event would find a
  // taker.
  eng::GameObject* figure = eng::MakeTestFigure("Bare");
  auto* animator = figure->AddComponent<Animator>();
  animator->SetController(controller);
  // Three loops, with the event due on frames 32, 96 and 160: three missed calls, yet a single
  // warning.
  host.Step(192);
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning,
                              "no enabled component of the object offers the clip event \"OnHandPush\""),
            1);
}

// Writes the events it gets to a log the test keeps, and may act on the bomb event.
class ClipRecorder : public eng::Component {
 public:
  ENG_COMPONENT(ClipRecorder)
  std::vector<std::string>* log = nullptr;
  // Set by a test case to act in the middle of the event calls; empty means only log.
  std::function<void(ClipRecorder&)> onBomb;
  void OnHandPush() { log->push_back("push"); }
  void OnThrowBomb() {
    // Logged before the handler runs, so the entry is there even when the handler destroys this
    // object.
    log->push_back("bomb");
    if (onBomb) onBomb(*this);
  }
  static void DescribeOperations(eng::Operations<ClipRecorder>& o) {
    o("OnHandPush", &ClipRecorder::OnHandPush)("OnThrowBomb", &ClipRecorder::OnThrowBomb);
  }
};

TEST_F(AnimatorEvents, AtALoopsEdgeTheEndingLoopsEventComesFirstAndAHandlerCanEndTheRest) {
  ENG_REGISTER_COMPONENT(ClipRecorder);
  struct Case {
    const char* what;
    std::function<void(ClipRecorder&)> onBomb;
    std::vector<std::string> log;
  };
  // The first "push" is the event at 0 on frame 1. On frame 64 the bomb comes first, and the
  // second "push" follows only if the handler left the object and its state alone; otherwise the
  // events still waiting from the old state are dropped.
  const std::vector<Case> cases{
      {"both fire", nullptr, {"push", "bomb", "push"}},
      {"the object is destroyed", [](ClipRecorder& r) { eng::DestroyImmediate(r.GetGameObject()); }, {"push", "bomb"}},
      {"another state is played", [](ClipRecorder& r) { r.GetComponent<Animator>()->Play("Throw"); }, {"push", "bomb"}},
      {"the animator is rebound", [](ClipRecorder& r) { r.GetComponent<Animator>()->Rebind(); }, {"push", "bomb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Outlives the recorder that points to it, since the frame that clears the figure away runs
    // within the same pass of the loop.
    std::vector<std::string> log;
    // The reference reads as null once the object is destroyed, which the check before the
    // clean-up relies on; a plain pointer would dangle in the second case.
    const eng::Ref<eng::GameObject> figure = eng::MakeTestFigure();  // may be gone by the end
    auto* recorder = figure->AddComponent<ClipRecorder>();
    recorder->log = &log;
    recorder->onBomb = c.onBomb;
    auto* animator = figure->AddComponent<Animator>();
    animator->SetController(controller);
    animator->Play("Edges");
    host.Step(64);  // frame 64: the first loop's 1.0 and the second loop's 0.0 are due together
    EXPECT_EQ(log, c.log);
    if (figure.Get()) eng::Destroy(figure.Get());
    host.Step(1, 0);
  }
}

// Declares an operation content may call with an argument; clip events pass none.
class TabSelector : public eng::Component {
 public:
  ENG_COMPONENT(TabSelector)
  void Select(int /*tab*/) {}
  static void DescribeOperations(eng::Operations<TabSelector>& o) { o("Select", &TabSelector::Select); }
};

TEST_F(AnimatorEvents, AnOperationThatTakesAnArgumentIsNoClipEvent) {
  // Needed for the right error: with no registered type offering "Select", the clip would be
  // refused as naming an unknown operation instead.
  ENG_REGISTER_COMPONENT(TabSelector);
  try {
    AddClip("Animation/Select", R"({"events": [{"operation": "Select", "normalizedTime": 0.5}]})");
    // Reached only when the clip was accepted, so a missing error cannot pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.Field(), "events[0].operation");
    // Tells this refusal from the one for an unknown operation, which is reported on the same
    // field.
    EXPECT_NE(e.Problem().find("without an argument"), std::string::npos) << e.what();
  }
}

}  // namespace
