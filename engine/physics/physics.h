// API: stable
#pragma once
// Physics queries and settings on the current engine's physics world (made on first use).
//
// Every query takes a layer mask (bit n: colliders on layer n) and an explicit `hitTriggers` flag; by default
// triggers are not hit. Queries see colliders enabled, disabled and resized since the last step at once, and
// transforms as they were at the frame's (or step's) first query; Physics::SyncTransforms() makes later moves
// in the same frame visible. Results that hold several hits are sorted by distance (then by creation order),
// so the same scene always gives the same order. Collider pointers in results are valid until that collider
// is destroyed; do not keep them across frames (hold a Ref<Collider>).
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace eng {

/// One hit of a ray or sphere cast.
struct RaycastHit {
  Collider* collider = nullptr;
  /// World space. For a sphere cast, the point touched on the collider.
  Vector3 point{};
  /// The surface normal at the point, facing the caster.
  Vector3 normal{};
  /// Along the direction from the origin; 0 for shapes a sphere cast already overlapped at its start.
  float distance = 0;

  /// The collider's rigidbody, or null.
  Rigidbody* GetRigidbody() const { return collider ? collider->GetAttachedRigidbody() : nullptr; }
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

  /// The first collider along the ray within `maxDistance`. `direction` need not be unit length (a zero one
  /// hits nothing). A ray starting inside a collider does not hit that collider.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  /// A ray from `start` to `end`.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, std::uint32_t layerMask = kAllLayers,
                       bool hitTriggers = false);

  /// The nearest collider a sphere of `radius` touches when swept from `origin` along `direction` for up to
  /// `maxDistance`. Colliders the sphere already overlaps at its start are hit at distance 0.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  /// Every collider the swept sphere touches, once each, nearest first (start overlaps at distance 0).
  static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                                               bool hitTriggers = false);
  /// As SphereCastAll, into the caller's buffer: the nearest results.size() hits; returns how many were written.
  static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance = kInfinity,
                                std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);

  /// Colliders that touch or lie inside the sphere, once each, nearest surface first.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                              bool hitTriggers = false);
  /// As OverlapSphere, into the caller's buffer; stops when it is full. Returns how many were written.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  /// Colliders that touch the capsule around the segment point0-point1 with `radius`.
  static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
  static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, std::uint32_t layerMask = kAllLayers,
                                    bool hitTriggers = false);
  /// Whether any collider touches the sphere.
  static bool CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask = kAllLayers,
                          bool hitTriggers = false);

  /// Pushes every transform into the world now, for queries after moves within the same frame.
  static void SyncTransforms();

  /// m/s²; (0, -9.81, 0) by default.
  static Vector3 GetGravity();
  static void SetGravity(const Vector3& gravity);

  /// The collision matrix (project.json's "ignoredLayerCollisions"): whether bodies on the two layers pass
  /// through each other. Trigger pairs obey it too. Queries use their own mask instead.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  /// Whether the two colliders pass through each other and report nothing to each other (a racer and its own
  /// ragdoll bones). It holds whether or not they are in the world now (a collider switched off and on keeps
  /// it) until it is undone or either collider is destroyed. Queries still hit both.
  static void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2);
};

/// Registers Rigidbody, the collider types, Joint and RagdollPuppet for content: the physics library's
/// registration, which eng_core's eng::RegisterEngineTypes cannot reach. The program or test host that links
/// physics calls it before content is read; calling again does nothing.
void RegisterPhysicsTypes();

}  // namespace eng
