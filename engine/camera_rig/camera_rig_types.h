#pragma once
// Registers the camera rig's components (VirtualCamera, CameraBrain) for content.
namespace eng {

void RegisterCameraRigTypes();

}  // namespace eng
