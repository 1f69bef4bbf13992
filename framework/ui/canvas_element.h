#pragma once
// A screen, pop-up or panel below a canvas root. Shown means its own object is active; showing and hiding
// each run in two halves (start, then finish after a delay of real time) so that derived screens can
// animate in and out. Screens are subscribed once, by their canvas root, and stay subscribed while hidden.
// Every switch on or off, here and by the canvas root, goes through Activate and Deactivate, so a screen
// that overrides them (to bring a backdrop along, say) is never switched behind its back.
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace eng {
class Camera;
}

namespace Kestrin::UI {

class CanvasManager;

class CanvasElement : public Core::Base {
 public:
  ENG_COMPONENT(CanvasElement)

  /// Seconds of real time between the start and the finish of Show.
  float showTime = 0;
  /// Seconds of real time between the start and the finish of Hide.
  float hideTime = 0;

  /// Activates the object and finishes showing after `showTime`. Does nothing while shown or showing.
  /// During a running hide it first finishes that hide (OnFinishHiding, deactivation), then shows.
  void Show();
  /// Starts hiding; the object is deactivated `hideTime` later. Does nothing while the object is
  /// inactive; during a running hide it starts again with a full delay. Cancels an unfinished show.
  void Hide();
  /// Shows at once (start and finish hooks in this call); nothing while shown or showing. During a
  /// running hide it first finishes that hide, as Show does.
  void InstantShow();
  /// Hides at once (start and finish hooks, then deactivation); nothing while the object is inactive.
  void InstantHide();
  /// The object's own active flag, whatever its parents are.
  bool IsShown() const;
  /// Whether a show or hide delay is waiting to finish.
  bool IsShowing() const { return showRoutine.IsRunning(); }
  bool IsHiding() const { return hideRoutine.IsRunning(); }

  /// The canvas position of a world point as seen by the camera tagged "MainCamera" (see
  /// CanvasManager::GetRectWorldSpacePositionFromWorldSpacePoint). Throws std::logic_error when the
  /// screen has no canvas root or no such camera exists.
  eng::Vector3 GetRectWorldSpacePositionFromWorldSpacePoint(eng::Vector3 point);

  /// Called once by the canvas root at its creation: add event handlers here, they must work while hidden.
  virtual void Subscribe() {}
  /// Called by the canvas root when it is destroyed: remove what Subscribe added.
  virtual void Unsubscribe() {}

  /// The canvas root found at creation; null before the creation hook has run.
  CanvasManager* GetCanvasManager() const { return canvasManager.Get(); }

  static void DescribeFields(eng::Fields<CanvasElement>& f);

 protected:
  /// Finds the canvas root above; overrides call this first.
  void OnCreated() override;
  /// Right after the object was activated by a show.
  virtual void OnStartShowing() {}
  /// When the show delay has ended (or at once for InstantShow).
  virtual void OnFinishShowing() {}
  /// While the object is still active, before the hide delay starts.
  virtual void OnStartHiding() {}
  /// When the hide delay has ended, just before the object is deactivated.
  virtual void OnFinishHiding() {}

  eng::Ref<CanvasManager> canvasManager;
  eng::Ref<eng::Camera> cachedCamera;

 private:
  /// The first halves shared by the delayed and the instant forms; false, with nothing done, when the
  /// object is already active and not hiding (for a show) or inactive (for a hide).
  bool StartShowing();
  bool StartHiding();
  /// The last half of a hide: its hook, then the switch off.
  void FinishHiding();
  /// A real-time delay on this component; none (with a warning) when the object is not active in the
  /// hierarchy, since routines cannot run there.
  eng::RoutineHandle StartDelay(float seconds, std::function<void()> finish);
  void StopShowRoutine();
  void StopHideRoutine();

  eng::RoutineHandle showRoutine;
  eng::RoutineHandle hideRoutine;
};

}  // namespace Kestrin::UI
