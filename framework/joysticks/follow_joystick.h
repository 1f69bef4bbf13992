#pragma once
// A joystick whose ring is dragged along when the finger moves further than the ring's radius, so the
// player never has to come back to where the touch began.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"
#include "framework/core/base.h"
#include "framework/joysticks/smart_input.h"

namespace eng {
class RectTransform;
}

namespace Kestrin::UI {

class FollowJoystick : public SmartInput,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler,
                       public eng::IDragHandler {
 public:
  ENG_COMPONENT(FollowJoystick)

  /// The ring's radius in screen pixels. Must be positive; with 0 the axes read 0.
  float maxValueInPixels = 0;
  /// Show the ring and stick only while a finger is down.
  bool showVisualWhenTouch = false;
  /// The ring and stick graphics, placed at the mapped screen points (no clamping of their own). Either
  /// may be missing.
  eng::Ref<Core::Base> joystickBase;
  eng::Ref<Core::Base> joystickStick;

  bool IsPointerDown() override { return isPointerDown; }
  bool IsDraging() override;
  /// The finger's offset from the ring centre over the radius, each axis clamped to [-1, 1] on its own.
  float GetHorizontal() override;
  float GetVertical() override;

  /// Moves the ring towards the finger when the finger is beyond the radius.
  void OnDrag(const eng::PointerEventData& data) override;
  /// Puts the stick back on the ring centre, wherever the ring was pulled to.
  void OnPointerUp(const eng::PointerEventData& data) override;
  /// Places the ring under the finger.
  void OnPointerDown(const eng::PointerEventData& data) override;

  /// A screen point (pixels) in this widget's own local units; (0, 0) without a rectangle.
  virtual eng::Vector2 GetRectPosition(eng::Vector2 screenPoint);
  /// Deactivates, or activates, the ring's and the stick's objects.
  virtual void HideVisual();
  virtual void ShowVisual();
  /// Puts the ring at the start point and the stick at the finger.
  virtual void UpdateVisual();

  /// Where the ring and the finger are, in screen pixels.
  eng::Vector2 StartPositionPixels() const { return startPositionPixels; }
  eng::Vector2 CurrentPositionPixels() const { return currentPositionPixels; }

  static void DescribeFields(eng::Fields<FollowJoystick>& f);

 protected:
  /// Caches the own rectangle.
  void OnCreated() override;
  /// Hides the visuals until a touch when they show only on touch.
  void OnEnabled() override;
  /// Releases like a pointer up and writes that neutral state once; no frames come while disabled.
  void OnDisabled() override;

 private:
  float Axis(float offset) const;

  bool isPointerDown = false;
  bool isDraging = false;
  eng::Vector2 startPositionPixels{};
  eng::Vector2 currentPositionPixels{};
  eng::Ref<eng::RectTransform> rectTransform;
};

}  // namespace Kestrin::UI
