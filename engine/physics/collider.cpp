/*
 * Holds the collider components' settings and passes their changes on to the physics world,
 * without building any Bullet shape itself. A setter stores the new value and calls
 * MarkShapeChanged, which notifies the world the collider is in; the rebuild happens later, in
 * PhysicsWorld::Sync. Enabling adds the collider to the current world, while disabling and
 * destruction take it out. The links to the world are weak, so either side may go first.
 */
#include "engine/physics/collider.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {
// Ten kilometres: Bullet's margins and contact tolerances are tuned for shapes far smaller.
constexpr double kMaxExtent = 1e4;
}  // namespace

// Makes the same three calls as OnDestroyed, so the world's records are dropped even if that hook
// has not run. A world already gone locks to null and is skipped.
Collider::~Collider() {
  if (auto w = world_.lock()) w->RemoveCollider(*this);
  if (auto w = ignoresIn_.lock()) w->ForgetIgnores(*this);
  if (auto w = parkedIn_.lock()) w->ForgetParked(*this);
}

void Collider::SetTrigger(bool trigger) {
  // An equal value returns early because a change to a live collider costs a full rebuild of its
  // object or body.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  if (center_ == center) return;
  center_ = center;
  MarkShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const {
  GameObject* g = GetGameObject();
  // A MeshCollider is always static, whatever lies above it.
  if (!g || dynamic_cast<const MeshCollider*>(this)) return nullptr;
  for (; g; g = g->ParentObject())
    if (auto* rb = g->GetComponent<Rigidbody>()) return rb->IsActiveAndEnabled() ? rb : nullptr;
  return nullptr;
}

int Collider::GetLayer() const { return GetGameObject() ? GetGameObject()->GetLayer() : 0; }

void Collider::OnEnabled() {
  if (auto w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisabled() {
  // Passes true, unlike the destruction paths, because a disabled collider can come back and
  // RebuildStatic can then reuse its object.
  if (auto w = world_.lock()) w->RemoveCollider(*this, true);
}

void Collider::OnDestroyed() {
  if (auto w = world_.lock()) w->RemoveCollider(*this);
  if (auto w = ignoresIn_.lock()) w->ForgetIgnores(*this);
  if (auto w = parkedIn_.lock()) w->ForgetParked(*this);
}

void Collider::MarkShapeChanged() {
  // Outside a world there is nobody to tell; the current values are read when the collider enters
  // one.
  if (auto w = world_.lock()) w->ColliderChanged(*this);
}

void Collider::DescribeFields(Fields<Collider>& f) {
  f.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger)
      .Property("center", &Collider::GetCenter, &Collider::SetCenter);
}

void BoxCollider::SetSize(const Vector3& size) {
  if (size_ == size) return;
  size_ = size;
  MarkShapeChanged();
}

void BoxCollider::DescribeFields(Fields<BoxCollider>& f) {
  f.Inherit<Collider>().Property("size", &BoxCollider::GetSize, &BoxCollider::SetSize).Range(0, kMaxExtent);
}

// Takes any value, even negative: the range below belongs to the field description, and BuildShape
// uses the magnitude with a small minimum.
void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  MarkShapeChanged();
}

void SphereCollider::DescribeFields(Fields<SphereCollider>& f) {
  f.Inherit<Collider>().Property("radius", &SphereCollider::GetRadius, &SphereCollider::SetRadius).Range(0, kMaxExtent);
}

void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  MarkShapeChanged();
}

// Not checked against the radius, so the two can be set in either order; BuildShape settles a
// height shorter than the caps.
void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // An invalid axis is refused rather than clamped, because the nearest valid number would be an
  // unrelated direction.
  if (direction < 0 || direction > 2) {
    Log::Error("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(direction) +
                   "; keeping " + std::to_string(direction_),
               this);
    return;
  }
  if (direction_ == direction) return;
  direction_ = direction;
  MarkShapeChanged();
}

void CapsuleCollider::DescribeFields(Fields<CapsuleCollider>& f) {
  f.Inherit<Collider>()
      .Property("radius", &CapsuleCollider::GetRadius, &CapsuleCollider::SetRadius)
      .Range(0, kMaxExtent)
      .Property("height", &CapsuleCollider::GetHeight, &CapsuleCollider::SetHeight)
      .Range(0, kMaxExtent)
      .Property("direction", &CapsuleCollider::GetDirection, &CapsuleCollider::SetDirection);
}

void MeshCollider::DescribeFields(Fields<MeshCollider>& f) { f.Inherit<Collider>(); }

}  // namespace eng
