// The ragdoll puppet over the racer model against real Bullet: how strongly it follows the animator's pose
// in each mode, blends between modes, bodies coming back into the simulation, and its two switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "ragdoll_fixture.h"

namespace {

using eng::Quaternion;
using eng::RagdollMode;
using eng::Vector3;
using ragdoll_test::RagdollFixture;

constexpr int kHips = 0;
constexpr int kSpine = 1;
constexpr int kArmL = 4;
constexpr int kForearmL = 5;
constexpr int kShinL = 9;

/// Arms swinging against each other, the head turning and the spine rocking, once a second; legs at rest.
constexpr const char* kWaveClip = R"({"length": 1, "bones": [
  {"path": "Hips/Spine", "rotation": [{"time": 0, "euler": {"x": -8, "y": 0, "z": 0}},
      {"time": 0.5, "euler": {"x": 8, "y": 0, "z": 0}}, {"time": 1, "euler": {"x": -8, "y": 0, "z": 0}}]},
  {"path": "Hips/Spine/Chest/Head", "rotation": [{"time": 0, "euler": {"x": 0, "y": -25, "z": 0}},
      {"time": 0.5, "euler": {"x": 0, "y": 25, "z": 0}}, {"time": 1, "euler": {"x": 0, "y": -25, "z": 0}}]},
  {"path": "Hips/Spine/Chest/ArmL", "rotation": [{"time": 0, "euler": {"x": -50, "y": 0, "z": -10}},
      {"time": 0.5, "euler": {"x": 30, "y": 0, "z": -10}}, {"time": 1, "euler": {"x": -50, "y": 0, "z": -10}}]},
  {"path": "Hips/Spine/Chest/ArmL/ForearmL", "rotation": [{"time": 0, "euler": {"x": -40, "y": 0, "z": 0}}]},
  {"path": "Hips/Spine/Chest/ArmR", "rotation": [{"time": 0, "euler": {"x": 30, "y": 0, "z": 10}},
      {"time": 0.5, "euler": {"x": -50, "y": 0, "z": 10}}, {"time": 1, "euler": {"x": 30, "y": 0, "z": 10}}]},
  {"path": "Hips/Spine/Chest/ArmR/ForearmR", "rotation": [{"time": 0, "euler": {"x": -40, "y": 0, "z": 0}}]}]})";

class RagdollPuppetTest : public RagdollFixture {
 protected:
  RagdollPuppetTest() {
    auto clip = std::make_unique<eng::AnimationClip>();
    eng::ReadContext ctx("Wave.json");
    eng::FieldsOf<eng::AnimationClip>().Read(eng::ParseJson(kWaveClip, "Wave"), clip.get(), ctx, {"$type"});
    resources_.AddForTests("Wave", std::move(clip));
    auto controller = eng::AnimatorController::FromJson(
        eng::ParseJson(R"({"baseLayer": {"states": [{"name": "Wave", "clip": "Wave"}]}})", "Racer"), "Racer.json",
        &resources_);
    controller_ = resources_.AddForTests("Racer", std::move(controller));
  }
  /// The racer standing on tiles with its model animated by the wave clip.
  void WavingRacer() {
    Tiles();
    Racer({0, 0.01f, 0});
    model_.model->AddComponent<eng::Animator>()->SetController(controller_);
  }
  /// Degrees between the bone's rotation relative to its parent bone and its target's relative to its parent.
  float JointOff(int index) const {
    const int parent = eng::RacerBones()[static_cast<std::size_t>(index)].parent;
    const Quaternion now =
        Quaternion::Inverse(Bone(parent).GetTransform()->GetRotation()) * Bone(index).GetTransform()->GetRotation();
    return Quaternion::Angle(now, Target(index).GetLocalRotation());
  }

  eng::Resources resources_;
  const eng::AnimatorController* controller_ = nullptr;
};

