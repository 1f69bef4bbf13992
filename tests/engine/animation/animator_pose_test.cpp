// What the animator writes to the bones: sampled keys, the rest pose, missing bones and cross-fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/animation/animation_fixture.h"

namespace {

using anim_test::AngleTo;
using anim_test::AnimatorFixture;
using eng::Animator;
using eng::Quaternion;
using eng::Vector3;

// Bone paths run from below the animator's object down to the bone, and clips and Bone() spell
// them alike, so each constant must match the "path" strings in the clips below.
constexpr const char* kArm = "Hips/Spine/Chest/ArmL";
constexpr const char* kHead = "Hips/Spine/Chest/Head";

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Holds one controller for two kinds of test. Swing has no transitions in or out and is reached by
// Play alone, so a test can set its time exactly. A is the default state and goes to B over 0.5 s
// when "go" is set; both have a single key per curve, so their poses are constant and what changes
// during the fade is the blend weight.
class AnimatorPose : public AnimatorFixture {
 protected:
  AnimatorPose() {
    // The position curve ends at 0.5 in a clip of length 1, which makes the hips hold their last
    // key while the arm is still turning. Hips/Tail names a bone the test object lacks and is
    // there for the warning.
    AddClip("Animation/Swing", R"({"length": 1, "loop": false, "bones": [
      {"path": "Hips/Spine/Chest/ArmL", "rotation": [{"time": 0, "euler": {"x": 0, "y": 0, "z": 0}},
                                                     {"time": 1, "euler": {"x": 0, "y": 0, "z": 90}}]},
      {"path": "Hips", "position": [{"time": 0, "value": {"x": 0, "y": 1, "z": 0}},
                                    {"time": 0.5, "value": {"x": 0, "y": 2, "z": 0}}]},
      {"path": "Hips/Tail", "rotation": [{"time": 0, "rotation": {"x": 0, "y": 0, "z": 0, "w": 2}}]}]})");
    AddClip("Animation/A", R"({"bones": [
      {"path": "Hips/Spine/Chest/ArmL", "rotation": [{"time": 0, "euler": {"x": 0, "y": 0, "z": 0}}]},
      {"path": "Hips/Spine/Chest/Head", "rotation": [{"time": 0, "euler": {"x": 0, "y": 60, "z": 0}}]}]})");
    // B has no curve for the head although A turns it by 60 degrees; the cross-fade test depends
    // on that gap.
    AddClip("Animation/B", R"({"bones": [
      {"path": "Hips/Spine/Chest/ArmL", "rotation": [{"time": 0, "euler": {"x": 0, "y": 0, "z": 90}}]}]})");
    controller = AddController("Animation/Pose", R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "baseLayer": {"defaultState": "A", "states": [
        {"name": "Swing", "clip": "Animation/Swing"},
        {"name": "A", "clip": "Animation/A",
         "transitions": [{"to": "B", "duration": 0.5, "conditions": [{"parameter": "go"}]}]},
        {"name": "B", "clip": "Animation/B"}]}})");
  }

  const eng::AnimatorController* controller = nullptr;
};

TEST_F(AnimatorPose, KeysAreSampledIntoTheBonesLocalRotationAndPosition) {
  struct Case {
    float time;
    float armDegrees;
    float hipsHeight;
  };
  // Positions are linear, rotations turn at a constant rate; past the last key it holds (the clip does not loop).
  const std::vector<Case> cases{{0, 0, 1}, {0.25f, 22.5f, 1.5f}, {0.5f, 45, 2}, {1, 90, 2}, {1.5f, 90, 2}};
  Animator* animator = MakeAnimated(controller);
  // This is counted before any step, so the warning comes from setting the animator up and not
  // from sampling.
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning, "animates the bone \"Hips/Tail\", which is not under the object"),
            1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // The time is in clip lengths, and as Swing is 1 s long it equals seconds here. At 0.25 the
    // arm is at 90 * 0.25 = 22.5 degrees and the hips, halfway to their key at 0.5, at height 1.5.
    animator->Play("Swing", -1, c.time);
    // A step of no time applies the pose at exactly the time given to Play. A step of 1/64 s would
    // turn the arm 1.4 degrees further, well past the tolerance.
    host.Step(1, 0);
    EXPECT_LT(AngleTo(Bone(animator, kArm), Quaternion::Euler(0, 0, c.armDegrees)), 0.01f);
    ExpectNear(Bone(animator, "Hips")->GetLocalPosition(), {0, c.hipsHeight, 0});
    ExpectNear(Bone(animator, kArm)->GetLocalPosition(), {0, 1, 0});  // no position curve: left alone
    EXPECT_LT(AngleTo(Bone(animator, "Hips/Spine/Chest/ArmL/ForearmL"), Quaternion::Identity()), 0.01f);
  }
  EXPECT_EQ(host.Logs().Count(eng::LogType::Warning), 1) << "the missing bone was warned about once";
}

