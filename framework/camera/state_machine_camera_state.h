#pragma once
// A camera pose the rig can be sent to: where the rig stands, how the camera is aimed and zoomed, and how
// the trip there is timed. The values come from settings assets and scene components.
#include <memory>

#include "engine/assets/fields_fwd.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace Kestrin {

/// One pose of the camera rig. A plain record; derived records add their own fields and Clone.
class StateMachineCameraState {
 public:
  StateMachineCameraState() = default;
  StateMachineCameraState(const StateMachineCameraState&) = default;
  StateMachineCameraState& operator=(const StateMachineCameraState&) = default;
  virtual ~StateMachineCameraState() = default;

  /// A new record with the same six values.
  virtual std::unique_ptr<StateMachineCameraState> Clone() const;

  /// The rig's position: local to its parent, or world for the world-space operations.
  eng::Vector3 localPosition{};
  /// The rig's rotation as Euler angles in degrees, local or world like the position.
  eng::Vector3 localRotation{};
  /// Camera field of view in degrees; 0 keeps the current one in the change operations.
  float fov = 0;
  /// Seconds to wait before a transition starts.
  float delay = 0;
  /// Seconds a transition takes.
  float duration = 0;
  /// Ease of the transition tweens; Unset takes the tween manager's default.
  eng::Ease ease = eng::Ease::Unset;

  /// The stored keys are the field names; the ease is stored as its number.
  static void DescribeFields(eng::Fields<StateMachineCameraState>& f);
};

}  // namespace Kestrin
