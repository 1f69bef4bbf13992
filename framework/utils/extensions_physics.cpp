/*
 * Physics helpers that stop a rigidbody and find the colliders overlapping a capsule collider.
 * Both OverlapCapsule overloads run CapsuleOverlap, which turns the collider's center, height,
 * radius and direction into two world-space points and passes them to the physics query with a
 * layer mask.
 */
#include "framework/utils/extensions.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

// ---- physics ----

void Extensions::ResetVelocity(eng::Rigidbody* rb) {
  if (!rb) throw std::invalid_argument("Extensions::ResetVelocity: argument is null");
  rb->SetVelocity(eng::Vector3{});
  rb->SetAngularVelocity(eng::Vector3{});
}

namespace {
std::vector<eng::Collider*> CapsuleOverlap(const eng::CapsuleCollider* col, std::uint32_t layerMask) {
  if (!col) throw std::invalid_argument("Extensions::OverlapCapsule: argument is null");
  const int direction = col->GetDirection();
  // direction is used as an index into axis below, so it has to be checked before that.
  if (direction < 0 || direction > 2)
    throw std::out_of_range("Extensions::OverlapCapsule: capsule direction must be 0, 1 or 2, got " +
                            std::to_string(direction));
  const eng::Transform* t = col->GetTransform();
  if (!t) throw std::invalid_argument("Extensions::OverlapCapsule: the collider has no object");
  eng::Vector3 axis{};
  axis[direction] = 1;
  // A capsule shorter than its two caps is a sphere; a negative half-length would instead stretch the
  // tested segment past the collider's own shape.
  const float h = std::max(0.0f, col->GetHeight() * 0.5f - col->GetRadius());
  // The points are the centers of the two caps, offset in local space before the transform is
  // applied. Height 2 and radius 0.5 give h = 0.5, half a unit to either side of the center.
  const eng::Vector3 point0 = t->TransformPoint(col->GetCenter() - axis * h);
  const eng::Vector3 point1 = t->TransformPoint(col->GetCenter() + axis * h);
  return eng::Physics::OverlapCapsule(point0, point1, col->GetRadius(), layerMask);
}
}  // namespace

std::vector<eng::Collider*> Extensions::OverlapCapsule(const eng::CapsuleCollider* col) {
  return CapsuleOverlap(col, eng::Physics::kAllLayers);
}

std::vector<eng::Collider*> Extensions::OverlapCapsule(const eng::CapsuleCollider* col, int layerMask) {
  // The conversion keeps the bit pattern, so -1 becomes a mask with all 32 bits set.
  return CapsuleOverlap(col, static_cast<std::uint32_t>(layerMask));
}
