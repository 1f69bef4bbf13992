/*
 * Hands the virtual camera and brain component types to the engine's type registry.
 */
#include "engine/assets/type_registry.h"
#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/virtual_camera.h"

namespace eng {

void RegisterCameraRigTypes() {
  ENG_REGISTER_COMPONENT(VirtualCamera);
  ENG_REGISTER_COMPONENT(CameraBrain);
}

}  // namespace eng
