#pragma once
// The physics world of one engine: colliders and bodies register here, and the engine's physics stage steps
// it. Engine-internal: game code uses the components and eng::Physics. Bullet stays behind Impl.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/math/vector.h"

namespace eng {

class Collider;
class Joint;
class Rigidbody;
class Engine;
struct RaycastHit;

class PhysicsWorld : public std::enable_shared_from_this<PhysicsWorld> {
 public:
  /// The current engine's world (its PhysicsModule's); made on first use when `create`. Null when no engine
  /// runs, or when `create` is false and there is none yet. The module holds the world, so it goes with the
  /// engine.
  static std::shared_ptr<PhysicsWorld> Current(bool create = true);

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void AddCollider(Collider& c);
  /// Drops the collider and every pair it was in, without exit notices. With `keepShape` (it is only disabled)
  /// a static collider's built object is kept for its return.
  void RemoveCollider(Collider& c, bool keepShape = false);
  /// Lets go of what a collider going away for good left parked.
  void ForgetParked(const Collider& c);
  /// Shape, trigger or centre changed: rebuilt before the next step or query.
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  /// Mass, kinematic, gravity, constraints or detection mode changed.
  void BodyChanged(Rigidbody& b);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  /// `frames`: the joint is made again before the next step; otherwise only its limits and motor are updated.
  void JointChanged(Joint& j, bool frames);

  /// See Physics::IgnoreCollision.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool IgnoresCollision(const Collider& a, const Collider& b) const;
  /// Drops every ignored pair of a collider that is going away for good.
  void ForgetIgnores(const Collider& c);

  /// One fixed step: push transforms, simulate `dt`, read dynamic bodies back, send the notices.
  void Step(float dt);
  /// Brings membership and shapes up to date; with `transforms`, every transform too.
  void Sync(bool transforms);
  /// Sync for a query: transforms once per frame or step.
  void SyncForQuery();

  Vector3 GetGravity() const;
  void SetGravity(const Vector3& g);

  struct Impl;
  Impl& GetImpl() { return *impl_; }

 private:
  /// Static and kinematic transforms into the world, and dynamic bodies that game code moved; in a step, also
  /// the kinematic move targets.
  void PushTransforms(bool step);

  std::unique_ptr<Impl> impl_;
};

/// The engine's physics world, stepped at the physics stage (see engine/core/engine_module.h).
class PhysicsModule : public EngineModule {
 public:
  PhysicsModule();
  std::string_view ModuleName() const override { return "PhysicsModule"; }
  std::vector<StageEntry> StageEntries() override;
  const std::shared_ptr<PhysicsWorld>& World() const { return world_; }

 private:
  std::shared_ptr<PhysicsWorld> world_;
};

}  // namespace eng
