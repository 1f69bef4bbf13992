#pragma once
// What the fixed and the follow joystick share: a ring placed where the finger touches down, a stick at the
// finger, both graphics optionally shown only while a finger is down, and a neutral state once disabled.
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"
#include "framework/core/base.h"
#include "framework/joysticks/smart_input.h"

namespace eng {
class RectTransform;
}

namespace Kestrin::UI {

class BaseJoystick : public SmartInput,
                     public eng::IPointerDownHandler,
                     public eng::IPointerUpHandler,
                     public eng::IDragHandler {
 public:
  /// Show the ring and stick only while a finger is down.
  bool showVisualWhenTouch = false;
  /// The ring and stick graphics. Either may be missing (nothing is drawn then).
  eng::Ref<Core::Base> joystickBase;
  eng::Ref<Core::Base> joystickStick;

  bool IsPointerDown() override { return isPointerDown; }
  bool IsDraging() override { return ReadAndClear(isDraging); }

  /// Places the ring under the finger.
  void OnPointerDown(const eng::PointerEventData& data) override;
  /// Puts the stick back on the ring centre, wherever the ring is.
  void OnPointerUp(const eng::PointerEventData& data) override;

  /// A screen point (pixels) in this widget's own local units; (0, 0) without a rectangle or when the
  /// rectangle is seen edge-on. The widgets sit on screen-overlay canvases, which need no camera.
  virtual eng::Vector2 GetRectPosition(eng::Vector2 screenPoint);
  /// Deactivates, or activates, the ring's and the stick's objects.
  virtual void HideVisual();
  virtual void ShowVisual();
  /// Puts the ring at the start point and the stick at the finger, both mapped by GetRectPosition.
  virtual void UpdateVisual();

  /// Where the ring and the finger are, in screen pixels.
  eng::Vector2 StartPositionPixels() const { return startPositionPixels; }
  eng::Vector2 CurrentPositionPixels() const { return currentPositionPixels; }

 protected:
  /// Caches the own rectangle.
  void OnCreated() override;
  /// Hides the visuals until a touch when they show only on touch.
  void OnEnabled() override;
  /// Releases like a pointer up and writes that neutral state once; no frames come while disabled.
  void OnDisabled() override;

  /// `v` scaled to length 1; a vector shorter than 0.00001 has no direction and gives (0, 0).
  static eng::Vector2 Direction(eng::Vector2 v);

  bool isPointerDown = false;
  bool isDraging = false;
  eng::Vector2 startPositionPixels{};
  eng::Vector2 currentPositionPixels{};
  eng::Ref<eng::RectTransform> rectTransform;
};

}  // namespace Kestrin::UI
