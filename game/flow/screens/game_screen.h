#pragma once
// The in-game screen: shown while a level is played, with the pause button; it also places the "+1"
// pop-ups over world points.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Zarvik::Game::UI {

class Game : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(Game)

  void Subscribe() override;
  void Unsubscribe() override;
  /// The pause button: haptic, click sound, then the pause pop-up is asked for.
  void Click_Replay();
  /// A "+1" pop-up at the screen position of `worldPosition`, from the pools.
  void AnimatePickUp(eng::Vector3 worldPosition);

  static void DescribeFields(eng::Fields<Game>& f);
  static void DescribeOperations(eng::Operations<Game>& o);

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
