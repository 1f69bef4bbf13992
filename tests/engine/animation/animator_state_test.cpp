// The animator's parameters and state machine: ids, the transition rules, triggers, Rebind and Play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/animation/animation_fixture.h"

namespace {

using anim_test::AnimatorFixture;
using eng::Animator;
using eng::LogType;

// Reference values of 32-bit FNV-1a (the first three from its published test vectors).
TEST(AnimatorHash, IsThirtyTwoBitFnv1a) {
  // This is checked while compiling and fails the build if the function stops being constexpr. For
  // "a" the hash is (0x811c9dc5 ^ 0x61) * 0x01000193, cut to 32 bits. The loop below expects the
  // same number from Animator::StringToHash, which ties the two functions together.
  static_assert(eng::AnimatorStringToHash("a") == 0xe40c292cu, "ids are usable as constants");
  const std::vector<std::pair<std::string, eng::AnimatorHash>> cases{
      {"", 0x811c9dc5u},
      {"a", 0xe40c292cu},
      {"foobar", 0xbf9cf968u},
      {"isRunning", 0x3c91cf9cu},
      {"runParameter", 0x45d2705du},
      {"jump", 0xa73f5c0du},
      {"danceNumber", 0xf88d984du},
  };
  for (const auto& [name, hash] : cases) EXPECT_EQ(Animator::StringToHash(name), hash) << '"' << name << '"';
}

// The tests share one controller whose transitions have no duration, so a state changes within a
// single update. Clip lengths are chosen for steps of 1/64 s: Idle lasts 64 updates, Run and Jump
// 32, and all these times are exact in binary, so tests can count frames up to a boundary.
class AnimatorStates : public AnimatorFixture {
 protected:
  AnimatorStates() {
    AddClip("Animation/Idle", R"({"length": 1})");
    AddClip("Animation/Run", R"({"length": 0.5})");
    AddClip("Animation/Jump", R"({"length": 0.5, "loop": false})");
    // The order of the lists matters to the tests. Jump comes before Idle to show that
    // defaultState decides the start; Idle tries RunA before RunB, and RunA tries Idle before
    // Sprint. Fall has no clip on purpose, and "land" is used by its transition alone.
    controller = AddController("Animation/Racer", R"({
      "parameters": [
        {"name": "isRunning", "type": "bool"}, {"name": "runParameter", "type": "int"},
        {"name": "speed", "type": "float"}, {"name": "jump", "type": "trigger"},
        {"name": "falling", "type": "bool"}, {"name": "land", "type": "trigger"}],
      "baseLayer": {
        "defaultState": "Idle",
        "states": [
          {"name": "Jump", "clip": "Animation/Jump",
           "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
          {"name": "Idle", "clip": "Animation/Idle",
           "transitions": [
             {"to": "RunA", "conditions": [{"parameter": "isRunning"},
                                           {"parameter": "runParameter", "mode": "equals", "threshold": 0}]},
             {"to": "RunB", "conditions": [{"parameter": "isRunning", "mode": "true"}]}]},
          {"name": "RunA", "clip": "Animation/Run",
           "transitions": [
             {"to": "Idle", "conditions": [{"parameter": "isRunning", "mode": "false"}]},
             {"to": "Sprint", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 2}]}]},
          {"name": "RunB", "clip": "Animation/Run",
           "transitions": [{"to": "Idle", "conditions": [{"parameter": "isRunning", "mode": "false"}]}]},
          {"name": "Sprint", "clip": "Animation/Run",
           "transitions": [{"to": "RunA", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 1}]}]},
          {"name": "Fall", "transitions": [{"to": "Idle", "conditions": [{"parameter": "land"}]}]}],
        "anyStateTransitions": [
          {"to": "Jump", "conditions": [{"parameter": "jump"}]},
          {"to": "Fall", "conditions": [{"parameter": "falling"}]}]}})");
  }

  // During a cross-fade this still gives the state being left, so a test that needs to know
  // whether a fade is running has to ask IsInTransition as well.
  std::string StateName(const Animator* animator) const { return std::string(animator->GetCurrentStateInfo().name); }

  const eng::AnimatorController* controller = nullptr;
};

