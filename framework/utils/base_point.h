#pragma once
// Saved poses kept in level templates and scene components. The field names are the stored keys:
// renaming one breaks every saved level.
#include "engine/assets/fields_fwd.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Kestrin::Utils {

/// A world position with a world rotation, as saved by the level tools.
class BasePoint {
 public:
  /// Every component 0, the rotation included: the all-zero quaternion, not the identity, until set.
  /// The engine rotates by a zero quaternion as by the identity, so it is harmless on a transform.
  BasePoint() = default;
  /// A saved pose; the rotation is kept as given, not normalised.
  BasePoint(eng::Vector3 position, eng::Quaternion rotation) : position(position), rotation(rotation) {}

  /// World position at save time.
  eng::Vector3 position{};
  /// World rotation at save time.
  eng::Quaternion rotation{0, 0, 0, 0};

  /// The stored keys "position" and "rotation".
  static void DescribeFields(eng::Fields<BasePoint>& f);
};

/// A world position with a world rotation as Euler angles in degrees (brick and gem spawn points).
class BaseEulerPoint {
 public:
  /// Every component 0.
  BaseEulerPoint() = default;
  /// A saved pose with the rotation in degrees.
  BaseEulerPoint(eng::Vector3 position, eng::Vector3 eulerRotation) : position(position), eulerRotation(eulerRotation) {}

  /// World position at save time.
  eng::Vector3 position{};
  /// World rotation at save time, as Euler angles in degrees.
  eng::Vector3 eulerRotation{};

  /// The stored keys "position" and "eulerRotation".
  static void DescribeFields(eng::Fields<BaseEulerPoint>& f);
};

}  // namespace Kestrin::Utils