TEST_F(AnimatorPose, ACrossFadeBlendsByElapsedTimeAndBonesTheNewStateLeavesGoToRest) {
  struct Case {
    float speed;
    int frames;  // updates after the one that started the 0.5 s fade, 1/64 s each
    float weight;
  };
  // The weight is frames / 64 * speed / 0.5: 8 frames at speed 1 are 0.125 s, a quarter of the
  // fade, and at speed 2 they count as 0.25 s, half of it.
  const std::vector<Case> cases{{1, 8, 0.25f}, {1, 16, 0.5f}, {1, 24, 0.75f}, {1, 32, 1}, {2, 8, 0.5f}, {2, 16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", frame " << c.frames);
    Animator* animator = MakeAnimated(controller);
    animator->SetSpeed(c.speed);
    host.Step();
    EXPECT_LT(AngleTo(Bone(animator, kHead), Quaternion::Euler(0, 60, 0)), 0.01f);
    animator->SetTrigger("go");
    // This update takes the trigger and starts the fade at weight 0, which is why the frames of a
    // case are counted from the next one.
    host.Step();
    ASSERT_TRUE(animator->IsInTransition());
    host.Step(c.frames);
    EXPECT_LT(AngleTo(Bone(animator, kArm), Quaternion::Euler(0, 0, 90 * c.weight)), 0.01f);
    EXPECT_LT(AngleTo(Bone(animator, kHead), Quaternion::Euler(0, 60 * (1 - c.weight), 0)), 0.01f)
        << "B leaves the head alone: it fades back to rest";
    // Until the weight reaches 1 the state being left is still the current one and B is the next.
    // The update that reaches 1 also ends the fade: B becomes current and the next state's hash is
    // 0.
    if (c.weight < 1) {
      ASSERT_TRUE(animator->IsInTransition());
      EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("A"));
      EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().weight, 1 - c.weight);
      EXPECT_TRUE(animator->GetNextStateInfo().IsName("B"));
      EXPECT_FLOAT_EQ(animator->GetNextStateInfo().weight, c.weight);
      const auto next = animator->GetNextAnimatorClipInfo();
      // This has to be an ASSERT, because the line after it reads the first element.
      ASSERT_EQ(next.size(), 1u);
      EXPECT_EQ(next[0].clip->GetName(), "B");
    } else {
      EXPECT_FALSE(animator->IsInTransition());
      EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("B"));
      EXPECT_EQ(animator->GetNextStateInfo().nameHash, 0u);
      const auto current = animator->GetCurrentAnimatorClipInfo();
      ASSERT_EQ(current.size(), 1u);
      EXPECT_EQ(current[0].clip->GetName(), "B");
      EXPECT_FLOAT_EQ(current[0].weight, 1);
    }
    eng::Destroy(animator->GetGameObject());
    host.Step(1, 0);
  }
}

TEST_F(AnimatorPose, KeysTurnTheShorterWayWhateverTheSignTheyAreWrittenWith) {
  // The second key is +90 degrees about z written as its negative: the long way round would be 270.
  const auto* clip = AddClip("Animation/Signs", R"({"bones": [{"path": "Hips", "rotation": [
    {"time": 0, "rotation": {"x": 0, "y": 0, "z": 0, "w": 1}},
    {"time": 1, "rotation": {"x": 0, "y": 0, "z": -0.70710678, "w": -0.70710678}}]}]})");
  // The keys are sampled directly, without an animator. At 0.5 the result must be 45 degrees;
  // going the long way it would be -135.
  const auto& keys = clip->Bones()[0].rotation;
  for (const float t : {0.25f, 0.5f, 0.75f})
    EXPECT_LT(eng::Quaternion::Angle(eng::AnimationClip::SampleRotation(keys, t), Quaternion::Euler(0, 0, 90 * t)),
              0.01f)
        << t;
}

TEST_F(AnimatorPose, TheAnimatorsOwnObjectIsThePathEmptyString) {
  AddClip("Animation/Root",
          R"({"bones": [{"path": "", "position": [{"time": 0, "value": {"x": 3, "y": 0, "z": 0}}]}]})");
  // No default state is named, so the animator starts in the only one there is. Its single key
  // holds at any time, so the step's length does not matter.
  const auto* rooted =
      AddController("Animation/Rooted", R"({"baseLayer": {"states": [{"name": "R", "clip": "Animation/Root"}]}})");
  Animator* animator = MakeAnimated(rooted);
  host.Step();
  ExpectNear(animator->GetTransform()->GetLocalPosition(), {3, 0, 0});
}

}  // namespace
