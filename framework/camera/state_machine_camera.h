#pragma once
// The camera rig: a scene object carrying the camera among its children, moved between named poses (the
// lobby view, the countdown view, the race view). It jumps to a pose, or travels there with eased tweens
// after a delay and reports the end of the trip. It remembers no pose: only its running sequences.
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_handle.h"
#include "framework/camera/state_machine_camera_state.h"
#include "framework/core/base.h"

namespace Kestrin {

class StateMachineCamera : public Core::Base {
 public:
  ENG_COMPONENT(StateMachineCamera)

  /// Clock of the transition tweens, scaled time either way. Editor-set.
  eng::UpdateType updateType = eng::UpdateType::Normal;

  /// The camera of the rigs, shared by all of them; none until a rig is created (or once it is destroyed).
  static eng::Camera* Camera() { return s_camera.Get(); }

  /// The stored key "updateType", as its number.
  static void DescribeFields(eng::Fields<StateMachineCamera>& f);

 protected:
  /// Set by OnCreated; derived rigs may set their own.
  static eng::Ref<eng::Camera> s_camera;

  /// Takes the first camera on an active object, this one or below it in hierarchy order, as the shared
  /// camera (none when there is no such camera).
  void OnCreated() override;

  /// Stops any transition where it is, without its onFinish, and places the rig at the local pose at once;
  /// the field of view too unless the state's fov is 0 (or there is no shared camera).
  virtual void ChangeStateInstantly(const StateMachineCameraState& state);
  /// ChangeStateInstantly with the pose taken as world position and rotation.
  virtual void ChangeWorldSpaceStateInstantly(const StateMachineCameraState& state);
  /// Stops any transition where it is (its onFinish never runs), waits `state.delay` seconds, then tweens
  /// position, rotation and (unless fov is 0) field of view side by side over `state.duration`. `onFinish`,
  /// when given, runs once, when the rotation arrives. Disabling the rig drops the trip and its onFinish.
  /// The wait runs like any owned sequence; the tweens after it on `updateType`.
  virtual void ChangeState(const StateMachineCameraState& state, std::function<void()> onFinish = {});
  /// ChangeState with the pose taken as world position and rotation.
  virtual void ChangeWorldSpaceState(const StateMachineCameraState& state, std::function<void()> onFinish = {});
  /// Moves the local pose and the field of view the fraction `lerp` (clamped to 0..1) of the way toward the
  /// state. A fov of 0 is a target like any other here: the field of view moves toward 0.
  virtual void LerpToState(const StateMachineCameraState& state, float lerp);
  /// The pose the fraction `transition` (clamped to 0..1) of the way from state1 to state2, with Euler
  /// angles each in 0..360; delay, duration and ease stay at their defaults.
  virtual StateMachineCameraState CalculateTransitionState(const StateMachineCameraState& state1,
                                                           const StateMachineCameraState& state2,
                                                           float transition);

 private:
  enum class Space { Local, World };
  void PlaceAt(const StateMachineCameraState& state, Space space);
  void TravelTo(const StateMachineCameraState& state, Space space, std::function<void()> onFinish);

  static const bool resetRegistered;
};

}  // namespace Kestrin
