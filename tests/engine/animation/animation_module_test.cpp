// The engine's AnimationModule: which animators it updates, when in the frame, in which order and on
// which clock.
#include "engine/animation/animation_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/engine/animation/animation_fixture.h"

namespace {

using anim_test::AnimatorFixture;
using eng::Animator;
using Log = std::vector<std::string>;

// Logs the hooks around the animators' stage and the clip event it is sent; may destroy another object then.
class Marks : public eng::Component {
 public:
  ENG_COMPONENT(Marks)
  Log* log = nullptr;
  // Destroyed from inside the first clip event, while the module is still going through its
  // animators. Cleared straight afterwards, so a later event does not use the dead pointer.
  eng::GameObject* victim = nullptr;
  void OnHandPush() {
    log->push_back(GetGameObject()->GetName() + " event");
    if (victim) eng::DestroyImmediate(victim);
    victim = nullptr;
  }
  static void DescribeOperations(eng::Operations<Marks>& o) { o("OnHandPush", &Marks::OnHandPush); }

 protected:
  void OnFrame() override { log->push_back(GetGameObject()->GetName() + " frame hook"); }
  void OnLateFrame() override { log->push_back(GetGameObject()->GetName() + " late hook"); }
};

// Every animator here plays one looping clip of one second with an event at 0. The first update
// therefore logs an event, which shows the order of updates, and the normalised time equals the
// seconds played.
class AnimationModuleTest : public AnimatorFixture {
 protected:
  AnimationModuleTest() {
    ENG_REGISTER_COMPONENT(Marks);
    // The clip goes in before the controller, which looks it up by path while it is being read.
    AddClip("Animation/Start", R"({"length": 1, "events": [{"operation": "OnHandPush", "normalizedTime": 0}]})");
    controller =
        AddController("Animation/Module", R"({"baseLayer": {"states": [{"name": "S", "clip": "Animation/Start"}]}})");
  }
  Animator* Make(const std::string& name) {
    eng::GameObject* g = eng::CreateGameObject(name);
    // The log is set before any frame runs, because the hooks and the event use the pointer
    // without checking it.
    g->AddComponent<Marks>()->log = &log;
    auto* animator = g->AddComponent<Animator>();
    animator->SetController(controller);
    return animator;
  }

  const eng::AnimatorController* controller = nullptr;
  Log log;
};

TEST_F(AnimationModuleTest, UpdatesEnabledAnimatorsInCreationOrderAfterTheFrameHooks) {
  Animator* a = Make("A");
  Make("B");
  Animator* c = Make("C");
  c->SetEnabled(false);
  a->SetEnabled(false);
  a->SetEnabled(true);  // registered again, after B, yet updated first
  host.Step();
  // The stages do not interleave by object: all frame hooks come first, then the animators, then
  // all late hooks. C still logs its hooks, as only its animator is disabled and not its object.
  EXPECT_EQ(log, (Log{"A frame hook", "B frame hook", "C frame hook", "A event", "B event", "A late hook",
                      "B late hook", "C late hook"}))
      << "C is disabled";
  EXPECT_EQ(eng::AnimationModule::OfCurrentEngine(false)->Count(), 2u);
  EXPECT_EQ(c->GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimationModuleTest, AnAnimatorDestroyedByAnEarlierOnesEventIsNotUpdated) {
  Animator* a = Make("A");
  Animator* b = Make("B");
  // A is updated before B, so B dies when its frame hook has already run but its animator's turn
  // has not come. It logs the hook, but neither an event nor a late hook.
  a->GetComponent<Marks>()->victim = b->GetGameObject();
  Make("C");
  host.Step();
  EXPECT_EQ(log,
            (Log{"A frame hook", "B frame hook", "C frame hook", "A event", "C event", "A late hook", "C late hook"}));
  // A further frame after the removal: the module must go on with A and C alone.
  host.Step();
  EXPECT_EQ(eng::AnimationModule::OfCurrentEngine(false)->Count(), 2u);
}

TEST_F(AnimationModuleTest, RunsOnScaledTimeOrOnUnscaledTime) {
  Animator* scaled = Make("Scaled");
  Animator* unscaled = Make("Unscaled");
  unscaled->SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);
  host.Step(2);
  eng::Time::setTimeScale(0.5f);
  host.Step(4);
  eng::Time::setTimeScale(0);
  host.Step(4);
  // Four frames at half scale count as two, and four at scale 0 as none, giving 4/64. The unscaled
  // animator counts all ten frames, 10/64.
  EXPECT_FLOAT_EQ(scaled->GetCurrentStateInfo().normalizedTime, (2 + 2) / 64.0f);
  EXPECT_FLOAT_EQ(unscaled->GetCurrentStateInfo().normalizedTime, (2 + 4 + 4) / 64.0f);
}

TEST_F(AnimationModuleTest, AReEnabledAnimatorStartsAfreshUnlessItKeepsItsState) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keeps its state" : "starts afresh");
    Animator* animator = Make("A");
    animator->SetKeepStateOnDisable(keep);
    host.Step(16);
    animator->GetGameObject()->SetActive(false);
    host.Step(16);
    animator->GetGameObject()->SetActive(true);
    // Read before another frame runs, so the value is what re-enabling left behind. The 16 frames
    // before the switch-off give 16/64 = 0.25; had the 16 frames off counted too, it would be 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, keep ? 0.25f : 0.0f)
        << "no time passes while it is off";
    eng::Destroy(animator->GetGameObject());
    // A frame of zero length lets the destroy go through before the next case makes its own "A".
    host.Step(1, 0);
  }
}

}  // namespace
