#pragma once
// The level-end reward offer of the success screen. The swinging multiplier arrow and its rewarded video come
// with the economy's own work; until then it offers one way on, the one the offer takes when the player
// declines: the publisher SDK is told of the missed reward, then the game goes back to the lobby.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace Kestrin::UI {
class BaseButton;
}  // namespace Kestrin::UI

namespace Zarvik::Game {

class FinishMultiplierHolder : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FinishMultiplierHolder)

  /// The one button; it takes one click per offer.
  eng::Ref<Kestrin::UI::BaseButton> continueButton;

  /// Shows the offer and arms its button.
  void StartArrowAnimation();
  void Click_Continue();

  static void DescribeFields(eng::Fields<FinishMultiplierHolder>& f);

 private:
  void OnMissedRewardNoticed();
  bool isButtonClicked = false;
  bool isArmed = false;
};

}  // namespace Zarvik::Game
