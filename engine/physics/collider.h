#pragma once
// Colliders: the shapes the physics world simulates and queries hit. A collider on an object with a
// Rigidbody (on itself or a parent) belongs to that body; one without is static.
//   {"$type": "BoxCollider", "isTrigger": false, "center": {"x": 0, "y": 0.5, "z": 0}, "size": {"x": 1, "y": 1, "z":
//   1}}
//   {"$type": "SphereCollider", "radius": 0.5}
//   {"$type": "CapsuleCollider", "radius": 0.5, "height": 2, "direction": 1}
//   {"$type": "MeshCollider"}
//
// Sizes are in the object's own space: the world sees them times the object's lossy scale. Changes made
// by code (size, radius, height, trigger, enabled, the object's layer) take effect before the next physics
// step or query. The layer is the object's.
//
// Notices (Component::OnTriggerEntered / OnTriggerExited / OnContactStarted) come after each physics step, once
// dynamic bodies are back in their transforms: enters, then exits, then contact starts, each list in the
// creation order of the pairs' colliders, the earlier-made side first. A pair reports only when one side has a
// rigidbody: a trigger pair with any body, a solid pair when one body is dynamic. A collider that leaves the
// world (disabled, deactivated, destroyed) reports no exit, and a later return is a fresh enter or start.
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
class PhysicsEvents;

/// What OnContactStarted receives.
struct Contact {
  /// The collider of the other side.
  Collider* other = nullptr;
  /// Contact points between the two colliders in the step that found the contact (at least 1).
  int contactCount = 0;
  /// The first contact point, in world space.
  Vector3 point{};
};

class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger reports enter and exit instead of pushing.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Offset of the shape's centre in the object's own space (not used by MeshCollider).
  Vector3 GetCenter() const { return center_; }
  void SetCenter(const Vector3& center);
  /// The rigidbody this collider belongs to (on its object or the nearest parent), or null for a static one.
  Rigidbody* GetAttachedRigidbody() const;
  /// The object's layer.
  int GetLayer() const;

  static void DescribeFields(Fields<Collider>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  /// The world must rebuild this collider's shape before it next steps or queries.
  void MarkShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vector3 center_{};
  std::weak_ptr<PhysicsWorld> world_;       // set while the collider is in a world
  std::weak_ptr<PhysicsWorld> ignoresIn_;   // the world holding pairs this collider ignores
  std::weak_ptr<PhysicsWorld> parkedIn_;    // the world keeping this disabled collider's built shape
};

class BoxCollider : public Collider {
 public:
  ENG_COMPONENT(BoxCollider)
  /// Full edge lengths in the object's own space.
  Vector3 GetSize() const { return size_; }
  void SetSize(const Vector3& size);
  static void DescribeFields(Fields<BoxCollider>& f);

 private:
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  ENG_COMPONENT(SphereCollider)
  /// In the object's own space; the world uses the largest axis of the lossy scale.
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  static void DescribeFields(Fields<SphereCollider>& f);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  ENG_COMPONENT(CapsuleCollider)
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  /// End to end, caps included; never less than twice the radius in effect.
  float GetHeight() const { return height_; }
  void SetHeight(float height);
  /// The axis the capsule runs along: 0 x, 1 y, 2 z; any other value is refused with an error in the log.
  int GetDirection() const { return direction_; }
  void SetDirection(int direction);
  static void DescribeFields(Fields<CapsuleCollider>& f);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

/// A static triangle mesh: the mesh of the MeshFilter on the same object, read when the collider enters the
/// world (again after SetShapeChanged). Always static: a rigidbody above it does not move it.
class MeshCollider : public Collider {
 public:
  ENG_COMPONENT(MeshCollider)
  /// Call after changing the mesh, so the world reads it again.
  void SetShapeChanged() { MarkShapeChanged(); }
  static void DescribeFields(Fields<MeshCollider>& f);
};

}  // namespace eng
