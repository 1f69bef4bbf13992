#pragma once
// The lesson on crossing to the next island: the view turns to the player's jetpack with one hint, then to
// the way forward with another, then back, and the screen hides. Its manager stored the flag already.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "game/flow/tutorials/trellon_show_tutorial_screen.h"

namespace eng {
class GameObject;
}

namespace Quennet::Game::UI {

class TrellonShowMoveForwardTutorialScreen : public TrellonShowTutorialScreen {
 public:
  ENG_COMPONENT(TrellonShowMoveForwardTutorialScreen)

  eng::Ref<eng::GameObject> characterJetpackCameraPoint;
  eng::Ref<eng::GameObject> moveForwardCameraPoint;
  std::string enoughFuelText;
  std::string moveForwardFuelText;
  eng::Ref<Kestrin::UI::BaseMeshText> enoughFuelInfoText;
  eng::Ref<Kestrin::UI::BaseMeshText> moveForwardInfoText;
  float showJetpackCameraDuration = 1;
  float showJetpackTutorialTextDuration = 1;
  float delayAfterJetpackTutorialText = 1;
  float showMoveForwardCameraDuration = 1;
  float showMoveForwardTextDuration = 1;
  float delayAfterMoveForwardTutorialText = 1;
  float moveBackCameraDuration = 1;

  void Subscribe() override;
  void Unsubscribe() override;
  /// The two viewpoints and their hints, then the hide.
  void RunTutorialSequence();

  static void DescribeFields(eng::Fields<TrellonShowMoveForwardTutorialScreen>& f);

 protected:
  void OnStartShowing() override;
  void OnFinishHiding() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Quennet::Game::UI
