/*
 * Checks how a camera rig takes up a pose, either at once or as a delayed and eased trip, and how
 * poses are blended, copied and read from JSON. Each rig case hangs a rig object under a parent
 * and a camera under the rig, so local and world poses can be told apart and the field of view can
 * be read back. Time passes only when a case steps the host or updates the tweens by hand. Poses
 * come from one builder with a linear ease, so expected midpoints are simple averages. The camera
 * a rig finds at its creation is held in a static accessor, so the newest rig decides what it
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/testing/approx.h"
#include "engine/tween/tween_manager.h"
#include "framework/camera/state_machine_camera.h"
#include "framework/camera/state_machine_camera_state.h"
#include "framework/core/framework_types.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::StateMachineCamera;
using Kestrin::StateMachineCameraState;
using eng::Quaternion;
using eng::Vector3;
using eng::testing::Near;
using eng::testing::SameRotation;

constexpr float kEps = 1e-4f;
// One step is 1/64 s, which a float holds exactly, so 0.25 s is 16 steps and adding up steps
// brings no drift.
constexpr int kFramesPerSecond = 64;  // TestHost::kDefaultDelta

// The rig's operations are for derived rigs only; the tests drive them through one.
struct Rig : StateMachineCamera {
  // The using-declarations below republish the inherited members as public, the default access of
  // a struct. Nothing is overridden, so the cases run the base class's own code.
  ENG_COMPONENT(Rig)
  using StateMachineCamera::CalculateTransitionState;
  using StateMachineCamera::ChangeState;
  using StateMachineCamera::ChangeStateInstantly;
  using StateMachineCamera::ChangeWorldSpaceState;
  using StateMachineCamera::ChangeWorldSpaceStateInstantly;
  using StateMachineCamera::LerpToState;
};

// Rotations compare as rotations, whichever sign the quaternion has.
constexpr float kDegrees = 0.05f;

// The rotation is in Euler degrees. The ease is set to Linear because a fresh state holds Unset,
// and with Linear the progress is simply elapsed time over duration. For instant changes and trips
// a fov of 0 means that the camera keeps its present field of view.
StateMachineCameraState Pose(Vector3 position, Vector3 rotation, float fov, float delay = 0, float duration = 0) {
  StateMachineCameraState s;
  s.localPosition = position;
  s.localRotation = rotation;
  s.fov = fov;
  s.delay = delay;
  s.duration = duration;
  s.ease = eng::Ease::Linear;
  return s;
}

class StateMachineCameraTest : public ::testing::Test {
 protected:
  // Declared first because members are built in declaration order: the host exists before the
  // CreateGameObject initialisers below run.
  Kestrin::FrameworkHost host;
  eng::GameObject* parent = eng::CreateGameObject("parent");
  eng::GameObject* rigObject = eng::CreateGameObject("rig");
  eng::GameObject* lensObject = eng::CreateGameObject("lens");
  eng::Camera* lens = nullptr;
  Rig* rig = nullptr;

  void SetUp() override {
    rigObject->GetTransform()->SetParent(parent->GetTransform(), false);
    lensObject->GetTransform()->SetParent(rigObject->GetTransform(), false);
    lens = lensObject->AddComponent<eng::Camera>();
    lens->SetFieldOfView(60);
    // Added after the camera, because a rig looks for its camera when it is created. In the other
    // order the shared camera would stay empty.
    rig = rigObject->AddComponent<Rig>();
  }

  eng::Transform* T() const { return rigObject->GetTransform(); }
  // Rounds to whole frames, so 0.75 s gives 48 steps. A time that is no multiple of 1/64 s would
  // be run slightly short or long, which is why the cases use quarter seconds.
  void Seconds(float seconds) { host.Step(static_cast<int>(std::lround(seconds * kFramesPerSecond))); }
};

// The accessor is static, so each new rig replaces its value for everyone: first the fixture's
// lens, then the live camera, then null.
TEST_F(StateMachineCameraTest, CreationTakesTheFirstActiveCameraOnTheRig) {
  EXPECT_EQ(StateMachineCamera::Camera(), lens);

  // A camera on a switched-off object is passed over for the next one in hierarchy order.
  eng::GameObject* other = eng::CreateGameObject("other rig");
  eng::GameObject* spare = eng::CreateGameObject("spare");
  eng::GameObject* live = eng::CreateGameObject("live");
  // Parented before the other child, so it comes first in hierarchy order and would be the one
  // picked if it were left active.
  spare->GetTransform()->SetParent(other->GetTransform(), false);
  live->GetTransform()->SetParent(other->GetTransform(), false);
  spare->AddComponent<eng::Camera>();
  spare->SetActive(false);
  auto* liveCamera = live->AddComponent<eng::Camera>();
  other->AddComponent<Rig>();
  EXPECT_EQ(StateMachineCamera::Camera(), liveCamera);

  // A rig without any camera leaves the shared camera empty.
  eng::CreateGameObject("bare")->AddComponent<Rig>();
  EXPECT_EQ(StateMachineCamera::Camera(), nullptr);
}

TEST_F(StateMachineCameraTest, InstantChangesPlaceTheRigAtOnce) {
  struct Case {
    std::string name;
    float fov;
    float expectedFov;
    bool world;
  };
  const std::vector<Case> cases = {
      {"local", 45, 45, false},
      {"local keeps fov", 0, 60, false},
      {"world", 30, 30, true},
      {"world keeps fov", 0, 60, true},
  };
  // With the parent moved 10 units and turned by 90 degrees, local and world values differ, so a
  // pose written in the wrong space fails the checks.
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetEulerAngles({0, 90, 0});
  const StateMachineCameraState base = Pose({1, 2, 3}, {10, 20, 0}, 0);
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The rows share one camera. Without this reset the second row would start from the 45 left by
    // the first and could not expect 60.
    lens->SetFieldOfView(60);
    StateMachineCameraState s = base;
    s.fov = tc.fov;
    if (tc.world) {
      rig->ChangeWorldSpaceStateInstantly(s);
      // The world calls read the same localPosition and localRotation fields, but take their
      // values as world values.
      EXPECT_TRUE(Near(T()->GetPosition(), s.localPosition));
      EXPECT_TRUE(SameRotation(T()->GetRotation(), Quaternion::Euler(s.localRotation), kDegrees));
    } else {
      rig->ChangeStateInstantly(s);
      EXPECT_TRUE(Near(T()->GetLocalPosition(), s.localPosition));
      EXPECT_TRUE(SameRotation(T()->GetLocalRotation(), Quaternion::Euler(s.localRotation), kDegrees));
    }
    EXPECT_FLOAT_EQ(lens->GetFieldOfView(), tc.expectedFov);
  }
}

// The wait takes 32 frames and the trip 64, so the arrival is due on frame 96.
TEST_F(StateMachineCameraTest, ChangeStateWaitsThenArrivesAndReportsOnce) {
  int finished = 0;
  rig->ChangeState(Pose({4, 0, -8}, {0, 90, 0}, 40, 0.5f, 1), [&] { ++finished; });
  Seconds(0.5f);
  // Frame 32 is the last moment of the wait, and neither the pose nor the field of view may have
  // moved yet.
  EXPECT_TRUE(Near(T()->GetLocalPosition(), {0, 0, 0}));
  EXPECT_TRUE(SameRotation(T()->GetLocalRotation(), Quaternion::Identity(), kDegrees));
  EXPECT_FLOAT_EQ(lens->GetFieldOfView(), 60);

  Seconds(0.5f);  // halfway through the trip (linear ease)
  // Half of each way: x goes from 0 to 4 and passes 2, the field of view goes from 60 to 40 and
  // passes 50, and the yaw goes from 0 to 90 and passes 45.
  EXPECT_TRUE(Near(T()->GetLocalPosition(), {2, 0, -4}, 0.1f));
  EXPECT_NEAR(lens->GetFieldOfView(), 50, 0.5f);
  EXPECT_NEAR(T()->GetLocalEulerAngles().y, 45, 1);
  EXPECT_EQ(finished, 0);

  // This makes 32 + 32 + 31 = 95 frames, one short of the end, which pins the report to the exact
  // frame.
  host.Step(31);
  EXPECT_EQ(finished, 0);
  host.Step(1);  // 1.5 s after the call
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Near(T()->GetLocalPosition(), {4, 0, -8}));
  EXPECT_TRUE(SameRotation(T()->GetLocalRotation(), Quaternion::Euler(0, 90, 0), kDegrees));
  EXPECT_FLOAT_EQ(lens->GetFieldOfView(), 40);
  EXPECT_FALSE(rig->IsAnySequenceRunning());

  Seconds(1);
  EXPECT_EQ(finished, 1);
}

TEST_F(StateMachineCameraTest, FovZeroKeepsTheFieldOfViewDuringTheTrip) {
  rig->ChangeState(Pose({1, 0, 0}, {0, 0, 0}, 0, 0, 0.5f));
  // Set after the trip was asked for, so a trip that kept driving the 60 it began with would write
  // over it.
  lens->SetFieldOfView(70);  // changed by someone else meanwhile: the trip leaves it alone
  Seconds(1);
  EXPECT_TRUE(Near(T()->GetLocalPosition(), {1, 0, 0}));
  EXPECT_FLOAT_EQ(lens->GetFieldOfView(), 70);
}

TEST_F(StateMachineCameraTest, NewChangeStopsTheOldOneWhereItIs) {
  struct Case {
    std::string name;
    float interruptAt;  // seconds after the first call
  };
  const std::vector<Case> cases = {{"during the wait", 0.25f}, {"during the trip", 1.0f}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Puts the rig back at the origin with a field of view of 60, because the row before ends at
    // (0, 4, 0).
    rig->ChangeStateInstantly(Pose({0, 0, 0}, {0, 0, 0}, 60));
    int first = 0, second = 0;
    rig->ChangeState(Pose({8, 0, 0}, {0, 0, 0}, 20, 0.5f, 1), [&] { ++first; });
    Seconds(tc.interruptAt);
    // In the first row this is still the origin. In the second row half of the trip is done, so x
    // is about 4 and the field of view about 40.
    const Vector3 from = T()->GetLocalPosition();
    const float fovFrom = lens->GetFieldOfView();
    rig->ChangeState(Pose({0, 4, 0}, {0, 0, 0}, 0, 0.25f, 0.5f), [&] { ++second; });
    Seconds(0.25f);  // the second's wait: the rig stays where the first left it
    EXPECT_TRUE(Near(T()->GetLocalPosition(), from));
    EXPECT_FLOAT_EQ(lens->GetFieldOfView(), fovFrom);
    Seconds(0.25f);  // halfway: the second starts from the pose the first left
    // In the second row this is about (2, 2, 0), midway between (4, 0, 0) and (0, 4, 0).
    EXPECT_TRUE(Near(T()->GetLocalPosition(), Vector3::Lerp(from, {0, 4, 0}, 0.5f), 0.15f));
    Seconds(3);
    // The first trip would have ended long before this point. Being replaced drops its callback
    // for good; it is not called early or late.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(Near(T()->GetLocalPosition(), {0, 4, 0}));
    EXPECT_FLOAT_EQ(lens->GetFieldOfView(), fovFrom);
  }
}

TEST_F(StateMachineCameraTest, OnFinishMayStartTheNextTrip) {
  std::vector<std::string> reports;
  rig->ChangeState(Pose({2, 0, 0}, {0, 0, 0}, 50, 0, 0.25f), [&] {
    reports.push_back("first");
    // A new change stops what runs on the rig, and this one is made while the first trip is still
    // reporting. Finishing the first must therefore not clear away the sequence started here. All
    // is done after 0.25 + 0.25 + 0.25 = 0.75 s.
    rig->ChangeState(Pose({2, 2, 0}, {0, 0, 0}, 0, 0.25f, 0.25f), [&] { reports.push_back("second"); });
  });
  Seconds(2);
  EXPECT_EQ(reports, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(Near(T()->GetLocalPosition(), {2, 2, 0}));
  EXPECT_FLOAT_EQ(lens->GetFieldOfView(), 50);
  EXPECT_FALSE(rig->IsAnySequenceRunning());
}

TEST_F(StateMachineCameraTest, InstantChangeDuringATripStopsIt) {
  int finished = 0;
  rig->ChangeState(Pose({8, 0, 0}, {0, 180, 0}, 20, 0, 1), [&] { ++finished; });
  Seconds(0.5f);
  rig->ChangeStateInstantly(Pose({0, 0, 5}, {0, 0, 0}, 0));
  EXPECT_TRUE(Near(T()->GetLocalPosition(), {0, 0, 5}));
  // Read after the instant change. Its pose has a fov of 0, so the value stays where the
  // broken-off trip left it, about 40 on the way from 60 to 20.
  const float fov = lens->GetFieldOfView();
  // Runs past the end of the old trip, so that a leftover tween would have pulled the rig on
  // toward x = 8.
  Seconds(2);
  EXPECT_TRUE(Near(T()->GetLocalPosition(), {0, 0, 5}));
  EXPECT_TRUE(SameRotation(T()->GetLocalRotation(), Quaternion::Identity(), kDegrees));
  EXPECT_FLOAT_EQ(lens->GetFieldOfView(), fov);
  EXPECT_EQ(finished, 0);
}

TEST_F(StateMachineCameraTest, DisablingTheRigDropsTheTripAndItsReport) {
  int finished = 0;
  rig->ChangeState(Pose({8, 0, 0}, {0, 0, 0}, 20, 0, 1), [&] { ++finished; });
  Seconds(0.5f);
  // Switched off and on with no step between, so the trip has to be dropped by the disabling
  // itself and not by a missed frame.
  rigObject->SetActive(false);
  rigObject->SetActive(true);
  Seconds(2);
  EXPECT_EQ(finished, 0);
  // The rig stood near x = 4 when it was disabled. It must not go on from there once it is active
  // again.
  EXPECT_LT(T()->GetLocalPosition().x, 8);
  EXPECT_FALSE(rig->IsAnySequenceRunning());
}

TEST_F(StateMachineCameraTest, WorldSpaceTripEndsAtTheWorldPose) {
  parent->GetTransform()->SetPosition({0, 10, 0});
  parent->GetTransform()->SetEulerAngles({0, 90, 0});
  int finished = 0;
  rig->ChangeWorldSpaceState(Pose({3, 0, 3}, {0, 45, 0}, 0, 0.25f, 0.5f), [&] { ++finished; });
  Seconds(1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Near(T()->GetPosition(), {3, 0, 3}));
  // The parent already has a yaw of 90, so the rig's local yaw has to end at -45 for a world yaw
  // of 45.
  EXPECT_TRUE(SameRotation(T()->GetRotation(), Quaternion::Euler(0, 45, 0), kDegrees));
  EXPECT_FLOAT_EQ(lens->GetFieldOfView(), 60);
}

TEST_F(StateMachineCameraTest, RotationTakesTheShorterWayRound) {
  rig->ChangeStateInstantly(Pose({0, 0, 0}, {0, 10, 0}, 0));
  // From 10 to 350 it is 20 degrees back through 0 or 340 degrees forward. Blending the plain
  // angles would give (10 + 350) / 2 = 180.
  rig->ChangeState(Pose({0, 0, 0}, {0, 350, 0}, 0, 0, 1));
  Seconds(0.5f);
  // Half-way through the trip, within a frame's turn: the other way round would stand at 180.
  EXPECT_TRUE(SameRotation(T()->GetLocalRotation(), Quaternion::Euler(0, 0, 0), 0.5f));
  Seconds(0.75f);
  EXPECT_TRUE(SameRotation(T()->GetLocalRotation(), Quaternion::Euler(0, 350, 0), kDegrees));
}

TEST_F(StateMachineCameraTest, TripTweensRunOnTheRigsUpdateType) {
  // Set before the change is asked for, so it is in place when the trip's tweens are made.
  rig->updateType = eng::UpdateType::Late;
  rig->ChangeState(Pose({4, 0, 0}, {0, 0, 0}, 0, 0, 10));
  host.Step(1);  // the wait is over: the trip's tweens exist now
  eng::TweenManager& tweens = host.GetEngine().Tweens();
  // Taken as the base for the checks below, since the step just made may already have moved the
  // rig a little.
  const float x = T()->GetLocalPosition().x;
  tweens.Update(eng::UpdateType::Normal, 1, 1);
  tweens.Update(eng::UpdateType::Fixed, 1, 1);
  EXPECT_FLOAT_EQ(T()->GetLocalPosition().x, x);
  // The trip covers 4 units in 10 s, so one scaled second adds 0.4.
  tweens.Update(eng::UpdateType::Late, 1, 0);  // scaled time, not real time
  EXPECT_NEAR(T()->GetLocalPosition().x, x + 0.4f, kEps);
  tweens.Update(eng::UpdateType::Late, 0, 1);
  EXPECT_NEAR(T()->GetLocalPosition().x, x + 0.4f, kEps);
}

TEST_F(StateMachineCameraTest, LerpToStateMovesTheClampedFraction) {
  struct Case {
    std::string name;
    float lerp;
    float t;  // the fraction expected after clamping
    float fov;
  };
  const std::vector<Case> cases = {
      {"quarter", 0.25f, 0.25f, 40},
      {"below range", -1, 0, 40},
      {"above range", 3, 1, 40},
      // A fov of 0 is a target here like any other: the field of view shrinks toward 0.
      {"fov zero", 0.5f, 0.5f, 0},
  };
  const Quaternion startRotation = Quaternion::Euler(0, 30, 0);
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // LerpToState starts from the rig's present pose, so each row needs the same start again or it
    // would go on from the result of the row before.
    T()->SetLocalPosition({0, 0, 0});
    T()->SetLocalRotation(startRotation);
    lens->SetFieldOfView(60);
    const StateMachineCameraState target = Pose({8, -4, 2}, {0, 120, 0}, tc.fov);
    rig->LerpToState(target, tc.lerp);
    EXPECT_TRUE(Near(T()->GetLocalPosition(), Vector3{8, -4, 2} * tc.t));
    EXPECT_TRUE(SameRotation(T()->GetLocalRotation(), Quaternion::Lerp(startRotation, Quaternion::Euler(0, 120, 0), tc.t), kDegrees));
    // For the quarter row this is 60 + (40 - 60) * 0.25 = 55, and for the row with a fov of 0 it
    // is 30.
    EXPECT_NEAR(lens->GetFieldOfView(), 60 + (tc.fov - 60) * tc.t, kEps);
  }
}

TEST_F(StateMachineCameraTest, TransitionStateBlendsTwoPoses) {
  // Delays and durations are set to nonzero values so that the zeros checked below show they are
  // neither blended nor copied.
  StateMachineCameraState a = Pose({0, 0, 0}, {0, -90, 0}, 60, 1, 2);
  StateMachineCameraState b = Pose({10, 20, -10}, {0, 90, 0}, 30, 3, 4);
  // The angles replace those given to Pose. A yaw of -60 comes back as 300, and halfway to 20 lies
  // -20, which comes back as 340. Averaging 300 and 20 would give 160 instead.
  a.localRotation = {0, -60, 0};
  b.localRotation = {0, 20, 0};
  struct Case {
    std::string name;
    float transition;
    Vector3 position;
    float yaw;  // each angle comes back in 0..360
    float fov;
  };
  const std::vector<Case> cases = {
      {"start", 0, {0, 0, 0}, 300, 60},
      {"below range", -1, {0, 0, 0}, 300, 60},
      {"half", 0.5f, {5, 10, -5}, 340, 45},
      {"end", 1, {10, 20, -10}, 20, 30},
      {"above range", 2, {10, 20, -10}, 20, 30},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const StateMachineCameraState s = rig->CalculateTransitionState(a, b, tc.transition);
    EXPECT_TRUE(Near(s.localPosition, tc.position));
    EXPECT_NEAR(s.localRotation.y, tc.yaw, 0.01f);
    EXPECT_NEAR(s.localRotation.x, 0, 0.01f);
    EXPECT_NEAR(s.localRotation.z, 0, 0.01f);
    EXPECT_FLOAT_EQ(s.fov, tc.fov);
    EXPECT_EQ(s.delay, 0);
    EXPECT_EQ(s.duration, 0);
    // Both inputs are Linear, yet the blend carries no ease: it describes a pose and not a trip.
    EXPECT_EQ(s.ease, eng::Ease::Unset);
  }
}

TEST(StateMachineCameraStateTest, CloneCopiesEverySetting) {
  StateMachineCameraState s;
  EXPECT_EQ(s.fov, 0);
  EXPECT_EQ(s.ease, eng::Ease::Unset);
  // The numbers from 1 to 9 are all different, so two fields swapped in the copy would show.
  s.localPosition = {1, 2, 3};
  s.localRotation = {4, 5, 6};
  s.fov = 7;
  s.delay = 8;
  s.duration = 9;
  s.ease = eng::Ease::OutBack;
  const auto copy = s.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), &s);
  EXPECT_TRUE(Near(copy->localPosition, {1, 2, 3}));
  EXPECT_TRUE(Near(copy->localRotation, {4, 5, 6}));
  EXPECT_EQ(copy->fov, 7);
  EXPECT_EQ(copy->delay, 8);
  EXPECT_EQ(copy->duration, 9);
  EXPECT_EQ(copy->ease, eng::Ease::OutBack);
  // Changing the source after the copy was made shows that the two share no storage.
  s.fov = 1;
  EXPECT_EQ(copy->fov, 7);
}

TEST(StateMachineCameraStateTest, PosesAndRigsComeFromContent) {
  StateMachineCameraState s;
  // The keys are the field names, and the ease is written as a number. Content relies on 1 meaning
  // Linear, so renumbering the eases would change saved poses.
  eng::FromJsonText(R"({"localPosition":{"x":1,"y":2,"z":3},"localRotation":{"x":0,"y":90,"z":0},)"
                    R"("fov":50,"delay":0.5,"duration":2,"ease":1})",
                    s);
  EXPECT_TRUE(Near(s.localPosition, {1, 2, 3}));
  EXPECT_TRUE(Near(s.localRotation, {0, 90, 0}));
  EXPECT_EQ(s.fov, 50);
  EXPECT_EQ(s.delay, 0.5f);
  EXPECT_EQ(s.duration, 2);
  EXPECT_EQ(s.ease, eng::Ease::Linear);

  // The lookups by name below need the types registered first. The pose is registered as a plain
  // record and the rig as a component.
  Kestrin::RegisterFrameworkTypes();
  const eng::TypeInfo* record = eng::TypeRegistry::Find("StateMachineCameraState");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Kind(), eng::TypeKind::Record);
  const eng::TypeInfo* rig = eng::TypeRegistry::Find("StateMachineCamera");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->Kind(), eng::TypeKind::Component);
}

}  // namespace