TEST_F(AnimatorStates, TransitionTable) {
  struct Case {
    const char* what;
    // Runs on a fresh animator that has had no update yet, so the steps made in the script are all
    // the time that passes.
    std::function<void(Animator&, eng::TestHost&)> script;
    const char* state;
  };
  const std::vector<Case> cases{
      {"starts in the default state, not the first listed", [](Animator&, eng::TestHost& h) { h.Step(); }, "Idle"},
      {"every condition of the first transition holds: it is taken",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         a.SetInteger("runParameter", 0);
         h.Step();
       },
       "RunA"},
      {"variant 2 fails the first transition, so the second is taken",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         // RunA asks for runParameter equal to 0, so 2 rules it out, while RunB looks at isRunning
         // alone.
         a.SetInteger("runParameter", 2);
         h.Step();
       },
       "RunB"},
      {"one transition per update: RunA first",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         // Speed 3 already meets RunA's condition for Sprint, so a second transition in the same
         // update would show up as Sprint.
         a.SetFloat("speed", 3);
         h.Step();
       },
       "RunA"},
      {"one transition per update: Sprint on the next",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         a.SetFloat("speed", 3);
         // runParameter is not set here; it starts at 0, which is what lets the first update
         // choose RunA. The second goes on to Sprint.
         h.Step(2);
       },
       "Sprint"},
      {"greater is strict",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         a.SetFloat("speed", 2);
         // Two updates would be enough to reach Sprint if 2 counted as greater than 2; the others
         // make sure that it is not just late.
         h.Step(5);
       },
       "RunA"},
      {"a false condition takes the running state back",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         h.Step();
         a.SetBool("isRunning", false);
         h.Step();
       },
       "Idle"},
      {"any-state transitions are tried before the state's own",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         // Idle's own transition to RunA holds in this update too, so the result shows which list
         // is tried first.
         a.SetTrigger("jump");
         h.Step();
       },
       "Jump"},
      {"the exit time holds the jump until its clip has played once (31 of 32 frames)",
       [](Animator& a, eng::TestHost& h) {
         a.SetTrigger("jump");
         // The first update enters Jump at time 0. The clip lasts 0.5 s, or 32 updates, so after
         // 31 more the normalised time is 31/32, just short of the exit time 1.
         h.Step(1 + 31);
       },
       "Jump"},
      {"and leaves on the 32nd",
       [](Animator& a, eng::TestHost& h) {
         a.SetTrigger("jump");
         // 32 updates bring the time to 32/32, and the transition is taken in that same update. It
         // has no conditions, so the exit time alone decides.
         h.Step(1 + 32);
       },
       "Idle"},
      {"when two transitions hold, the first listed wins",
       [](Animator& a, eng::TestHost& h) {
         a.SetBool("isRunning", true);
         h.Step();
         a.SetBool("isRunning", false);
         // From RunA both ways out now hold: isRunning is false, which leads to Idle, and speed is
         // above 2, which leads to Sprint.
         a.SetFloat("speed", 3);
         h.Step();
       },
       "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator* animator = MakeAnimated(controller);
    // The default state is current as soon as the animator exists, so a script's first step
    // already tries the transitions out of Idle.
    EXPECT_EQ(StateName(animator), "Idle") << "before any update";
    c.script(*animator, host);
    EXPECT_EQ(StateName(animator), c.state);
    // Each case gets its own animator, so parameters and triggers set by one script cannot decide
    // the next.
    eng::Destroy(animator->GetGameObject());
    host.Step(1, 0);
  }
}

TEST_F(AnimatorStates, AnAnyStateTransitionDoesNotRestartItsOwnState) {
  Animator* animator = MakeAnimated(controller);
  animator->SetBool("falling", true);
  host.Step();
  ASSERT_EQ(StateName(animator), "Fall");
  // "falling" stays true, so the any-state transition to Fall holds in each of these 16 updates.
  host.Step(16);
  EXPECT_EQ(StateName(animator), "Fall");
  // 16 updates of 1/64 s give 0.25. If the transition had been taken again, the time would have
  // gone back to 0.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 16.0f / 64.0f)
      << "a state without a clip counts time as a one-second clip, and was never restarted";
}

