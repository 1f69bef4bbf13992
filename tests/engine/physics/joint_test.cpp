// Joints against real Bullet: limits, letting go with a body, motors and collision between joined bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics_test_util.h"

namespace {

using eng::Quaternion;
using eng::Vector3;
using physics_test::PhysicsFixture;

class PhysicsJoints : public PhysicsFixture {
 protected:
  static constexpr Vector3 kPivot{0, 3, 0};

  /// A pendulum hanging from kPivot: a 2 m rod whose joint is at its top end, its centre 1 m below.
  eng::Joint* Pendulum(eng::Rigidbody* connected = nullptr) {
    auto* g = Object("bob", kPivot - Vector3{0, 1, 0});
    auto* rod = g->AddComponent<eng::CapsuleCollider>();
    rod->SetRadius(0.1f);
    rod->SetHeight(2);
    bob_ = Body(rod, /*kinematic=*/false);
    auto* joint = g->AddComponent<eng::Joint>();
    joint->SetAnchor({0, 1, 0});
    joint->SetAxis({0, 1, 0});
    joint->SetSwingAxis({1, 0, 0});
    if (connected) joint->SetConnectedBody(connected);
    return joint;
  }
  /// Degrees between the rod and straight down.
  float SwingAngle() const { return Vector3::Angle(bob_->GetPosition() - kPivot, Vector3::Down()); }
  float RodLength() const { return Vector3::Distance(bob_->GetPosition(), kPivot); }

