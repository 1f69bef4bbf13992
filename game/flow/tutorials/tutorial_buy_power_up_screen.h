#pragma once
// The lesson on picking a start-of-level power-up; it goes when one is confirmed.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/i_tutorial_screen.h"
#include "game/skins/power_up_type.h"

namespace Quennet::Game::UI {

class TutorialBuyPowerUpScreen : public ITutorialScreen {
 public:
  ENG_COMPONENT(TutorialBuyPowerUpScreen)

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<TutorialBuyPowerUpScreen>& f);

 private:
  void StartUpPowerUpConfirm(Zarvik::PowerUpType type);

  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game::UI