TEST_F(AnimatorStates, ATriggerWaitsUntilATransitionTakesItAndIsTakenOnce) {
  Animator* animator = MakeAnimated(controller);
  animator->SetTrigger("land");
  // The trigger is still set after ten updates, so it does not expire with the frame in which it
  // was set.
  host.Step(10);
  EXPECT_TRUE(animator->IsTriggerSet("land")) << "nothing out of Idle uses it: it waits";

  animator->SetBool("falling", true);
  // The any-state transition uses up this update. Fall's own transition, which asks for "land",
  // gets its turn in the next.
  host.Step();
  ASSERT_EQ(StateName(animator), "Fall");
  EXPECT_TRUE(animator->IsTriggerSet("land")) << "the transition into Fall did not name it";
  host.Step();
  EXPECT_EQ(StateName(animator), "Idle");
  EXPECT_FALSE(animator->IsTriggerSet("land")) << "taken by Fall -> Idle";
  // "falling" was never cleared, so the any-state transition leads from Idle straight back to
  // Fall.
  host.Step();
  EXPECT_EQ(StateName(animator), "Fall") << "still falling";
  host.Step(10);
  EXPECT_EQ(StateName(animator), "Fall") << "the trigger was taken once";

  animator->SetTrigger("land");
  // Set by name and reset by id: both reach the same trigger.
  animator->ResetTrigger(Animator::StringToHash("land"));
  host.Step();
  EXPECT_EQ(StateName(animator), "Fall") << "a reset trigger takes no transition";
}

TEST_F(AnimatorStates, ATriggerOutlastsACrossFadeAndATransitionWhoseOtherConditionFails) {
  AddClip("Animation/A", R"({"length": 1})");
  // A tries C first, which needs "other" and "ready" together, and then B, which needs only "go"
  // and takes 0.25 s, or 16 updates. B goes back to A on the same trigger, so a "go" set during
  // the fade has a transition waiting for it.
  const auto* fading = AddController("Animation/Fading", R"({
    "parameters": [{"name": "go", "type": "trigger"}, {"name": "other", "type": "trigger"},
                   {"name": "ready", "type": "bool"}],
    "baseLayer": {"states": [
      {"name": "A", "clip": "Animation/A", "transitions": [
        {"to": "C", "conditions": [{"parameter": "other"}, {"parameter": "ready"}]},
        {"to": "B", "duration": 0.25, "conditions": [{"parameter": "go"}]}]},
      {"name": "B", "clip": "Animation/A", "transitions": [{"to": "A", "conditions": [{"parameter": "go"}]}]},
      {"name": "C", "clip": "Animation/A"}]}})");
  Animator* animator = MakeAnimated(fading);
  // "ready" stays false throughout, so the transition to C never holds. Its trigger must not be
  // used up merely because the condition was looked at.
  animator->SetTrigger("other");
  animator->SetTrigger("go");
  host.Step();
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_TRUE(animator->IsTriggerSet("other")) << "A -> C also needs ready, so it was not taken";
  EXPECT_FALSE(animator->IsTriggerSet("go"));

  // The first "go" was used to start the fade; this one is set while the fade is running.
  animator->SetTrigger("go");
  host.Step(15);  // 16/64 s of the fade's 0.25 s have not passed yet
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_TRUE(animator->IsTriggerSet("go")) << "no transition is taken during a cross-fade";
  // The 16th update completes the 0.25 s, makes B current and, still in the same update, takes B's
  // transition to A.
  host.Step();
  EXPECT_FALSE(animator->IsTriggerSet("go")) << "taken as soon as the fade ended";
  // The name alone would prove little, as A is also the current state during the fade. Together
  // with the used trigger it shows that B was entered and left.
  EXPECT_EQ(StateName(animator), "A");
}

