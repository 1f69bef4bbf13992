/*
 * Keeps each object's pose relative to its parent and derives world values by walking up the
 * parent chain on every call; nothing is cached. World setters convert back into the parent's
 * space and write only the local fields. The parent and child links, the scene's root list and the
 * scene's ownership of objects must agree, and SetParent is where all three change together.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace eng {

Vector3 Transform::GetPosition() const {
  return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->WorldToLocalMatrix().MultiplyPoint3x4(p) : p;
}

namespace {
// Saved poses may hold the all-zero quaternion; as a rotation it means none, also when composed.
Quaternion AsRotation(const Quaternion& q) {
  return (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) ? Quaternion::Identity() : q;
}
}  // namespace

Quaternion Transform::GetRotation() const {
  return parent_ ? parent_->GetRotation() * AsRotation(localRotation_) : AsRotation(localRotation_);
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so local is inverse(parent) * world; the order matters.
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->GetRotation()) * q : q;  // Inverse treats zero as identity
}

Vector3 Transform::GetLossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent the
  // result is only approximate.
  for (auto* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(GetRotation()) * d; }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  if (worldSpace) {
    SetPosition(GetPosition() + delta);
  } else {
    SetPosition(GetPosition() + TransformDirection(delta));
  }
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
  const Quaternion r = Quaternion::Euler(euler);
  if (worldSpace) {
    // With r on the left the turn is about the world axes, on the right about the object's own.
    SetRotation(r * GetRotation());
  } else {
    localRotation_ = localRotation_ * r;
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - GetPosition();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    const auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
  }
  auto* scene = GetGameObject()->GetScene();
  if (!scene) return 0;
  const auto& roots = scene->GetRootGameObjects();
  auto it = std::find(roots.begin(), roots.end(), GetGameObject());
  return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the erase, so with three siblings the largest index is 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
  } else if (auto* scene = GetGameObject()->GetScene()) {
    scene->RemoveRoot(GetGameObject());
    scene->AddRoot(GetGameObject(), index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    auto part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with the name is taken and there is no backtracking: "a/b" fails if only a
    // second "a" holds a "b".
    for (auto* c : cur->children_)
      if (c->GetGameObject()->GetName() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never moves cur and gives null, not this transform.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::GetRoot() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (auto* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Refusing itself and its descendants as parent keeps the hierarchy free of cycles, on which
  // GetRoot and the other upward walks would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  GameObject* self = GetGameObject();
  // Activity and world pose depend on the old parent chain, so they are read before any link
  // changes.
  const bool wasActive = self->IsActiveInHierarchy();
  const Vector3 wp = GetPosition();
  const Quaternion wr = GetRotation();
  const Vector3 ws = GetLossyScale();

  Scene* oldScene = self->GetScene();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
  } else if (oldScene) {
    oldScene->RemoveRoot(self);
  }
  // Set before Adopt runs, as that adds parentless objects to the roots.
  parent_ = parent;
  Scene* newScene = parent ? parent->GetGameObject()->GetScene() : oldScene;
  if (parent) {
    parent->children_.push_back(this);
  } else if (newScene) {
    newScene->AddRoot(self);
  }
  if (newScene != oldScene && oldScene && newScene) {
    // Move ownership of the subtree with it.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // The scene owns every object singly, so children must move one by one or they would stay
      // behind in the old scene.
      newScene->Adopt(oldScene->Take(t->GetGameObject()));
      for (auto* c : t->children_) stack.push_back(c);
    }
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->GetLossyScale() : Vector3{1, 1, 1};
    // World scale 6 under a parent scale of 2 gives local 3; a parent scale of 0 cannot be divided
    // out, so the world value is used as it is.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = Vector3{safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  const bool nowActive = self->IsActiveInHierarchy();
  // Comes last so that whatever it triggers sees the new links, scene and pose.
  if (wasActive != nowActive) self->PropagateActivation(nowActive);
}

}  // namespace eng
