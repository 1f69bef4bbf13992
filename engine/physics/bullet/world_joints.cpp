// Joints on Bullet's generic six-axis spring constraint: the three linear axes locked (a ball joint), the
// three angular ones held to the joint's twist and swing ranges, and servo motors for the joint motor.
// Constraint frame: x along the twist axis, y along swing 1, z along swing 2.
#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/bullet/world_impl.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

/// The Bullet side's way into a joint's private state.
struct JointAccess {
  static bool ToWorld(const Joint& j) { return !j.connectedBody_.WasSet(); }
  static void SetJoined(Joint& j, bool joined) { j.joined_ = joined; }
  static bool HasRestFrame(const Joint& j, std::uint64_t bodyId) { return j.hasRestFrame_ && j.restBodyId_ == bodyId; }
  static btTransform RestFrame(const Joint& j) {
    return btTransform(bullet::ToBt(j.restRotation_), bullet::ToBt(j.restPosition_));
  }
  static void KeepRestFrame(Joint& j, std::uint64_t bodyId, const btTransform& frame) {
    j.hasRestFrame_ = true;
    j.restBodyId_ = bodyId;
    j.restPosition_ = bullet::FromBt(frame.getOrigin());
    j.restRotation_ = bullet::FromBt(frame.getRotation());
  }
};

using namespace bullet;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// The servo turns at most this fast (radians per second); nearer the target the solver slows it down.
constexpr float kMotorSpeed = 30.0f;
// Share of the remaining angle the servo closes per step once near the target.
constexpr float kMotorErp = 0.5f;

BodyRec* InWorldBody(PhysicsWorld::Impl& w, const Rigidbody* r) {
  if (!r) return nullptr;
  auto it = w.bodies.find(r->GetInstanceId());
  return (it != w.bodies.end() && it->second->inWorld) ? it->second.get() : nullptr;
}

/// Columns: the twist axis, swing 1 made square to it, and the axis across both.
btMatrix3x3 JointAxes(const Vector3& axis, const Vector3& swingAxis) {
  btVector3 x = ToBt(axis);
  if (x.length2() < 1e-12f) x = btVector3(0, 1, 0);
  x.normalize();
  btVector3 y = ToBt(swingAxis);
  y -= x * x.dot(y);
  btVector3 z;
  if (y.length2() < 1e-12f) {
    btPlaneSpace1(x, y, z);
  } else {
    y.normalize();
    z = x.cross(y);
  }
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

void Wake(btRigidBody& b) {
  if (!b.isStaticOrKinematicObject()) b.activate(true);
}

void RemoveConstraint(PhysicsWorld::Impl& w, JointRec& r) {
  if (!r.constraint) return;
  Wake(r.constraint->getRigidBodyA());
  Wake(r.constraint->getRigidBodyB());
  w.world->removeConstraint(r.constraint.get());
  r.constraint.reset();
  r.connected = r.own = 0;
  r.dirty = true;
  if (Joint* j = r.ref.Get()) JointAccess::SetJoined(*j, false);
}

void ApplySettings(JointRec& r) {
  r.settingsDirty = false;
  btGeneric6DofSpring2Constraint& c = *r.constraint;
  const Joint& j = *r.joint;
  c.setLinearLowerLimit(btVector3(0, 0, 0));
  c.setLinearUpperLimit(btVector3(0, 0, 0));
  if (j.GetUseLimits()) {
    const float low = std::min(j.GetLowTwistLimit(), j.GetHighTwistLimit());
    const float high = std::max(j.GetLowTwistLimit(), j.GetHighTwistLimit());
    c.setLimit(3, low * kDegToRad, high * kDegToRad);
    c.setLimit(4, -j.GetSwing1Limit() * kDegToRad, j.GetSwing1Limit() * kDegToRad);
    c.setLimit(5, -j.GetSwing2Limit() * kDegToRad, j.GetSwing2Limit() * kDegToRad);
  } else {
    // A lower bound above the upper one leaves the axis free.
    for (int i = 3; i < 6; ++i) c.setLimit(i, 1, -1);
  }
  const bool motor = j.GetMotorStrength() > 0;
  btVector3 target(0, 0, 0);
  if (motor) {
    // The target as the constraint measures it: frame B in frame A, as Euler angles in the solver's order.
    const btMatrix3x3 relative = c.getFrameOffsetA().getBasis().transpose() * btMatrix3x3(ToBt(j.GetMotorTarget())) *
                                 c.getFrameOffsetB().getBasis();
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(relative, target);
  }
  for (int i = 0; i < 3; ++i) {
    c.enableMotor(3 + i, motor);
    if (!motor) continue;
    c.setServo(3 + i, true);
    c.setTargetVelocity(3 + i, kMotorSpeed);
    c.setMaxMotorForce(3 + i, j.GetMotorStrength());
    c.setServoTarget(3 + i, target[i]);
    c.setParam(BT_CONSTRAINT_ERP, kMotorErp, 3 + i);
  }
  Wake(c.getRigidBodyA());
  Wake(c.getRigidBodyB());
}

void BuildConstraint(PhysicsWorld::Impl& w, JointRec& r) {
  Joint& j = *r.joint;
  Rigidbody* ownBody = j.GetBody();
  BodyRec* own = InWorldBody(w, ownBody);
  if (!own) return;
  BodyRec* other = nullptr;
  if (!JointAccess::ToWorld(j)) {
    // A connected body that was destroyed ends the joint; one out of the world suspends it.
    other = InWorldBody(w, j.GetConnectedBody());
    if (!other || other == own) return;
  }
  if (!own->dynamic && !(other && other->dynamic)) return;

  const btTransform& ownPose = own->body->getWorldTransform();
  const btTransform frameB(JointAxes(j.GetAxis(), j.GetSwingAxis()),
                           ToBt(Vector3::Scale(j.GetAnchor(), ownBody->GetTransform()->GetLossyScale())));
  const std::uint64_t otherId = other ? other->id : 0;
  btTransform frameA;
  if (JointAccess::HasRestFrame(j, otherId)) {
    frameA = JointAccess::RestFrame(j);
  } else {
    const btTransform worldFrame = ownPose * frameB;
    frameA = other ? other->body->getWorldTransform().inverse() * worldFrame : worldFrame;
    JointAccess::KeepRestFrame(j, otherId, frameA);
  }
  btRigidBody& bodyA = other ? *other->body : btTypedConstraint::getFixedBody();
  r.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *own->body, frameA, frameB, RO_XYZ);
  r.connected = otherId;
  r.own = own->id;
  r.dirty = false;
  w.world->addConstraint(r.constraint.get(), other && !j.GetEnableCollision());
  JointAccess::SetJoined(j, true);
  ApplySettings(r);
}

}  // namespace