TEST_F(AnimatorStates, RebindGoesBackToTheDefaultStateAndValues) {
  // The two clips move different bones, so nothing in Rest's clip turns the head back. If it is at
  // rest after Rebind, Rebind put it there.
  AddClip("Animation/Head", R"({"bones": [{"path": "Hips/Spine/Chest/Head",
                                           "rotation": [{"time": 0, "euler": {"x": 0, "y": 90, "z": 0}}]}]})");
  AddClip("Animation/Arm", R"({"bones": [{"path": "Hips/Spine/Chest/ArmL",
                                          "rotation": [{"time": 0, "euler": {"x": 0, "y": 0, "z": 45}}]}]})");
  const auto* withDefaults = AddController("Animation/Defaults", R"({
    "parameters": [{"name": "blend", "type": "float", "default": 0.5}, {"name": "ready", "type": "bool", "default": true},
                   {"name": "variant", "type": "int", "default": 3}, {"name": "go", "type": "trigger"}],
    "baseLayer": {"defaultState": "Rest", "states": [
      {"name": "Look", "clip": "Animation/Head",
       "transitions": [{"to": "Rest", "duration": 1, "conditions": [{"parameter": "ready", "mode": "false"}]}]},
      {"name": "Rest", "clip": "Animation/Arm"}]}})");
  Animator* animator = MakeAnimated(withDefaults);
  // The pointer is used before and after Rebind, so the test also expects the bone to stay the
  // same object.
  eng::Transform* head = Bone(animator, "Hips/Spine/Chest/Head");
  EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.5f);
  EXPECT_TRUE(animator->GetBool("ready"));
  EXPECT_EQ(animator->GetInteger("variant"), 3);

  // No transition leads to Look, so Play is the way in.
  animator->Play("Look", -1, 0.5f);
  host.Step();
  EXPECT_LT(anim_test::AngleTo(head, eng::Quaternion::Euler(0, 90, 0)), 0.01f);
  // Each parameter is moved off its starting value. Clearing "ready" also starts the one-second
  // fade to Rest, so Rebind is called with a fade under way.
  animator->SetFloat("blend", 2);
  animator->SetInteger("variant", -1);
  animator->SetTrigger("go");
  animator->SetBool("ready", false);
  host.Step();
  ASSERT_TRUE(animator->IsInTransition());

  animator->Rebind();
  EXPECT_EQ(StateName(animator), "Rest");
  EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.5f);
  EXPECT_TRUE(animator->GetBool("ready"));
  EXPECT_EQ(animator->GetInteger("variant"), 3);
  EXPECT_FALSE(animator->IsTriggerSet("go"));
  EXPECT_LT(anim_test::AngleTo(head, eng::Quaternion::Identity()), 0.01f) << "bones back at rest at once";
  // An update after Rebind shows that the animator still runs: Rest's clip turns the arm to 45
  // degrees.
  host.Step();
  EXPECT_EQ(StateName(animator), "Rest");
  EXPECT_LT(anim_test::AngleTo(Bone(animator, "Hips/Spine/Chest/ArmL"), eng::Quaternion::Euler(0, 0, 45)), 0.01f);
}

TEST_F(AnimatorStates, PlayJumpsToAStateAtANormalisedTime) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> act;
    const char* state;
    // Normalised time, as a share of the clip. RunA's clip lasts 0.5 s, and a Play at 0.5 is still
    // expected to read 0.5 and not 0.25.
    float time;
    int warnings;
  };
  // Without a time, Play treats the two cases differently: the state already playing goes on from
  // 8/64 = 0.125, while another one starts at 0. A refused call leaves both state and time as they
  // were.
  const std::vector<Case> cases{
      {"a named state at a time", [](Animator& a) { a.Play("RunA", -1, 0.5f); }, "RunA", 0.5f, 0},
      {"by id on layer 0", [](Animator& a) { a.Play(Animator::StringToHash("RunB"), 0, 0.25f); }, "RunB", 0.25f, 0},
      {"id 0 is the current state", [](Animator& a) { a.Play(0u, -1, 0.75f); }, "Idle", 0.75f, 0},
      {"the playing state keeps its time", [](Animator& a) { a.Play("Idle"); }, "Idle", 0.125f, 0},
      {"another state starts at 0", [](Animator& a) { a.Play("RunA"); }, "RunA", 0, 0},
      {"an unknown state is warned about", [](Animator& a) { a.Play("Nope", -1, 0.5f); }, "Idle", 0.125f, 1},
      {"so is a layer other than the base", [](Animator& a) { a.Play("RunA", 1, 0.5f); }, "Idle", 0.125f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator* animator = MakeAnimated(controller);
    host.Step(8);  // Idle, an eighth into its one-second clip
    // The log is cleared after the setup so that the count covers the one Play call.
    host.Logs().Clear();
    // No step follows before the checks, so Play has to change the state and its time at once.
    c.act(*animator);
    EXPECT_EQ(StateName(animator), c.state);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, c.time);
    EXPECT_EQ(host.Logs().Count(LogType::Warning), c.warnings);
    eng::Destroy(animator->GetGameObject());
    host.Step(1, 0);
  }
}

