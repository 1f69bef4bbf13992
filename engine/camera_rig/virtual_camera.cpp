/*
 * Holds a camera point's lens and blend settings, and offers them to the rig while the component
 * is enabled. The lens setters keep the old value and log a warning when given an unusable one.
 * Pose joins the lens with the object's transform.
 */
#include "engine/camera_rig/virtual_camera.h"

#include <cmath>
#include <string>

#include "engine/camera_rig/camera_rig_module.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
void Refuse(const VirtualCamera& camera, const char* what, float value) {
  Log::Warning("VirtualCamera: " + std::string(what) + " " + std::to_string(value) + " refused; the lens keeps " +
                   "its value",
               &camera);
}
}  // namespace

void VirtualCamera::SetLens(const LensSettings& lens) {
  // Each value is judged alone: a lens with field of view 0 and near plane 0.1 keeps the old angle
  // but takes the new plane.
  SetFieldOfView(lens.fieldOfView);
  SetNearClipPlane(lens.nearClipPlane);
  SetFarClipPlane(lens.farClipPlane);
}

void VirtualCamera::SetFieldOfView(float degrees) {
  // NaN fails both comparisons, so it is refused as well.
  if (degrees > 0 && degrees < 180)
    lens_.fieldOfView = degrees;
  else
    Refuse(*this, "field of view", degrees);
}

void VirtualCamera::SetNearClipPlane(float distance) {
  // Infinity passes the first test, hence the second.
  if (distance > 0 && std::isfinite(distance))
    lens_.nearClipPlane = distance;
  else
    Refuse(*this, "near clip plane", distance);
}

void VirtualCamera::SetFarClipPlane(float distance) {
  if (distance > 0 && std::isfinite(distance))
    lens_.farClipPlane = distance;
  else
    Refuse(*this, "far clip plane", distance);
}

void VirtualCamera::SetBlendIn(const CameraBlendDefinition& blend) {
  blendIn_ = blend;
  useBlendIn_ = true;
}

CameraPose VirtualCamera::Pose() const {
  CameraPose pose;
  // Without a transform the pose keeps its default position and rotation, but still carries the
  // lens.
  if (const Transform* t = GetTransform()) {
    pose.position = t->GetPosition();
    pose.rotation = t->GetRotation();
  }
  pose.lens = lens_;
  return pose;
}

void VirtualCamera::OnEnabled() {
  if (CameraRigModule* rig = CameraRigModule::OfCurrentEngine(true)) rig->Register(*this);
}

void VirtualCamera::OnDisabled() {
  // Looks the module up without creating it, since a module that was never made has no entry to
  // remove.
  if (CameraRigModule* rig = CameraRigModule::OfCurrentEngine(false)) rig->Unregister(*this);
}

void VirtualCamera::DescribeFields(Fields<VirtualCamera>& f) {
  f("priority", &VirtualCamera::priority_)("lens", &VirtualCamera::lens_)("useBlendIn", &VirtualCamera::useBlendIn_)(
      "blendIn", &VirtualCamera::blendIn_);
}

}  // namespace eng
