#pragma once
// A joystick whose ring stays where the finger first touched; the stick follows the finger but never
// leaves the ring. The ring and stick graphics get their anchored positions in this widget's local units,
// so they belong in a rectangle that shares this widget's space.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"
#include "framework/joysticks/base_joystick.h"

namespace Kestrin::UI {

class FixedJoystick : public BaseJoystick {
 public:
  ENG_COMPONENT(FixedJoystick)

  /// The ring's radius in local units of this widget's rectangle (not pixels). Must be positive; with 0
  /// the axes read 0.
  float maxValueInRect = 0;

  /// The stick's offset from the ring centre over the radius; the pair has a length of at most 1.
  float GetHorizontal() override;
  float GetVertical() override;

  /// Moves the stick to the finger, or onto the ring towards it.
  void OnDrag(const eng::PointerEventData& data) override;
  /// Keeps the stick on the ring: clamped in local units, so the radius keeps its size on the screen
  /// whatever the canvas scale.
  void UpdateVisual() override;

  static void DescribeFields(eng::Fields<FixedJoystick>& f);
};

}  // namespace Kestrin::UI
