#pragma once
// What a virtual camera hands the rendering camera: a world pose and a lens.
//   lens: {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000}
#include "engine/assets/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

struct LensSettings {
  /// Vertical, in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  friend bool operator==(const LensSettings&, const LensSettings&) = default;

  static void DescribeFields(Fields<LensSettings>& f);
};

struct CameraPose {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  LensSettings lens;

  /// From `from` (weight 0) to `to` (weight 1): positions and lens values blended linearly, rotations
  /// along the shorter arc at an even turning speed.
  static CameraPose Blend(const CameraPose& from, const CameraPose& to, float weight);
};

}  // namespace eng
