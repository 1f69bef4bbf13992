/*
 * Runs the lose screen from the failed-level notice to the return to the lobby. GameLosed sends
 * the notice, whose callback is Show; the background and holder start invisible and animate in
 * once showing has finished. Retry and skip then both end in EnterLobby, skip after raising the
 * stored level count. They share isButtonClicked, which is cleared at the start of showing and set
 * when a flow is under way.
 */
#include "game/flow/screens/lose.h"

#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/buttons/base_button.h"
#include "framework/events/callback.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "framework/monetization/ombrel_rewarded_button.h"
#include "framework/persistence/prefs_x.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/levels_manager.h"

namespace Zarvik::Game::UI {

using Kestrin::Monetization::OmbrelMonetizationManager;

void Lose::DescribeFields(eng::Fields<Lose>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("background", &Lose::background)("holder", &Lose::holder)(
      "retryButton", &Lose::retryButton)("skipButton", &Lose::skipButton)("isButtonClicked", &Lose::isButtonClicked)(
      "backgroundFade", &Lose::backgroundFade);
}

void Lose::OnCreated() {
  CanvasElement::OnCreated();
  // Must be read before the first showing, since ResetBackground sets the fade to 0 and
  // OnFinishShowing needs this value to fade back to.
  if (background) backgroundFade = background->GetFade();
  SubscribeOnButtonClickEvents();
}

void Lose::SubscribeOnButtonClickEvents() {
  // The handlers are added once, from OnCreated, and are not removed by Unsubscribe, so they hold
  // a Ref and test it before use. A second call would make one click run twice.
  const eng::Ref<Lose> self(this);
  if (retryButton) retryButton->onClick.push_back([self] {
    if (self) self->Click_Replay();
  });
  if (skipButton) skipButton->onClick.push_back([self] {
    if (self) self->Click_Skip();
  });
}

void Lose::Subscribe() {
  CanvasElement::Subscribe();
  listening.Add(Zarvik::Game::GameEvents::GameLosed, Kestrin::Bind<&Lose::ShowAfterOmbrelTavixFailEvent>(this))
      .Add(Zarvik::Game::GameEvents::AfterGenerationPreReset, Kestrin::Bind<&Lose::Hide>(this))
      .Add(Zarvik::Game::GameEvents::ExitGameState, Kestrin::Bind<&Lose::Hide>(this));
}

void Lose::Unsubscribe() {
  listening.Clear();
  CanvasElement::Unsubscribe();
}

void Lose::ShowAfterOmbrelTavixFailEvent() {
  auto* analytics = Kestrin::Analytics::OmbrelAnalyticsManager::GetInstance();
  if (!analytics) {
    eng::Log::Error("Lose: no OmbrelAnalyticsManager; the screen shows without the failed notice", this);
    Show();
    return;
  }
  // Show is handed over as the callback, so the screen waits for the analytics manager to call it.
  analytics->SendLevelFailedEvent(Kestrin::Bind<&Lose::Show>(this));
}

void Lose::ResetBackground() {
  if (background) background->SetFade(0);
}

void Lose::ResetHolder() {
  if (holder) holder->SetScale(0);
}

void Lose::ShowButtonsWithDelay() {
  if (skipButton) skipButton->Pulse(1.1f, 0.4f);
  // The delay counts from the start of showing: with a showTime of 0.4, retry begins to fade in
  // after 2.0 s.
  if (retryButton) retryButton->AnimateFadeShow(showTime + RetryDelayAfterShow, 0.6f);
}

void Lose::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // Clears the flag left set by the previous showing; without this both buttons would stay dead.
  EnableButtonClick();
  ResetBackground();
  ResetHolder();
  ShowButtonsWithDelay();
}

void Lose::OnFinishShowing() {
  CanvasElement::OnFinishShowing();
  if (background) background->Sequence({background->Fade(backgroundFade, 0.3f).SetEase(eng::Ease::InSine)});
  // The 0.3 s delay matches the background's fade, so the holder pops only once the background is
  // in, and is full size 0.6 s after showing finished.
  if (holder) holder->Sequence({holder->Delay(0.3f), holder->Scale(1.0f, 0.3f).SetEase(eng::Ease::OutBack)});
}

void Lose::ProcessButtonClick(const std::function<void()>& onClick) {
  if (isButtonClicked) return;
  Zarvik::Global::GlobalEvents::RequestContiniousRigidVibration.Call();
  Zarvik::Global::GlobalEvents::RequestClickSound.Call();
  if (onClick) onClick();
}

void Lose::Click_Replay() {
  ProcessButtonClick([this] {
    // Set before the monetization call, so further clicks are refused while its callback is
    // awaited.
    DisableButtonClick();
    const eng::Ref<Lose> self(this);
    auto* monetization = OmbrelMonetizationManager::GetInstance();
    if (!monetization) {
      EnterLobby();
      return;
    }
    monetization->MissRewardOpportunityAfterLevelEnd(Kestrin::Bind<&Lose::EnterLobby>(this));
  });
}

void Lose::Click_Skip() {
  if (isButtonClicked) return;
  auto* monetization = OmbrelMonetizationManager::GetInstance();
  // With no video ready the button only shakes and the flag stays clear, so the player can try
  // again or retry.
  if (!monetization || !monetization->IsRewardedReady()) {
    if (skipButton) skipButton->Shake();
    return;
  }
  // The flag is set only when the reward is granted, so a video that ends without one leaves both
  // buttons usable.
  monetization->ShowRewarded(OmbrelMonetizationManager::SkipLevelOnLoseRewardedPlacementName,
                             Kestrin::Monetization::RewardCallback(this, [this](const eng::AdPlacement&) { OnSkipRewarded(); }));
}

void Lose::OnSkipRewarded() {
  DisableButtonClick();
  // Counted as passed, without the request and the notice of a won level.
  Kestrin::Utils::PrefsX::Increase(Zarvik::Game::LevelsManager::LevelKey, 0, 1);
  // Comes after the increase, so the lobby is entered with the new count already stored.
  EnterLobby();
}

void Lose::EnterLobby() {
  if (auto* manager = Zarvik::Global::GlobalGameManager::GetInstance()) manager->EnterStartLobbyState();
}

}  // namespace Zarvik::Game::UI
