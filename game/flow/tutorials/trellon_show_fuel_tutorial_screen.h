#pragma once
// The fuel hint of the fuel race; its layer switches lift their objects while it shows.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "game/flow/tutorials/trellon_show_tutorial_one_hint_screen.h"

namespace Quennet::Game::UI {

class TrellonShowFuelTutorialScreen : public TrellonShowTutorialOneHintScreen {
 public:
  ENG_COMPONENT(TrellonShowFuelTutorialScreen)

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<TrellonShowFuelTutorialScreen>& f);

 protected:
  void OnStartShowing() override;
  void OnStartHiding() override;
  void OnFinishHiding() override;
};

}  // namespace Quennet::Game::UI
