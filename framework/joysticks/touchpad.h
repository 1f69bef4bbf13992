#pragma once
// Steering by relative finger movement: each drag notice's movement, scaled, becomes the axes for one
// frame; a finger that rests reads 0.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"
#include "framework/joysticks/smart_input.h"

namespace Kestrin::UI {

class Touchpad : public SmartInput,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IDragHandler {
 public:
  ENG_COMPONENT(Touchpad)

  /// Axis value per pixel of movement.
  float horizontalSensitivity = 0;
  float verticalSensitivity = 0;

  bool IsPointerDown() override { return isPointerDown; }
  bool IsDraging() override { return ReadAndClear(isDraging); }
  /// The last drag's X movement times the sensitivity, or 0 when it equals the movement the previous
  /// call saw: a delta counts once, and so does a second equal one. Every call remembers what it saw,
  /// so call it once per frame.
  float GetHorizontal() override;
  /// As GetHorizontal, with Y.
  float GetVertical() override;

  /// Keeps the notice's movement for the next reading.
  void OnDrag(const eng::PointerEventData& data) override;
  /// Both forget any movement, so a new touch never replays the last drag.
  void OnPointerUp(const eng::PointerEventData& data) override;
  void OnPointerDown(const eng::PointerEventData& data) override;

  static void DescribeFields(eng::Fields<Touchpad>& f);

 protected:
  /// Lets go of the finger and writes that neutral state once; no frames come while disabled.
  void OnDisabled() override;

 private:
  static float Reading(float current, float& previous, float sensitivity);

  bool isPointerDown = false;
  bool isDraging = false;
  eng::Vector2 previousDelta{};
  eng::Vector2 currentDelta{};
};

}  // namespace Kestrin::UI
