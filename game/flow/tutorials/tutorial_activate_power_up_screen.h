#pragma once
// The lesson on firing the chosen power-up: the race runs in slow motion without the joystick until the
// player fires it; hiding it marks the power-up lessons as learnt.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/i_tutorial_screen.h"

namespace Quennet::Game::UI {

class TutorialActivatePowerUpScreen : public ITutorialScreen {
 public:
  ENG_COMPONENT(TutorialActivatePowerUpScreen)

  /// The time scale while the lesson shows.
  static constexpr float SlowMotionTimeScale = 0.15f;

  eng::Ref<eng::GameObject> inputJoystick;
  /// The fixed physics step when the lesson started showing.
  float fixedDeltaTime = 0;

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<TutorialActivatePowerUpScreen>& f);

 protected:
  void OnStartShowing() override;
  void OnStartHiding() override;
  /// Destroyed while it shows, it must not leave the game in slow motion.
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game::UI
