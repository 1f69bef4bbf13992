#pragma once
// The pushes hint of the fuel race; it lifts nothing, so it tells no layer switch.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "game/flow/tutorials/trellon_show_tutorial_one_hint_screen.h"

namespace Quennet::Game::UI {

class TrellonShowPushesTutorialScreen : public TrellonShowTutorialOneHintScreen {
 public:
  ENG_COMPONENT(TrellonShowPushesTutorialScreen)

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<TrellonShowPushesTutorialScreen>& f);

 protected:
  void OnStartHiding() override;
};

}  // namespace Quennet::Game::UI
