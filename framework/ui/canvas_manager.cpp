#include "framework/ui/canvas_manager.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/canvas_element.h"

namespace Kestrin::UI {

void CanvasManager::OnCreated() {
  Base::OnCreated();
  canvas = GetComponent<eng::Canvas>();
  rectTransform = canvas ? eng::GetRectTransform(canvas->GetGameObject()) : nullptr;

  canvasElements.clear();
  for (CanvasElement* e : GetComponentsInChildren<CanvasElement>(true)) canvasElements.emplace_back(e);

  // Screens are saved in whatever state was handy in the editor; all of them start hidden and subscribed.
  // A screen below an already hidden screen does not become active in the hierarchy here, so its own
  // creation hook waits for its first show while its Subscribe still runs now.
  for (const auto& ref : canvasElements) {
    CanvasElement* e = ref.Get();
    if (!e) continue;  // destroyed by an earlier screen's Subscribe
    e->Activate();
    e->Subscribe();
    if (ref) e->Deactivate();
  }
}

void CanvasManager::OnDestroyed() {
  for (const auto& ref : canvasElements)
    if (CanvasElement* e = ref.Get()) e->Unsubscribe();
  Base::OnDestroyed();
}

eng::Vector3 CanvasManager::FixWorldSpacePositionOnCameraPlane(eng::Vector3 point, const eng::Camera& camera) {
  const eng::Transform* t = camera.GetTransform();
  const eng::Vector3 origin = t->GetPosition();
  const eng::Vector3 forward = t->Forward();
  const eng::Vector3 d = point - origin;
  const float length = d.Magnitude();
  // A point on the camera itself has no direction, which counts as not in front.
  const eng::Vector3 n = length <= 0.00001f ? eng::Vector3::Zero() : d / length;
  if (eng::Vector3::Dot(forward, n) > 0) return point;
  // Taking away 1.01 times the (negative) depth leaves the point 1% of that depth in front of the camera.
  return origin + d - forward * (eng::Vector3::Dot(forward, d) * 1.01f);
}

eng::Vector3 CanvasManager::GetRectWorldSpacePositionFromWorldSpacePoint(const eng::Camera& camera,
                                                                         eng::Vector3 point) const {
  const eng::RectTransform* rect = rectTransform.Get();
  if (!rect) throw std::logic_error("CanvasManager: the canvas root has no canvas with a rect transform");
  const eng::Vector3 viewport = camera.WorldToViewportPoint(FixWorldSpacePositionOnCameraPlane(point, camera));
  const eng::Vector2 size = rect->GetSizeDelta();
  const eng::Vector3 scale = rect->GetLocalScale();
  return {viewport.x * size.x * scale.x, viewport.y * size.y * scale.y, 0};
}

}  // namespace Kestrin::UI