// Active, the pins hold the figure on the animated pose (a frame behind it: the pose moves after the
// steps), the muscles turn each bone with its bone. With pins and muscles at 0 the figure collapses onto the
// tiles and lies still; with muscles alone it falls but keeps its shape; a muscle whose own pin is 0, with
// no muscle weight, hangs from its pinned neighbour while the rest holds.
TEST_F(RagdollPuppetTest, PinsAndMusclesHoldTheAnimatedPoseOrLeaveItLimp) {
  struct Case {
    const char* name;
    float pin;
    float muscle;
    int unpinned;  // a muscle whose own pin weight is 0, or -1
    enum { Held, Limp, Stiff, Hanging } expect;
  };
  const Case cases[] = {
      {"pin 1, muscle 1", 1, 1, -1, Case::Held},
      {"pin 0, muscle 0", 0, 0, -1, Case::Limp},
      {"pin 0, muscle 1", 0, 1, -1, Case::Stiff},
      {"pin 1, muscle 0, left forearm unpinned", 1, 0, kForearmL, Case::Hanging},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshHost();
    WavingRacer();
    Step(4);
    Puppet().SetPinWeight(c.pin);
    Puppet().SetMuscleWeight(c.muscle);
    if (c.unpinned >= 0) Puppet().SetMusclePinWeight(c.unpinned, 0);
    Puppet().SetMode(RagdollMode::Active);
    float mostOff = 0, mostTurned = 0, mostBent = 0;
    for (int i = 0; i < 256; ++i) {
      Step();
      if (i < 8) continue;
      for (int m = 0; m < Puppet().MuscleCount(); ++m) {
        if (m == c.unpinned) continue;
        mostOff = std::max(mostOff, Off(m));
        mostTurned = std::max(mostTurned, Turned(m));
        if (m > 0) mostBent = std::max(mostBent, JointOff(m));
      }
    }
    switch (c.expect) {
      case Case::Held:
        EXPECT_LT(mostOff, 0.03f);
        EXPECT_LT(mostTurned, 8.0f);
        break;
      case Case::Limp:
        EXPECT_LT(Bone(kHips).GetPosition().y, 0.4f);
        EXPECT_LT(Fastest(), 0.1f) << "not settled";
        break;
      case Case::Stiff:
        EXPECT_GT(mostOff, 0.5f) << "it should fall";
        EXPECT_LT(mostBent, 20.0f) << "the muscles should keep the pose";
        break;
      case Case::Hanging:
        EXPECT_LT(mostOff, 0.05f);
        EXPECT_GT(Turned(c.unpinned), 25.0f) << "the unpinned forearm should hang, not wave";
        break;
    }
  }
}

// A mode change blends over the blend time in effect. Out of active into kinematic, the bones travel from
// where they lay to the pose; into active with no strength, the figure is held at first and let go as the
// blend ends. Without a blend both happen at once.
TEST_F(RagdollPuppetTest, AModeChangeBlendsOverItsTime) {
  for (float blend : {0.0f, 0.25f}) {
    SCOPED_TRACE(blend > 0 ? "blend 0.25 s" : "no blend");
    FreshHost();
    Tiles();
    Racer({0, 0.01f, 0});
    Step(2);
    Puppet().SetBlendTime(blend);
    GoLimp();
    Step(8);
    const float sagged = MostOff();
    if (blend > 0)
      EXPECT_LT(sagged, 0.01f) << "held while the weights blend down";
    else
      EXPECT_GT(sagged, 0.03f) << "limp at once";
    Step(250);
    const float start = Off(kHips);
    ASSERT_GT(start, 0.5f);

    Puppet().SetMode(RagdollMode::Kinematic);
    Step(8);
    if (blend > 0) {
      EXPECT_NEAR(Off(kHips) / start, 0.5f, 0.02f) << "halfway at half the time";
      Step(7);
      EXPECT_GT(Off(kHips), 1e-3f);
      Step(1);
    }
    EXPECT_LT(MostOff(), 1e-4f);
  }
}

// Disabled, the bones are out of the world (nothing finds them, nothing hits them) and posed each frame.
TEST_F(RagdollPuppetTest, DisabledBonesAreOutOfTheSimulationAndPosedEachFrame) {
  Tiles();
  Racer({0, 0.01f, 0});
  Step(2);
  const auto bones = eng::Layers::GetMask({"Ragdoll"});
  ASSERT_FALSE(eng::Physics::OverlapSphere({0, 1, 0}, 1, bones).empty());
  Puppet().SetMode(RagdollMode::Disabled);
  auto* ball = Sphere("Ball", {0, 2.5f, 0}, 0.2f);
  Body(ball, false);
  Target(kArmL).SetLocalRotation(Quaternion::Euler(-90, 0, 0));
  Step(64);
  EXPECT_TRUE(eng::Physics::OverlapSphere({0, 1, 0}, 1, bones).empty());
  EXPECT_LT(ball->GetTransform()->GetPosition().y, 0.3f) << "the ball fell through the figure to the tiles";
  EXPECT_LT(MostOff(), 1e-4f);
  EXPECT_LT(Turned(kForearmL), 0.05f);
}

