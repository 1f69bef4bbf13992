#pragma once
// The countdown's screen: "Searching for players..." with its dots counting down until the first tick, then
// each tick number popping in, then "Go!" that fades and reports Events::CountdownUI_Hidden. It only listens:
// the countdown manager and this screen meet through the events alone.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/ui/canvas_element.h"

namespace Fennick::UI {

class Countdown : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(Countdown)

  eng::Ref<Kestrin::UI::BaseMeshText> searchText;
  eng::Ref<Kestrin::UI::BaseMeshText> countdownText;

  void Subscribe() override;
  void Unsubscribe() override;

  void StartSearchingAnimation();
  void StopSearchingAnimation();
  void OnCountdownTik(int tick);
  void AnimateCountdownTikText();
  void OnCountdownFinish();
  void AnimateGoText();

  static void DescribeFields(eng::Fields<Countdown>& f);

 protected:
  void OnStartShowing() override;

 private:
  void OnGoTextFaded();
  Kestrin::SubscriptionSet listening;
};

}  // namespace Fennick::UI
