/*
 * Moves a camera rig between poses, at once, as a timed trip or by a fraction. The Change methods
 * only choose local or world space and pass on to PlaceAt or TravelTo, and both of these kill the
 * rig's running sequences first, so the latest request wins. LerpToState and
 * CalculateTransitionState use no tweens: the first nudges the rig itself, the second only
 * computes a blended pose.
 */
#include "framework/camera/state_machine_camera.h"

#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween_manager.h"

namespace Kestrin {

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

// Static, so all rigs share it and the rig created last decides which camera it holds.
eng::Ref<eng::Camera> StateMachineCamera::s_camera;
// The initialiser exists for its side effect: it registers a hook that empties the static
// reference, which would otherwise outlive the scene objects.
const bool StateMachineCamera::resetRegistered = eng::StaticResets::Add([] { s_camera = nullptr; });

namespace {

eng::TweenManager& Tweens() { return eng::Engine::Current()->Tweens(); }
}  // namespace

void StateMachineCamera::OnCreated() {
  // Cameras on switched-off objects do not count: a rig may carry spare ones for other views.
  s_camera = GetComponentInChildren<eng::Camera>(false);
}

void StateMachineCamera::PlaceAt(const StateMachineCameraState& state, Space space) {
  // A trip still waiting or under way would go on writing the transform and undo this placement.
  KillSequences(false);
  // A field of view of 0 means that the pose leaves the lens as it is; TravelTo reads it the same
  // way.
  if (state.fov != 0) {
    if (eng::Camera* camera = Camera()) camera->SetFieldOfView(state.fov);
  }
  eng::Transform* t = GetTransform();
  if (space == Space::Local) {
    t->SetLocalPosition(state.localPosition);
    t->SetLocalEulerAngles(state.localRotation);
  } else {
    // The state's fields are called local, but here the same numbers are taken as world
    // coordinates.
    t->SetPosition(state.localPosition);
    t->SetEulerAngles(state.localRotation);
  }
}

void StateMachineCamera::ChangeStateInstantly(const StateMachineCameraState& state) { PlaceAt(state, Space::Local); }

void StateMachineCamera::ChangeWorldSpaceStateInstantly(const StateMachineCameraState& state) {
  PlaceAt(state, Space::World);
}

void StateMachineCamera::TravelTo(const StateMachineCameraState& state, Space space, std::function<void()> onFinish) {
  KillSequences(false);
  // The tweens are made when the wait is over, so each reads its start value from wherever the rig is
  // then, not from where it was when the trip was asked for.
  auto start = [this, state, space, onFinish = std::move(onFinish)] {
    eng::TweenManager& tweens = Tweens();
    eng::Transform* t = GetTransform();
    if (state.fov != 0) {
      if (eng::Camera* camera = Camera()) {
        eng::Ref<eng::Camera> lens = camera;
        eng::Tween zoom = tweens
                              .To([lens] { return lens.Get()->GetFieldOfView(); },
                                  [lens](float v) { lens.Get()->SetFieldOfView(v); }, state.fov, state.duration)
                              .SetEase(state.ease)
                              .SetTarget(camera);
        // Zoom, move and turn are separate sequences so that they run together. They share the
        // duration and ease of the state and the update type of the rig, and a later KillSequences
        // stops all of them.
        Sequence({zoom}).SetUpdate(updateType, false);
      }
    }
    eng::Tween move = space == Space::Local
                          ? tweens.To([t] { return t->GetLocalPosition(); },
                                      [t](Vector3 p) { t->SetLocalPosition(p); }, state.localPosition, state.duration)
                          : tweens.To([t] { return t->GetPosition(); }, [t](Vector3 p) { t->SetPosition(p); },
                                      state.localPosition, state.duration);
    Sequence({move.SetEase(state.ease)}).SetUpdate(updateType, false);
    // Each axis turns the shorter way, so a pose at 350 degrees reached from 10 turns 20, not 340.
    eng::Tween rotate =
        space == Space::Local
            ? tweens.ToEuler([t] { return t->GetLocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                             state.localRotation, state.duration, true)
            : tweens.ToEuler([t] { return t->GetRotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                             state.localRotation, state.duration, true);
    std::vector<eng::Tween> turn{rotate.SetEase(state.ease)};
    // The callback is a step of the turn alone, which is made on every trip, whereas the zoom is
    // left out when the field of view is 0. As all three last equally long, it marks the end of
    // the whole trip.
    if (onFinish) turn.push_back(OnFinish(onFinish));
    Sequence(turn).SetUpdate(updateType, false);
  };
  // The start goes through the sequence even without a delay. While it waits, killing the rig's
  // sequences cancels the trip before any tween is made.
  Sequence({Delay(state.delay), OnFinish(std::move(start))});
}

void StateMachineCamera::ChangeState(const StateMachineCameraState& state, std::function<void()> onFinish) {
  TravelTo(state, Space::Local, std::move(onFinish));
}

void StateMachineCamera::ChangeWorldSpaceState(const StateMachineCameraState& state, std::function<void()> onFinish) {
  TravelTo(state, Space::World, std::move(onFinish));
}

void StateMachineCamera::LerpToState(const StateMachineCameraState& state, float lerp) {
  // The fraction counts from the present pose, not from a fixed start, so repeated calls close in
  // on the state: with 0.5 an X of 0 heading for 10 becomes 5, then 7.5. Values outside 0 to 1 are
  // clamped, so the rig cannot overshoot.
  const float t = Mathf::Clamp01(lerp);
  eng::Transform* transform = GetTransform();
  transform->SetLocalPosition(Vector3::Lerp(transform->GetLocalPosition(), state.localPosition, t));
  transform->SetLocalRotation(Quaternion::Lerp(transform->GetLocalRotation(), Quaternion::Euler(state.localRotation), t));
  if (eng::Camera* camera = Camera()) camera->SetFieldOfView(Mathf::Lerp(camera->GetFieldOfView(), state.fov, t));
}

StateMachineCameraState StateMachineCamera::CalculateTransitionState(const StateMachineCameraState& state1,
                                                                     const StateMachineCameraState& state2,
                                                                     float transition) {
  // Clamped, so a transition of 1.5 gives the pose of state2. For example, fields of view of 60
  // and 40 at 0.25 give 55.
  const float t = Mathf::Clamp01(transition);
  // Only position, rotation and field of view are blended; the other members, such as duration,
  // delay and ease, keep their defaults.
  StateMachineCameraState result;
  result.localPosition = Vector3::Lerp(state1.localPosition, state2.localPosition, t);
  // The rotation is blended as quaternions rather than angle by angle, then turned back into Euler
  // angles, the form the state stores.
  result.localRotation =
      Quaternion::Lerp(Quaternion::Euler(state1.localRotation), Quaternion::Euler(state2.localRotation), t).EulerAngles();
  result.fov = Mathf::Lerp(state1.fov, state2.fov, t);
  return result;
}

void StateMachineCamera::DescribeFields(eng::Fields<StateMachineCamera>& f) {
  f("updateType", &StateMachineCamera::updateType);
}

}  // namespace Kestrin
