#include "engine/assets/type_registry.h"
#include "framework/camera/state_machine_camera.h"
#include "framework/camera/state_machine_camera_state.h"
#include "framework/core/framework_types.h"

namespace Kestrin {

// Camera poses live in settings assets and scene components; the rig is a scene component.
void RegisterCameraTypes() {
  ENG_REGISTER_RECORD(StateMachineCameraState);
  ENG_REGISTER_COMPONENT(StateMachineCamera);
}

}  // namespace Kestrin
