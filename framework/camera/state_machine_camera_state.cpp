#include "framework/camera/state_machine_camera_state.h"

namespace Kestrin {

std::unique_ptr<StateMachineCameraState> StateMachineCameraState::Clone() const {
  return std::make_unique<StateMachineCameraState>(*this);
}

}  // namespace Kestrin
