#pragma once
// A ball joint between the rigidbody on this object and `connectedBody` (a fixed point in the world when none
// was ever set): the two stay together at `anchor`, and while `useLimits` is on the turn between them stays
// inside a twist range about `axis` and swing ranges about `swingAxis` (swing 1) and the axis across both
// (swing 2). Angles are degrees, measured from the pose the two bodies had when the joint first held (the rest
// pose), which later rebuilds keep.
//   {"$type": "Joint", "connectedBody": {"$ref": "Pelvis"}, "anchor": [0, -0.1, 0], "axis": [0, 1, 0],
//    "swingAxis": [1, 0, 0], "lowTwistLimit": -30, "highTwistLimit": 30, "swing1Limit": 40, "swing2Limit": 40,
//    "useLimits": true, "enableCollision": false}
//
// The joint holds while it is enabled on an active object, its own body and the connected one are in the world
// (enabled, on active objects) and one of them is dynamic. It lets go when either body leaves the world and
// holds again, at its rest frame, when both are back; a connected body that was destroyed ends it for good.
// A motor (code only) turns this body toward a target rotation relative to the connected body, with a
// strength in newton metres; strength 0 switches it off.
#include <cstdint>
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  ENG_COMPONENT(Joint)
  ~Joint() override;

  /// The other body; null joins this one to the world (unless a body was set and is gone since).
  Rigidbody* GetConnectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  /// The joint's point in this object's own space (scaled with the object).
  Vector3 GetAnchor() const { return anchor_; }
  void SetAnchor(const Vector3& anchor);
  /// Twist axis, in this object's own space.
  Vector3 GetAxis() const { return axis_; }
  void SetAxis(const Vector3& axis);
  /// Swing 1 axis, in this object's own space; only its part across `axis` counts.
  Vector3 GetSwingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vector3& swingAxis);

  float GetLowTwistLimit() const { return lowTwistLimit_; }
  void SetLowTwistLimit(float degrees);
  float GetHighTwistLimit() const { return highTwistLimit_; }
  void SetHighTwistLimit(float degrees);
  /// Both ways about the swing axis; at most 90 (the solver's Euler angles turn over beyond it).
  float GetSwing1Limit() const { return swing1Limit_; }
  void SetSwing1Limit(float degrees);
  /// Both ways about the third axis; up to 180.
  float GetSwing2Limit() const { return swing2Limit_; }
  void SetSwing2Limit(float degrees);
  /// Off, the bodies turn freely about the anchor.
  bool GetUseLimits() const { return useLimits_; }
  void SetUseLimits(bool useLimits);
  /// Whether the two joined bodies collide with each other.
  bool GetEnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  /// The rotation the motor turns this body toward, in the connected body's space (the world's without one).
  Quaternion GetMotorTarget() const { return motorTarget_; }
  void SetMotorTarget(const Quaternion& rotation);
  /// Newton metres; 0 or less switches the motor off.
  float GetMotorStrength() const { return motorStrength_; }
  void SetMotorStrength(float strength);

  /// The rigidbody on this object (the joint needs one there).
  Rigidbody* GetBody() const;
  /// Measures the limits from the pose the two bodies have now instead of the pose they have when the joint
  /// first holds (a ragdoll takes its rest pose from its template, not from whatever pose it was in when it
  /// first went limp). Needs its own body; does nothing while a connected body that was set is gone.
  void TakeRestPose();
  /// Whether the joint held after the last physics step or query.
  bool IsJoined() const { return joined_; }

  static void DescribeFields(Fields<Joint>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;
  friend struct JointAccess;
  /// `frames`: the joint must be made again (bodies, anchor, axes, collision); otherwise only its limits and
  /// motor change.
  void MarkChanged(bool frames);

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_{};
  Vector3 axis_{0, 1, 0};
  Vector3 swingAxis_{1, 0, 0};
  float lowTwistLimit_ = -30;
  float highTwistLimit_ = 30;
  float swing1Limit_ = 45;
  float swing2Limit_ = 45;
  bool useLimits_ = true;
  bool enableCollision_ = false;
  Quaternion motorTarget_ = Quaternion::Identity();
  float motorStrength_ = 0;

  // The joint's frame in the connected body (or the world) when it first held: a rebuilt joint keeps it, so
  // its limits stay measured from the rest pose.
  bool hasRestFrame_ = false;
  std::uint64_t restBodyId_ = 0;
  Vector3 restPosition_{};
  Quaternion restRotation_ = Quaternion::Identity();
  bool joined_ = false;
  std::weak_ptr<PhysicsWorld> world_;  // set while the joint is in a world
};

}  // namespace eng
