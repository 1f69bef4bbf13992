#pragma once
// The lose screen: shown only once the publisher SDK has been told of the failed level. Retry goes back to the
// lobby (the level is played again from there); the rewarded skip counts the lost level as passed. One flow
// per showing: once a button has started its flow, neither takes another click.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace Kestrin::UI {
class BaseButton;
}
namespace Kestrin::Monetization {
class OmbrelRewardedButton;
}

namespace Zarvik::Game::UI {

class Lose : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(Lose)

  eng::Ref<Kestrin::Core::Base> background;
  eng::Ref<Kestrin::Core::Base> holder;
  eng::Ref<Kestrin::UI::BaseButton> retryButton;
  eng::Ref<Kestrin::Monetization::OmbrelRewardedButton> skipButton;
  /// A button of this showing has already started its flow.
  bool isButtonClicked = false;
  float backgroundFade = 0;

  /// Seconds after the start of showing before the retry button fades in (beyond showTime).
  static constexpr float RetryDelayAfterShow = 1.6f;

  void Subscribe() override;
  void Unsubscribe() override;
  void ShowAfterOmbrelTavixFailEvent();
  /// Nothing while a flow has started; otherwise the haptic and the click sound, then `onClick`.
  void ProcessButtonClick(const std::function<void()>& onClick);
  void Click_Replay();
  /// The rewarded skip. Refused, like retry, once a flow of this showing has started, so a granted skip
  /// cannot be followed by a second video and a second skipped level before the fade covers the screen.
  void Click_Skip();

  static void DescribeFields(eng::Fields<Lose>& f);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnFinishShowing() override;

 private:
  void SubscribeOnButtonClickEvents();
  void EnableButtonClick() { isButtonClicked = false; }
  void DisableButtonClick() { isButtonClicked = true; }
  void ResetBackground();
  void ResetHolder();
  void ShowButtonsWithDelay();
  void EnterLobby();
  void OnSkipRewarded();
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game::UI
