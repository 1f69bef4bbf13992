/*
 * Copies the camera follower's rotation to its own object every frame; the follower is looked up
 * once, on the first frame, and without one the rotation stays as it is.
 */
#include "game/flow/camera/rotation_resetor_to_camera_view.h"

#include "engine/core/transform.h"
#include "game/flow/camera/camera_follower.h"

namespace Zarvik::Global {

void RotationResetorToCameraView::OnFirstFrame() {
  if (CameraFollower* follower = CameraFollower::GetInstance()) targetRotation = follower->GetTransform();
}

void RotationResetorToCameraView::OnFrame() {
  if (eng::Transform* target = targetRotation.Get()) GetTransform()->SetRotation(target->GetRotation());
}

}  // namespace Zarvik::Global
