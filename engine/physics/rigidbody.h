#pragma once
// A body the physics world moves (dynamic) or that follows its transform and pushes others (kinematic).
// Its colliders are those on its object and on children without a rigidbody of their own.
//   {"$type": "Rigidbody", "mass": 1, "isKinematic": false, "useGravity": true, "constraints": 112,
//    "collisionDetectionMode": "discrete"}
//
// A dynamic body's transform is written by the world after each step; a transform write by game code
// between steps teleports the body (its velocity is kept). Bodies never sleep while kinematic.
#include <cstdint>
#include <memory>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace eng {

class PhysicsWorld;

/// How fast-moving bodies are kept from passing through others. Written in content by name:
/// "discrete", "continuous", "continuousDynamic", "continuousSpeculative".
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

/// Axes the solver may not turn a body about (bits, combinable).
enum RigidbodyConstraints : int {
  RigidbodyConstraintsNone = 0,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezeRotation = 112,
};

/// What AddForce's vector means.
enum class ForceMode {
  /// Newtons, spread over the next step: Δv = F / mass × step.
  Force,
  /// m/s², over the next step: Δv = F × step.
  Acceleration,
  /// N·s, at once: Δv = F / mass.
  Impulse,
  /// m/s, at once: Δv = F.
  VelocityChange,
};

namespace detail {
template <>
void ReadValue<CollisionDetectionMode>(const Json& j, CollisionDetectionMode& v, ReadContext& ctx);
template <>
Json WriteValue<CollisionDetectionMode>(const CollisionDetectionMode& v, const WriteContext& ctx);
}  // namespace detail

class Rigidbody : public Component {
 public:
  ENG_COMPONENT(Rigidbody)
  ~Rigidbody() override;

  /// Kilograms; a value of 0 or less is refused with an error in the log.
  float GetMass() const { return mass_; }
  void SetMass(float mass);
  /// A kinematic body follows its transform and is not moved by forces; the switch takes effect before the
  /// next step.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool GetUseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// World space, m/s.
  Vector3 GetVelocity() const { return velocity_; }
  /// Wakes the body, like every velocity write, force or move: a body the game drives never sleeps.
  void SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    wake_ = true;
  }
  /// World space, radians per second.
  Vector3 GetAngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    wake_ = true;
  }
  /// RigidbodyConstraints bits.
  int GetConstraints() const { return constraints_; }
  void SetConstraints(int constraints);
  CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  /// Zeroes the velocity and the angular velocity and drops forces not yet applied.
  void Stop();
  /// Changes the velocity as `mode` says (Force and Acceleration at the next step, the others now).
  /// Does nothing to a kinematic body.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// Same as AddForce(impulse, ForceMode::Impulse).
  void AddImpulse(const Vector3& impulse) { AddForce(impulse, ForceMode::Impulse); }
  /// For a kinematic body: moves it to `position` during the next step, pushing dynamic bodies on the way.
  /// On a dynamic body it teleports, like a transform write.
  void MovePosition(const Vector3& position);
  /// World position of the body (its object's transform).
  Vector3 GetPosition() const;

  static void DescribeFields(Fields<Rigidbody>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;
  void MarkChanged();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  Vector3 velocity_{};
  Vector3 angularVelocity_{};
  int constraints_ = RigidbodyConstraintsNone;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  Vector3 pendingVelocityChange_{};  // Force and Acceleration, applied at the next step
  bool wake_ = false;                // game code drove the body since the last step
  bool hasMoveTarget_ = false;
  Vector3 moveTarget_{};
  std::weak_ptr<PhysicsWorld> world_;
};

}  // namespace eng
