#pragma once
// A joystick whose ring stays where the finger first touched; the stick follows the finger but never
// leaves the ring.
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

class FixedJoystick : public SmartInput,
                      public eng::IPointerDownHandler,
                      public eng::IPointerUpHandler,
                      public eng::IDragHandler {
 public:
  ENG_COMPONENT(FixedJoystick)

  /// The ring's radius in local units of this widget's rectangle (not pixels). Must be positive; with 0
  /// the axes read 0.
  float maxValueInRect = 0;
  /// Show the ring and stick only while a finger is down.
  bool showVisualWhenTouch = false;
  /// The ring and stick graphics; their anchored positions are set in this widget's local units, so they
  /// belong in a rectangle that shares this widget's space. Either may be missing (nothing is drawn then).
  eng::Ref<Core::Base> joystickBase;
  eng::Ref<Core::Base> joystickStick;

  bool IsPointerDown() override { return isPointerDown; }
  bool IsDraging() override;
  /// The stick's offset from the ring centre over the radius; the pair has a length of at most 1.
  float GetHorizontal() override;
  float GetVertical() override;

  /// Moves the stick to the finger, or onto the ring towards it.
  void OnDrag(const eng::PointerEventData& data) override;
  /// Puts the stick back on the ring centre.
  void OnPointerUp(const eng::PointerEventData& data) override;
  /// Places the ring under the finger.
  void OnPointerDown(const eng::PointerEventData& data) override;

  /// Where the ring and the finger are, in screen pixels.
  eng::Vector2 StartPositionPixels() const { return startPositionPixels; }
  eng::Vector2 CurrentPositionPixels() const { return currentPositionPixels; }

  static void DescribeFields(eng::Fields<FixedJoystick>& f);

 protected:
  /// Caches the own rectangle.
  void OnCreated() override;
  /// Hides the visuals until a touch when they show only on touch.
  void OnEnabled() override;
  /// Releases like a pointer up and writes that neutral state once; no frames come while disabled.
  void OnDisabled() override;

 private:
  void PlaceVisuals();
  void SetVisualsActive(bool active);

  bool isPointerDown = false;
  bool isDraging = false;
  eng::Vector2 startPositionPixels{};
  eng::Vector2 currentPositionPixels{};
  eng::Ref<eng::RectTransform> rectTransform;
};

}  // namespace Kestrin::UI