void Joint::TakeRestPose() {
  Rigidbody* ownBody = GetBody();
  if (!ownBody || (connectedBody_.WasSet() && !connectedBody_)) return;
  const Transform& own = *ownBody->GetTransform();
  const btTransform frameB(JointAxes(axis_, swingAxis_), ToBt(Vector3::Scale(anchor_, own.GetLossyScale())));
  const btTransform worldFrame = ToBt(WorldPose(own)) * frameB;
  Rigidbody* other = connectedBody_.Get();
  const btTransform frameA = other ? ToBt(WorldPose(*other->GetTransform())).inverse() * worldFrame : worldFrame;
  JointAccess::KeepRestFrame(*this, other ? other->GetInstanceId() : 0, frameA);
  MarkChanged(true);
}

void bullet::DetachJoints(PhysicsWorld::Impl& w, std::uint64_t bodyId) {
  for (auto& [id, r] : w.joints)
    if (r->constraint && (r->own == bodyId || r->connected == bodyId)) RemoveConstraint(w, *r);
}

void bullet::SyncJoints(PhysicsWorld::Impl& w) {
  if (w.jointsDirty) {
    w.jointsDirty = false;
    w.jointSettingsDirty = false;
    for (auto& [id, r] : w.joints) {
      if (r->dirty) {
        RemoveConstraint(w, *r);
        BuildConstraint(w, *r);
      } else if (r->constraint && r->settingsDirty) {
        ApplySettings(*r);
      }
    }
  }
  if (w.jointSettingsDirty) {
    w.jointSettingsDirty = false;
    for (auto& [id, r] : w.joints)
      if (r->constraint && r->settingsDirty) ApplySettings(*r);
  }
}

void bullet::RemoveAllJoints(PhysicsWorld::Impl& w) {
  for (auto& [id, r] : w.joints) RemoveConstraint(w, *r);
}

void PhysicsWorld::AddJoint(Joint& j) {
  auto& slot = impl_->joints[j.GetInstanceId()];
  if (slot) return;
  slot = std::make_unique<JointRec>();
  slot->ref = &j;
  slot->joint = &j;
  slot->id = j.GetInstanceId();
  j.world_ = weak_from_this();
  impl_->jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  j.world_.reset();
  j.joined_ = false;
  auto it = impl_->joints.find(j.GetInstanceId());
  if (it == impl_->joints.end()) return;
  RemoveConstraint(*impl_, *it->second);
  impl_->joints.erase(it);
}

void PhysicsWorld::JointChanged(Joint& j, bool frames) {
  auto it = impl_->joints.find(j.GetInstanceId());
  if (it == impl_->joints.end()) return;
  if (frames) {
    it->second->dirty = true;
    impl_->jointsDirty = true;
  } else {
    it->second->settingsDirty = true;
    impl_->jointSettingsDirty = true;
  }
}

}  // namespace eng
