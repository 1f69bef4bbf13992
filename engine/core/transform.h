#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are derived from the parent chain.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class Transform : public Component {
 public:
  ENG_COMPONENT(Transform)

  Vector3 GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  Quaternion GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
  Vector3 GetLocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }
  Vector3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); }

  Vector3 GetPosition() const;
  void SetPosition(const Vector3& p);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  /// World scale ignoring rotation skew (component product along the parent chain).
  Vector3 GetLossyScale() const;

  Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
  Vector3 Right() const { return GetRotation() * Vector3::Right(); }
  Vector3 Up() const { return GetRotation() * Vector3::Up(); }

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());

  Transform* GetParent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local values are.
  /// A parent in another scene moves the object (and its children) to that scene. Null makes it a root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Direct child by name, or a path "a/b/c" through children.
  Transform* Find(std::string_view path) const;
  Transform* GetRoot();
  bool IsChildOf(const Transform* other) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace eng
