/*
 * Lists the lens fields with their ranges and mixes two camera poses by a weight.
 */
#include "engine/camera_rig/camera_pose.h"

#include "engine/math/mathf.h"

namespace eng {

void LensSettings::DescribeFields(Fields<LensSettings>& f) {
  // The same limits as the rendering camera's, which receives these values.
  f("fieldOfView", &LensSettings::fieldOfView)
      .Range(1, 179)("nearClipPlane", &LensSettings::nearClipPlane)
      .Range(1e-4, 1e6)("farClipPlane", &LensSettings::farClipPlane)
      .Range(1e-4, 1e7);
}

CameraPose CameraPose::Blend(const CameraPose& from, const CameraPose& to, float weight) {
  // Weights at or past either end return that pose exactly, so the unclamped lerps below never
  // extrapolate. For instance, a field of view going from 60 to 40 at weight 0.25 gives 55, while
  // weight 1.5 gives 40.
  if (weight <= 0) return from;
  if (weight >= 1) return to;
  CameraPose out;
  out.position = Vector3::LerpUnclamped(from.position, to.position, weight);
  out.rotation = Quaternion::Slerp(from.rotation, to.rotation, weight);
  out.lens.fieldOfView = Mathf::LerpUnclamped(from.lens.fieldOfView, to.lens.fieldOfView, weight);
  out.lens.nearClipPlane = Mathf::LerpUnclamped(from.lens.nearClipPlane, to.lens.nearClipPlane, weight);
  out.lens.farClipPlane = Mathf::LerpUnclamped(from.lens.farClipPlane, to.lens.farClipPlane, weight);
  return out;
}

}  // namespace eng