  eng::Rigidbody* bob_ = nullptr;
};

// A swing about z (swing 2) and a spin about the rod (twist), each limited to 30 degrees or left free. The
// rebuilt row turns the bob kinematic and back in mid-swing: the remade joint still measures from the rest
// pose, not from where the bob was.
TEST_F(PhysicsJoints, PendulumStaysInsideItsLimitsAndSwingsPastThemWithLimitsOff) {
  struct Case {
    const char* name;
    bool twist;
    bool limits;
    bool rebuildMidSwing;
  };
  const Case cases[] = {
      {"swing limited", false, true, false},
      {"swing free", false, false, false},
      {"swing limited, rebuilt mid-swing", false, true, true},
      {"twist limited", true, true, false},
      {"twist free", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    eng::Joint* joint = Pendulum();
    joint->SetSwing2Limit(30);
    joint->SetSwing1Limit(30);
    joint->SetLowTwistLimit(-30);
    joint->SetHighTwistLimit(30);
    joint->SetUseLimits(c.limits);
    if (c.twist)
      bob_->SetAngularVelocity({0, 6, 0});  // spin about the rod
    else
      bob_->SetVelocity({4, 0, 0});  // swings well past 45 degrees on its own
    float most = 0, longest = 0;
    for (int i = 0; i < 128; ++i) {
      Step();
      if (c.rebuildMidSwing && i == 6) {
        ASSERT_GT(SwingAngle(), 10.0f);
        bob_->SetKinematic(true);
        Step();
        bob_->SetKinematic(false);
      }
      const float angle = c.twist ? Quaternion::Angle(Quaternion::Identity(), bob_->GetTransform()->GetRotation())
                                  : SwingAngle();
      most = std::max(most, angle);
      longest = std::max(longest, std::fabs(RodLength() - 1));
    }
    EXPECT_TRUE(joint->IsJoined());
    EXPECT_LT(longest, 0.03f) << "the ball joint let the bob drift from the pivot";
    if (c.limits)
      EXPECT_LT(most, 33.0f);
    else
      EXPECT_GT(most, c.twist ? 90.0f : 45.0f);
  }
}

// The joint lets go of a bob whose partner leaves the world in any way; it holds again, from its rest frame,
// when the partner comes back, and never once the partner is destroyed.
TEST_F(PhysicsJoints, JointLetsGoWhenEitherBodyLeavesAndHoldsAgainWhenItReturns) {
  struct Case {
    const char* name;
    std::function<void(eng::Joint&, eng::Rigidbody& anchor)> release;
    std::function<void(eng::Joint&, eng::Rigidbody& anchor)> restore;  // null: gone for good
    bool bobFalls = true;  // a bob without its body is a static collider and stays
  };
  const Case cases[] = {
      {"anchor destroyed", [](eng::Joint&, eng::Rigidbody& a) { eng::DestroyImmediate(a.GetGameObject()); }, nullptr},
      {"anchor destroyed at frame end", [](eng::Joint&, eng::Rigidbody& a) { eng::Destroy(a.GetGameObject()); },
       nullptr},
      {"anchor body destroyed", [](eng::Joint&, eng::Rigidbody& a) { eng::DestroyImmediate(&a); }, nullptr},
      {"anchor body disabled", [](eng::Joint&, eng::Rigidbody& a) { a.SetEnabled(false); },
       [](eng::Joint&, eng::Rigidbody& a) { a.SetEnabled(true); }},
      {"anchor deactivated", [](eng::Joint&, eng::Rigidbody& a) { a.GetGameObject()->SetActive(false); },
       [](eng::Joint&, eng::Rigidbody& a) { a.GetGameObject()->SetActive(true); }},
      {"joint disabled", [](eng::Joint& j, eng::Rigidbody&) { j.SetEnabled(false); },
       [](eng::Joint& j, eng::Rigidbody&) { j.SetEnabled(true); }},
      {"own body disabled", [](eng::Joint& j, eng::Rigidbody&) { j.GetBody()->SetEnabled(false); },
       [](eng::Joint& j, eng::Rigidbody&) { j.GetBody()->SetEnabled(true); }, false},
      {"joint destroyed", [](eng::Joint& j, eng::Rigidbody&) { eng::DestroyImmediate(&j); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto* anchor = Box("anchor", kPivot, {0.2f, 0.2f, 0.2f});
    eng::Rigidbody* anchorBody = Body(anchor, /*kinematic=*/true);
    eng::Joint* joint = Pendulum(anchorBody);
    eng::Physics::IgnoreCollision(*anchor, *bob_->GetComponent<eng::Collider>());
    Step(16);
    ASSERT_TRUE(joint->IsJoined());
    ASSERT_NEAR(RodLength(), 1.0f, 0.01f);

    c.release(*joint, *anchorBody);
    Step(4);
    if (c.bobFalls) {
      EXPECT_GT(RodLength(), 1.01f) << "still held";
    }
    if (c.restore) {
      EXPECT_FALSE(joint->IsJoined());
      c.restore(*joint, *anchorBody);
      Step(64);
      EXPECT_TRUE(joint->IsJoined());
      EXPECT_NEAR(RodLength(), 1.0f, 0.02f);
      EXPECT_LT(SwingAngle(), 10.0f);
    } else {
      Step(30);
      EXPECT_LT(bob_->GetPosition().y, 1.0f) << "the bob should fall free";
    }
  }
}

// A motor turns the bob about the pivot to its target, relative to the world here; with limits on it stops
// at the limit instead.
TEST_F(PhysicsJoints, MotorTurnsTheBodyToItsTargetWithinTheLimits) {
  struct Case {
    bool limits;
    float expected;
  };
  for (const Case c : {Case{false, 40.0f}, Case{true, 25.0f}}) {
    SCOPED_TRACE(c.limits ? "limited to 25" : "free");
    Fresh();
    eng::Joint* joint = Pendulum();
    bob_->SetUseGravity(false);
    joint->SetSwing2Limit(25);
    joint->SetUseLimits(c.limits);
    joint->SetMotorTarget(Quaternion::AngleAxis(40, {0, 0, 1}));
    joint->SetMotorStrength(50);
    Step(128);
    EXPECT_NEAR(SwingAngle(), c.expected, 2.0f);
    EXPECT_NEAR(RodLength(), 1.0f, 0.01f);
    // A positive turn about z takes -y toward +x: the rod swung out to +x.
    EXPECT_GT(bob_->GetPosition().x, 0.3f);

    // Let go, it swings down through the bottom.
    joint->SetMotorStrength(0);
    bob_->SetUseGravity(true);
    float least = 180;
    for (int i = 0; i < 64; ++i) {
      Step();
      least = std::min(least, SwingAngle());
    }
    EXPECT_LT(least, 3.0f);
  }
}

// Two overlapping bodies joined together: they stay overlapped unless the joint lets them collide.
TEST_F(PhysicsJoints, JoinedBodiesCollideOnlyWhenTheJointSaysSo) {
  for (bool collide : {false, true}) {
    SCOPED_TRACE(collide ? "enableCollision" : "no collision");
    Fresh();
    // Two bars hinged at their left ends, one lying half into the other.
    auto* a = Box("a", {0.5f, 2, 0}, {1, 0.2f, 0.2f});
    auto* b = Box("b", {0.5f, 2.1f, 0}, {1, 0.2f, 0.2f});
    auto* ra = Body(a, false, /*gravity=*/false);
    auto* rb = Body(b, false, /*gravity=*/false);
    auto* joint = b->GetGameObject()->AddComponent<eng::Joint>();
    joint->SetConnectedBody(ra);
    joint->SetAnchor({-0.5f, 0, 0});
    joint->SetUseLimits(false);
    joint->SetEnableCollision(collide);
    Step(32);
    EXPECT_TRUE(joint->IsJoined());
    const float apart = Vector3::Distance(ra->GetPosition(), rb->GetPosition());
    if (collide)
      EXPECT_GT(apart, 0.15f) << "the bars should push each other open about the hinge";
    else
      EXPECT_NEAR(apart, 0.1f, 1e-3f);
  }
}

}  // namespace
