#pragma once
// The root of a tree of screens. At its creation it subscribes every screen below it once and leaves them
// all hidden; it also maps world points to canvas positions for markers placed over 3D objects.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"

namespace eng {
class Camera;
class Canvas;
class RectTransform;
}  // namespace eng

namespace Kestrin::UI {

class CanvasElement;

class CanvasManager : public Core::Base {
 public:
  ENG_COMPONENT(CanvasManager)

  /// The canvas on the root's object, taken at creation; null before it or when there is none.
  eng::Canvas* Canvas() const { return canvas.Get(); }
  /// The rect transform of the canvas's object, taken at creation.
  eng::RectTransform* CanvasRectTransform() const { return rectTransform.Get(); }
  /// Every screen below the root (the root's own object included), in hierarchy order, taken at creation.
  const std::vector<eng::Ref<CanvasElement>>& CanvasElements() const { return canvasElements; }

  /// The position of `point` as seen by `camera`, from the bottom-left corner of the canvas in the units of
  /// the canvas's parent space (z is 0). A point behind the camera is first brought in front of it.
  /// Throws std::logic_error when the root has no canvas rect transform.
  eng::Vector3 GetRectWorldSpacePositionFromWorldSpacePoint(const eng::Camera& camera, eng::Vector3 point) const;
  /// `point` unchanged when it lies in front of the camera; otherwise moved along the camera's forward axis to
  /// 1% of its former depth in front of it, keeping its sideways and vertical offset. A point at the camera's
  /// position counts as behind it.
  static eng::Vector3 FixWorldSpacePositionOnCameraPlane(eng::Vector3 point, const eng::Camera& camera);

 protected:
  /// Takes the canvas and the screens, then activates, subscribes and deactivates each screen in order.
  void OnCreated() override;
  /// Unsubscribes every screen still alive, in order.
  void OnDestroyed() override;

 private:
  eng::Ref<eng::Canvas> canvas;
  eng::Ref<eng::RectTransform> rectTransform;
  std::vector<eng::Ref<CanvasElement>> canvasElements;
};

}  // namespace Kestrin::UI
