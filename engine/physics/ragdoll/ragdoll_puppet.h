#pragma once
// A ragdoll that follows an animated skeleton with a set strength. Its muscles are rigid bodies, each joined to
// its parent muscle by a Joint on the muscle's object and paired with one bone of a target skeleton that the
// animator turns (only the animator writes the target; only physics and the puppet write the muscles). The
// puppet reads the target bones' world poses and drives the muscles toward them:
//   disabled   the muscles (bodies and colliders) are out of the simulation and take the target pose every
//              late frame;
//   kinematic  the muscles are kinematic bodies moved to the target pose every physics step (and late frame),
//              pushing others;
//   active     the muscles are dynamic: each step the pin weight pulls each toward its target position, the
//              muscle weight turns it toward its target rotation through the joint motors (the root, which
//              has no joint, through its angular velocity). Pins and muscles at 0 leave a limp ragdoll.
// A mode change blends over the blend time in effect when it is made, on scaled frame time: into active the
// pin and muscle weights ease from full strength down to theirs; into kinematic or disabled the muscles move
// from where they were to the target pose. Muscles that turn dynamic start at rest, whatever velocity or
// impulse reached them while they were kinematic or out of the simulation.
//   {"$type": "RagdollPuppet", "mode": "kinematic", "blendTime": 0.1, "pinWeight": 1, "muscleWeight": 1,
//    "angularLimits": true, "internalCollisions": false, "muscleStrength": 150,
//    "muscles": [{"body": {"$ref": "Puppet/Hips"}, "target": {"$ref": "Model/Hips"}, "pinWeight": 1}, ...]}
// Muscles are listed parents first; the first is the root, the puppet object's first child.
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class Collider;
class Joint;
class Rigidbody;
class Transform;

/// Written in content by name: "active", "kinematic", "disabled".
enum class RagdollMode { Active = 0, Kinematic = 1, Disabled = 2 };

namespace detail {
template <>
void ReadValue<RagdollMode>(const Json& j, RagdollMode& v, ReadContext& ctx);
template <>
Json WriteValue<RagdollMode>(const RagdollMode& v, const WriteContext& ctx);
}  // namespace detail

/// One muscle: a body and the target bone it follows.
struct RagdollMuscle {
  Ref<Rigidbody> body;
  Ref<Transform> target;
  /// This muscle's share of the puppet's pin weight, 0 to 1.
  float pinWeight = 1;

  static void DescribeFields(Fields<RagdollMuscle>& f);
};

class RagdollPuppet : public Component {
 public:
  ENG_COMPONENT(RagdollPuppet)

  RagdollMode GetMode() const { return mode_; }
  /// Blends over the current blend time; the same mode again changes nothing.
  void SetMode(RagdollMode mode);
  /// Seconds a later mode change blends over; 0 switches at once.
  float GetBlendTime() const { return blendTime_; }
  void SetBlendTime(float seconds);
  /// 0 to 1, for every muscle (times the muscle's own pin weight).
  float GetPinWeight() const { return pinWeight_; }
  void SetPinWeight(float weight);
  /// 0 to 1, the strength of every muscle.
  float GetMuscleWeight() const { return muscleWeight_; }
  void SetMuscleWeight(float weight);
  /// Whether the joints' angle limits hold.
  bool GetAngularLimits() const { return angularLimits_; }
  void SetAngularLimits(bool on);
  /// Whether muscles that are not joined to each other collide with each other.
  bool GetInternalCollisions() const { return internalCollisions_; }
  void SetInternalCollisions(bool on);
  /// Newton metres a joint motor may turn with at muscle weight 1.
  float GetMuscleStrength() const { return muscleStrength_; }
  void SetMuscleStrength(float strength);

  int MuscleCount() const { return static_cast<int>(muscles_.size()); }
  /// The muscle's body; null for an index out of range.
  Rigidbody* GetMuscleBody(int index) const;
  /// The muscle's target bone; null for an index out of range.
  Transform* GetMuscleTarget(int index) const;
  /// 0 for an index out of range.
  float GetMusclePinWeight(int index) const;
  /// The pin weight of one muscle, 0 to 1; an index out of range is an error in the log.
  void SetMusclePinWeight(int index, float weight);
  /// Every muscle's body, in muscle order (the bodies a push reaches).
  std::vector<Rigidbody*> GetMuscleBodies() const;

  /// Adds a muscle after the others (a parent before its children): `body` follows `target`, keeping the
  /// offset between them that they have now. Its joint, if any, is the Joint on the body's object.
  void AddMuscle(Rigidbody& body, Transform& target, float pinWeight = 1);
  /// Every muscle's colliders ignore `other` (the racer's own body), or meet it again; see
  /// Physics::IgnoreCollision.
  void IgnoreCollisions(Collider& other, bool ignore = true);

  /// Becomes a child of `parent` keeping its world placement, then sits at the parent's origin unturned while
  /// its first child keeps its world position.
  void AttachTo(Transform& parent);
  /// Leaves its parent, keeping its world placement.
  void Detach();

  static void DescribeFields(Fields<RagdollPuppet>& f);

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  struct Pose {
    Vector3 position{};
    Quaternion rotation = Quaternion::Identity();
  };
  /// What the puppet works out about a muscle once it knows its muscles.
  struct Rig {
    /// The body's pose in its target bone's space.
    Pose offset;
    /// The muscle this muscle's joint holds on to (-1: none, or a body that is not a muscle).
    int parent = -1;
    Ref<Joint> joint;
    std::vector<Ref<Collider>> colliders;
  };

  /// Offsets, parents, joints and colliders of every muscle; then the mode, limits and internal collisions.
  void Prepare();
  void PrepareMuscle(std::size_t index);
  /// Bodies, colliders and joints as `mode_` wants them; `wasDynamic` tells whether the bodies simulated
  /// freely before.
  void ApplyMode(bool wasDynamic);
  void ApplyLimits();
  void ApplyInternalCollisions();
  /// Pin and muscle weights of the active mode, eased from full strength while a blend into it runs.
  float BlendedWeight(float weight) const;
  float BlendProgress() const;
  Pose TargetPose(std::size_t index) const;
  static Pose CurrentPose(const Rigidbody& body);
  /// Kinematic and disabled: the muscles to the target pose, from the blend's start while it runs.
  void PlaceMuscles();
  /// Active: pins and motors.
  void DriveMuscles(float dt);

  RagdollMode mode_ = RagdollMode::Kinematic;
  float blendTime_ = 0;
  float pinWeight_ = 1;
  float muscleWeight_ = 1;
  bool angularLimits_ = true;
  bool internalCollisions_ = false;
  float muscleStrength_ = 150;
  std::vector<RagdollMuscle> muscles_;

  std::vector<Rig> rigs_;
  bool prepared_ = false;
  /// Seconds into the running blend and its length; no blend runs once elapsed reaches the length.
  float blendElapsed_ = 0;
  float blendLength_ = 0;
  std::vector<Pose> blendFrom_;
};

}  // namespace eng
