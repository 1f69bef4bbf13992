#pragma once
// A snapshot of one transform's local pose, scale and parent, to be put back whole or in parts.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Kestrin::Utils {

class TransformStateSaver {
 public:
  /// Remembers the transform only; call Save before any Restore (until then the snapshot is zero
  /// vectors, the zero quaternion and no parent).
  explicit TransformStateSaver(eng::Transform* t) : transform(t) {}

  /// Records the local position, rotation, scale and the parent.
  void Save();
  /// Puts the parent back first (keeping the world pose), then the local position, rotation and scale,
  /// so the transform ends exactly in the saved local state under the saved parent. A saved parent that
  /// was destroyed since counts as none.
  void Restore();
  /// Puts back only the parent, keeping the world pose.
  void RestoreParent();
  /// Puts back only the local position.
  void RestoreLocalPosition();
  /// Puts back only the local rotation.
  void RestoreLocalRotation();
  /// Puts back only the local scale.
  void RestoreScale();

  /// The transform this snapshot belongs to; none once it was destroyed (every call then logs an error
  /// and does nothing).
  eng::Transform* GetTransform() const { return transform.Get(); }

 private:
  eng::Transform* Target(const char* function) const;

  eng::Ref<eng::Transform> transform;
  eng::Vector3 localPosition{};
  eng::Quaternion localRotation{0, 0, 0, 0};
  eng::Vector3 localScale{};
  eng::Ref<eng::Transform> parent;
};

}  // namespace Kestrin::Utils
