#pragma once
// The bot arrows' screen: shown when the race begins, it gives each racing bot one arrow; surplus bots get none and spare arrows stay off.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Zarvik::Game {
class OffScreenTargetIndicator;
}

namespace Zarvik::Game::UI {

class BotsIndicatorsHolder : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(BotsIndicatorsHolder)

  /// The arrows, as many as the bots that can get one.
  std::vector<eng::Ref<Zarvik::Game::OffScreenTargetIndicator>> indicators;

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<BotsIndicatorsHolder>& f);

 protected:
  void OnStartShowing() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
