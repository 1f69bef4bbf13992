#pragma once
// A joystick whose ring is dragged along when the finger moves further than the ring's radius, so the
// player never has to come back to where the touch began. The ring and stick graphics are placed at the
// mapped screen points, with no clamping of their own.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"
#include "framework/joysticks/base_joystick.h"

namespace Kestrin::UI {

class FollowJoystick : public BaseJoystick {
 public:
  ENG_COMPONENT(FollowJoystick)

  /// The ring's radius in screen pixels. Must be positive; with 0 the axes read 0.
  float maxValueInPixels = 0;

  /// The finger's offset from the ring centre over the radius, each axis clamped to [-1, 1] on its own.
  float GetHorizontal() override;
  float GetVertical() override;

  /// Moves the ring towards the finger when the finger is beyond the radius.
  void OnDrag(const eng::PointerEventData& data) override;

  static void DescribeFields(eng::Fields<FollowJoystick>& f);

 private:
  float Axis(float offset) const;
};

}  // namespace Kestrin::UI
