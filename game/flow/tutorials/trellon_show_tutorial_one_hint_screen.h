#pragma once
// A fuel-race lesson of one hint: the hint laid out in its text is typed in, stays a while, and the screen
// hides itself once it has been read.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/trellon_show_tutorial_screen.h"

namespace Quennet::Game::UI {

class TrellonShowTutorialOneHintScreen : public TrellonShowTutorialScreen {
 public:
  ENG_COMPONENT(TrellonShowTutorialOneHintScreen)

  eng::Ref<Kestrin::UI::BaseMeshText> infoText;
  /// Seconds the hint takes to type.
  float showInfoTextDuration = 1;
  /// Seconds the typed hint stays.
  float showTutorialTime = 2;
  /// The hint, as laid out in `infoText`, read at creation.
  std::string infoTextContent;

  static void DescribeFields(eng::Fields<TrellonShowTutorialOneHintScreen>& f);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game::UI
