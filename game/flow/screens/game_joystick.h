#pragma once
// The holder of the on-screen joystick: shown once a level is rebuilt, hidden when it ends.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Zarvik::Game::UI {

class GameJoystick : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(GameJoystick)

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<GameJoystick>& f);

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
