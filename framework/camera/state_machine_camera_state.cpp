/*
 * Duplicates camera poses and ties each of their six values to the key it is stored under.
 */
#include "framework/camera/state_machine_camera_state.h"

#include "engine/assets/fields.h"

namespace Kestrin {

std::unique_ptr<StateMachineCameraState> StateMachineCameraState::Clone() const {
  // Builds exactly this type: a derived record without its own Clone would lose its added fields
  // here.
  return std::make_unique<StateMachineCameraState>(*this);
}

void StateMachineCameraState::DescribeFields(eng::Fields<StateMachineCameraState>& f) {
  f("localPosition", &StateMachineCameraState::localPosition)(
      "localRotation", &StateMachineCameraState::localRotation)("fov", &StateMachineCameraState::fov)(
      "delay", &StateMachineCameraState::delay)("duration", &StateMachineCameraState::duration)(
      "ease", &StateMachineCameraState::ease);
}

}  // namespace Kestrin
