#pragma once
// The pause pop-up the in-game screen opens: the level's time stands still while it is shown. Closing it
// resumes at normal speed; its other button leaves for the lobby through the fade.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Zarvik::Global::UI {

class BackToHomeScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(BackToHomeScreen)

  void Subscribe() override;
  void Unsubscribe() override;
  void Click_Close();
  void Click_GoToLobby();

  static void DescribeFields(eng::Fields<BackToHomeScreen>& f);
  static void DescribeOperations(eng::Operations<BackToHomeScreen>& o);

 protected:
  /// Time stands still (the time-scale owner's pause, which wins over any slow motion).
  void OnStartShowing() override;
  /// Releases the pause: normal speed, or the slow motion of a lesson still on screen.
  void OnStartHiding() override;
  /// Destroyed while shown, it must not leave the game frozen.
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global::UI