TEST_F(AnimatorStates, ParametersByNameAndIdAreOneValueAndStrangersAreWarnedAboutOnce) {
  Animator* animator = MakeAnimated(controller);
  animator->SetInteger(Animator::StringToHash("runParameter"), 4);
  EXPECT_EQ(animator->GetInteger("runParameter"), 4);
  animator->SetFloat("speed", 1.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("speed")), 1.5f);
  // HasParameter is the quiet way to ask. An unknown id gives false without a warning, as the
  // count of 0 below confirms.
  EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("jump")));
  EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("nope")));
  EXPECT_EQ(host.Logs().Count(LogType::Warning), 0);

  animator->SetBool("nope", true);
  animator->SetBool("nope", true);
  // A read of an unknown parameter gives false. It is also the third use of this id and, like the
  // second, adds no warning.
  EXPECT_FALSE(animator->GetBool("nope"));
  EXPECT_EQ(host.Logs().Count(LogType::Warning, "no bool parameter \"nope\""), 1) << "once per id, not per call";
  // The name exists but as another kind, so the message differs from the one for an unknown name.
  animator->SetFloat("isRunning", 1);
  EXPECT_EQ(host.Logs().Count(LogType::Warning, "\"isRunning\" of \"Racer\" is a bool, not a float"), 1);
  EXPECT_FALSE(animator->GetBool("isRunning")) << "a value of the wrong kind is not written";
  // No name is known for a bare id, so the warning gives the number itself, padded to eight hex
  // digits.
  animator->SetTrigger(0x1234u);
  EXPECT_EQ(host.Logs().Count(LogType::Warning, "with id 0x00001234"), 1);
}

TEST_F(AnimatorStates, AControllerAndAClipWriteBackWhatTheyRead) {
  // The controller is written, read back and written again, and the two results are compared as
  // JSON. A field that is written but not read would show up as a difference.
  const eng::Json written = eng::FieldsOf<eng::AnimatorController>().Write(controller, {});
  const auto reread = eng::AnimatorController::FromJson(written, "written", &resources);
  EXPECT_EQ(eng::FieldsOf<eng::AnimatorController>().Write(reread.get(), {}), written);
  // States keep the order of the content, so index 1 is Idle, its first transition goes to RunA,
  // and that one's second condition tests runParameter.
  EXPECT_EQ(written["baseLayer"]["states"][1]["transitions"][0]["conditions"][1],
            eng::ParseJson(R"({"parameter": "runParameter", "mode": "equals", "threshold": 0})", "expected"));

  const auto* clip = AddClip("Animation/Keys", R"({"length": 0.5, "bones": [{"path": "Hips",
    "rotation": [{"time": 0, "euler": {"x": 0, "y": 0, "z": 0}}, {"time": 1, "euler": {"x": 0, "y": 90, "z": 0}}],
    "position": [{"time": 0.5, "value": {"x": 0, "y": 1, "z": 0}}]}],
    "events": [{"operation": "OnHandPush", "normalizedTime": 0.5}]})");
  // The first written form is the reference, not the text above, so the writer may spell a value
  // differently from the content as long as reading and writing it again changes nothing.
  const eng::Json clipJson = eng::FieldsOf<eng::AnimationClip>().Write(clip, {});
  const auto* clipAgain = AddClip("Animation/KeysAgain", clipJson.dump());
  EXPECT_EQ(eng::FieldsOf<eng::AnimationClip>().Write(clipAgain, {}), clipJson);
}

}  // namespace
