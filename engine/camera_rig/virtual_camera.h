#pragma once
// A camera point: a pose (its object's world position and rotation) and a lens that the brain on the
// rendering camera copies while this camera is live. Every enabled virtual camera on an active object is a
// candidate; the live one is the candidate of highest priority, and of those the one activated last (see
// CameraRigModule).
//   {"$type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": 60, "farClipPlane": 500},
//    "useBlendIn": true, "blendIn": {"style": "easeInOut", "time": 1.5}}
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/camera_rig/camera_blend.h"
#include "engine/camera_rig/camera_pose.h"
#include "engine/core/component.h"

namespace eng {

class VirtualCamera : public Component {
 public:
  ENG_COMPONENT(VirtualCamera)

  /// Higher wins; read by the brain at its next camera update.
  int GetPriority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  const LensSettings& GetLens() const { return lens_; }
  /// Each value the rendering camera cannot use is refused as by the setters below; the others are taken.
  void SetLens(const LensSettings& lens);
  float GetFieldOfView() const { return lens_.fieldOfView; }
  /// Degrees, strictly between 0 and 180; anything else (0 included) leaves the lens as it is and warns,
  /// since it would give the rendering camera a degenerate projection.
  void SetFieldOfView(float degrees);
  float GetNearClipPlane() const { return lens_.nearClipPlane; }
  /// Positive; anything else is refused with a warning.
  void SetNearClipPlane(float distance);
  float GetFarClipPlane() const { return lens_.farClipPlane; }
  /// Positive; anything else is refused with a warning.
  void SetFarClipPlane(float distance);

  /// Whether this camera carries its own blend for going live, used instead of the brain's default.
  bool HasBlendIn() const { return useBlendIn_; }
  const CameraBlendDefinition& GetBlendIn() const { return blendIn_; }
  void SetBlendIn(const CameraBlendDefinition& blend);
  /// Back to the brain's default.
  void ClearBlendIn() { useBlendIn_ = false; }

  /// The world pose of the object with this camera's lens.
  CameraPose Pose() const;

  static void DescribeFields(Fields<VirtualCamera>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  int priority_ = 10;
  LensSettings lens_;
  bool useBlendIn_ = false;
  CameraBlendDefinition blendIn_;
};

}  // namespace eng