// A push given to the bones while they do not simulate freely (the knock-over's impulse arriving after
// the racer got up again) is forgotten when they go active; the control row pushes active bones.
TEST_F(RagdollPuppetTest, BodiesReenteringTheSimulationStartAtRest) {
  for (RagdollMode before : {RagdollMode::Kinematic, RagdollMode::Disabled, RagdollMode::Active}) {
    SCOPED_TRACE(static_cast<int>(before));
    FreshHost();
    Tiles();
    Racer({0, 0.01f, 0});
    Step(2);
    Puppet().SetMode(before);
    Step();
    for (eng::Rigidbody* b : Puppet().GetMuscleBodies()) {
      b->SetVelocity({0, 4, 6});
      b->AddImpulse({0, 20, 30});
    }
    GoLimp();
    Step(4);
    if (before == RagdollMode::Active) {
      EXPECT_GT(MostOff(), 0.5f) << "an active ragdoll takes the push";
    } else {
      EXPECT_LT(MostOff(), 0.05f);
      EXPECT_LT(Fastest(), 1.0f);
    }
  }
}

// Non-neighbouring bones pushed into each other (the left forearm through the spine) stay inside each other
// with internal collisions off and are pushed apart with them on; neighbours never collide.
TEST_F(RagdollPuppetTest, BonesOverlapOnlyWithInternalCollisionsOff) {
  for (bool internal : {false, true}) {
    SCOPED_TRACE(internal ? "internal collisions on" : "off");
    FreshHost();
    eng::Physics::SetGravity({});
    Racer({0, 0.01f, 0});
    Target(kArmL).SetLocalRotation(Quaternion::Euler(0, 0, 45));  // the arm across the body
    Step(2);
    const Vector3 overlapped = Bone(kForearmL).GetPosition();
    const eng::Transform& forearm = *Bone(kForearmL).GetTransform();
    const Vector3 hand = forearm.GetPosition() + forearm.GetRotation() * Vector3{0, -0.28f, 0};
    const auto touching = eng::Physics::OverlapCapsule(overlapped, hand, 0.045f, eng::Layers::GetMask({"Ragdoll"}));
    ASSERT_NE(std::find(touching.begin(), touching.end(), Bone(kSpine).GetComponent<eng::Collider>()), touching.end())
        << "the forearm should start inside the spine";
    Puppet().SetInternalCollisions(internal);
    Puppet().SetAngularLimits(false);
    GoLimp();
    Step(64);
    const float moved = Vector3::Distance(Bone(kForearmL).GetPosition(), overlapped);
    if (internal) {
      EXPECT_GT(moved, 0.03f);
    } else {
      EXPECT_LT(moved, 0.005f);
      EXPECT_LT(Off(kArmL) + Off(kForearmL), 0.005f) << "the upper arm, inside the chest, was pushed by its neighbour";
    }
  }
}

// The joints' limits count from the model's rest pose, not from the pose the bones were in when they went
// limp: a knee bent past its limit straightens to the limit, or stays bent with the limits switched off.
TEST_F(RagdollPuppetTest, AngularLimitsCountFromTheRestPoseAndCanBeSwitchedOff) {
  const float limit = eng::RacerBones()[kShinL].swing1;
  for (bool limits : {true, false}) {
    SCOPED_TRACE(limits ? "limits on" : "limits off");
    FreshHost();
    eng::Physics::SetGravity({});
    Racer({0, 0.01f, 0});
    Target(kShinL).SetLocalRotation(Quaternion::Euler(limit + 40, 0, 0));
    Step(2);
    Puppet().SetAngularLimits(limits);
    GoLimp();
    Step(64);
    const float bent = Quaternion::Angle(Bone(kShinL - 1).GetTransform()->GetRotation(),
                                         Bone(kShinL).GetTransform()->GetRotation());
    if (limits)
      EXPECT_NEAR(bent, limit, 3.0f);
    else
      EXPECT_NEAR(bent, limit + 40, 3.0f);
  }
}

}  // namespace
