/*
 * Keeps a joint's settings and tells the physics world how much of the constraint a change
 * affects. Setters that move the joint's frame also drop the stored rest frame, so it is measured
 * again; limit and motor setters leave it alone. MarkChanged passes the news on only while the
 * joint is in a world, and SyncJoints runs during the world's sync. Enabling adds the joint to the
 * current world, and disabling or destruction removes it.
 */
#include "engine/physics/joint.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

Joint::~Joint() {
  if (auto w = world_.lock()) w->RemoveJoint(*this);
}

void Joint::MarkChanged(bool frames) {
  if (auto w = world_.lock()) w->JointChanged(*this, frames);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  // A destroyed body also reads as null, so clearing tests whether a body was ever set. Passing
  // null then still counts as a change when the old body is gone.
  if (body ? connectedBody_.Get() == body : !connectedBody_.WasSet()) return;
  connectedBody_ = body;
  // The rest frame was measured against the previous body and means nothing for another.
  hasRestFrame_ = false;
  MarkChanged(true);
}

void Joint::SetAnchor(const Vector3& anchor) {
  if (anchor_ == anchor) return;
  anchor_ = anchor;
  hasRestFrame_ = false;
  MarkChanged(true);
}

void Joint::SetAxis(const Vector3& axis) {
  if (axis_ == axis) return;
  axis_ = axis;
  hasRestFrame_ = false;
  MarkChanged(true);
}

void Joint::SetSwingAxis(const Vector3& swingAxis) {
  if (swingAxis_ == swingAxis) return;
  swingAxis_ = swingAxis;
  hasRestFrame_ = false;
  MarkChanged(true);
}

void Joint::SetLowTwistLimit(float degrees) {
  // Out-of-range angles are pulled in, not refused: 200 becomes 180.
  lowTwistLimit_ = std::clamp(degrees, -180.0f, 180.0f);
  MarkChanged(false);
}

void Joint::SetHighTwistLimit(float degrees) {
  highTwistLimit_ = std::clamp(degrees, -180.0f, 180.0f);
  MarkChanged(false);
}

void Joint::SetSwing1Limit(float degrees) {
  swing1Limit_ = std::clamp(degrees, 0.0f, 90.0f);
  MarkChanged(false);
}

void Joint::SetSwing2Limit(float degrees) {
  swing2Limit_ = std::clamp(degrees, 0.0f, 180.0f);
  MarkChanged(false);
}

void Joint::SetUseLimits(bool useLimits) {
  if (useLimits_ == useLimits) return;
  useLimits_ = useLimits;
  MarkChanged(false);
}

void Joint::SetEnableCollision(bool enable) {
  if (enableCollision_ == enable) return;
  enableCollision_ = enable;
  // The constraint has to be made again, since Bullet takes this setting when a constraint is
  // added. The rest frame is kept, so the limits do not shift.
  MarkChanged(true);
}

void Joint::SetMotorTarget(const Quaternion& rotation) {
  if (motorTarget_ == rotation) return;
  motorTarget_ = rotation;
  // With the motor off the target is only stored; turning the strength up later sends the notice.
  if (motorStrength_ > 0) MarkChanged(false);
}

void Joint::SetMotorStrength(float strength) {
  // Clamped before the comparison, so going from 0 to -5 is no change.
  strength = std::max(strength, 0.0f);
  if (motorStrength_ == strength) return;
  motorStrength_ = strength;
  MarkChanged(false);
}

// Null when the object has no Rigidbody, so callers must check.
Rigidbody* Joint::GetBody() const { return GetComponent<Rigidbody>(); }

void Joint::OnEnabled() {
  if (auto w = PhysicsWorld::Current()) w->AddJoint(*this);
}

void Joint::OnDisabled() {
  if (auto w = world_.lock()) w->RemoveJoint(*this);
}

void Joint::OnDestroyed() {
  if (auto w = world_.lock()) w->RemoveJoint(*this);
}

void Joint::DescribeFields(Fields<Joint>& f) {
  // The getter returns the reference itself, not the pointer, so a body that was set and has gone
  // stays distinct from none. The motor settings are not described here and come from code only.
  f.Property(
       "connectedBody", [](const Joint& j) { return j.connectedBody_; },
       [](Joint& j, Ref<Rigidbody> body) {
         // Content may name no body (a joint to the world); that must not count as a body that went away.
         if (!body.WasSet() && !j.connectedBody_.WasSet()) return;
         j.SetConnectedBody(body.Get());
       })
      .Property("anchor", &Joint::GetAnchor, &Joint::SetAnchor)
      .Property("axis", &Joint::GetAxis, &Joint::SetAxis)
      .Property("swingAxis", &Joint::GetSwingAxis, &Joint::SetSwingAxis)
      .Property("lowTwistLimit", &Joint::GetLowTwistLimit, &Joint::SetLowTwistLimit)
      .Range(-180, 180)
      .Property("highTwistLimit", &Joint::GetHighTwistLimit, &Joint::SetHighTwistLimit)
      .Range(-180, 180)
      .Property("swing1Limit", &Joint::GetSwing1Limit, &Joint::SetSwing1Limit)
      .Range(0, 90)
      .Property("swing2Limit", &Joint::GetSwing2Limit, &Joint::SetSwing2Limit)
      .Range(0, 180)
      .Property("useLimits", &Joint::GetUseLimits, &Joint::SetUseLimits)
      .Property("enableCollision", &Joint::GetEnableCollision, &Joint::SetEnableCollision);
}

}  // namespace eng
