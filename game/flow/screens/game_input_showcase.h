#pragma once
// The steering hint at the start of a level; the first touch after it shows takes it away.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Zarvik::Game::UI {

class GameInputShowcase : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(GameInputShowcase)

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<GameInputShowcase>& f);

 protected:
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  Kestrin::SubscriptionSet pointerListening;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
