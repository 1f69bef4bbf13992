#include "framework/ui/canvas_element.h"

#include <stdexcept>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "framework/ui/canvas_manager.h"

namespace Kestrin::UI {

void CanvasElement::OnCreated() {
  Base::OnCreated();
  canvasManager = GetComponentInParent<CanvasManager>(true);
}

bool CanvasElement::IsShown() const {
  const eng::GameObject* g = GetGameObject();
  return g && g->IsActiveSelf();
}

bool CanvasElement::StartShowing() {
  eng::GameObject* g = GetGameObject();
  if (!g) return false;
  if (g->IsActiveSelf()) {
    // Shown or on its way in: nothing to do. On its way out, the show wins: ignored, a pop-up closed within
    // the hide time of its opener would leave the opener hidden for good. The hide ends properly first, so
    // its hooks stay paired and the show starts from hidden.
    if (!IsHiding()) return false;
    StopHideRoutine();
    FinishHiding();
    if (g->IsActiveSelf()) return false;  // a hook switched it back on and owns it now
  }
  StopShowRoutine();
  StopHideRoutine();
  Activate();
  OnStartShowing();
  return true;
}

bool CanvasElement::StartHiding() {
  eng::GameObject* g = GetGameObject();
  if (!g || !g->IsActiveSelf()) return false;
  StopShowRoutine();
  StopHideRoutine();
  OnStartHiding();
  return true;
}

void CanvasElement::Show() {
  if (!StartShowing()) return;
  showRoutine = StartDelay(showTime, [this] {
    showRoutine = {};
    OnFinishShowing();
  });
}

void CanvasElement::Hide() {
  if (!StartHiding()) return;
  hideRoutine = StartDelay(hideTime, [this] {
    hideRoutine = {};
    FinishHiding();
  });
}

void CanvasElement::FinishHiding() {
  OnFinishHiding();
  Deactivate();
}

void CanvasElement::InstantShow() {
  if (StartShowing()) OnFinishShowing();
}

void CanvasElement::InstantHide() {
  if (StartHiding()) FinishHiding();
}

eng::RoutineHandle CanvasElement::StartDelay(float seconds, std::function<void()> finish) {
  // Below a hidden parent the finish never comes: a hide would leave the screen switched on for good.
  if (!GetGameObject()->IsActiveInHierarchy())
    eng::Log::Warning("CanvasElement: show or hide of a screen whose parent is hidden never finishes", this);
  // Real time: a pause pop-up sets the time scale to 0 and must still appear.
  return DelayAction(seconds, std::move(finish), true);
}

void CanvasElement::StopShowRoutine() {
  // The handle may outlive its routine (a parent was deactivated); stopping it then does nothing.
  StopRoutine(showRoutine);
  showRoutine = {};
}

void CanvasElement::StopHideRoutine() {
  StopRoutine(hideRoutine);
  hideRoutine = {};
}

eng::Vector3 CanvasElement::GetRectWorldSpacePositionFromWorldSpacePoint(eng::Vector3 point) {
  if (!cachedCamera) {
    const eng::Engine* engine = eng::Engine::Current();
    eng::GameObject* tagged = engine ? engine->FindWithTag("MainCamera") : nullptr;
    cachedCamera = tagged ? tagged->GetComponent<eng::Camera>() : nullptr;
  }
  CanvasManager* manager = canvasManager.Get();
  if (!manager) throw std::logic_error("CanvasElement: no CanvasManager above the screen");
  if (!cachedCamera) throw std::logic_error("CanvasElement: no camera on an object tagged \"MainCamera\"");
  return manager->GetRectWorldSpacePositionFromWorldSpacePoint(*cachedCamera, point);
}

void CanvasElement::DescribeFields(eng::Fields<CanvasElement>& f) {
  f("showTime", &CanvasElement::showTime)("hideTime", &CanvasElement::hideTime);
}

}  // namespace Kestrin::UI
