/*
 * Turns the time since the last saved moment into a coin offer and pays it at most once. The
 * manager saves the time on game events; after the splash it measures the absence, raises the
 * request event if a reward is due, and saves again. The screen answers that event, resets its
 * offer state and shows the amount. Both claims end in ClaimReward, the doubled one after its own
 * credit and count-up. Two flags carry the offer: `claimed` closes it to further presses and
 * grants, `credited` stops a second payment.
 */
#include "game/economy/offline_earnings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "framework/buttons/base_button.h"
#include "framework/events/callback.h"
#include "framework/layout/layout_groups.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/levels_manager.h"

namespace Zarvik {

using Kestrin::Monetization::OmbrelMonetizationManager;

namespace {
bool IsControl() { return Global::ABVersion::Branch() == Global::ABBranch::control; }
std::int64_t NowMillis() { return eng::Clock::Current().NowUnixMillis(); }
// Follows the current rounding mode, by default to the even neighbour: 32.5 gives 32, 33.5 gives
// 34.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void OfflineEarningsConfig::DescribeFields(eng::Fields<OfflineEarningsConfig>& f) {
  f("availableFromLevel", &OfflineEarningsConfig::availableFromLevel)(
      "minTimeInSeconds", &OfflineEarningsConfig::minTimeInSeconds)("maxTimeInSeconds", &OfflineEarningsConfig::maxTimeInSeconds)(
      "minReward", &OfflineEarningsConfig::minReward)("maxReward", &OfflineEarningsConfig::maxReward)(
      "rewardCurve", &OfflineEarningsConfig::rewardCurve);
}

// With the default values, 1830 seconds give t = 1770 / 3540 = 0.5; the linear curve returns 0.5,
// so the reward is 10 + 0.5 * 90 = 55. Exactly 60 seconds pay 10, and 3600 or more pay 100.
int OfflineEarningsConfig::CalculateRewardForSeconds(float seconds) const {
  const float minTime = static_cast<float>(minTimeInSeconds), maxTime = static_cast<float>(maxTimeInSeconds);
  if (seconds < minTime) return 0;
  // Content needs max above min; a range of nothing pays the maximum for any time that reaches it.
  if (maxTime <= minTime) return maxReward;
  // The cap here and the minimum check above keep t within 0 to 1, and the range check keeps the
  // divisor positive.
  const float s = std::min(seconds, maxTime);
  const float t = (s - minTime) / (maxTime - minTime);
  const float k = std::clamp(rewardCurve.Evaluate(t), 0.0f, 1.0f);
  const float v = static_cast<float>(minReward) + k * static_cast<float>(maxReward - minReward);
  return RoundHalfEven(v);
}

void OfflineEarningsManager::DescribeFields(eng::Fields<OfflineEarningsManager>& f) {
  f("config", &OfflineEarningsManager::config);
}

void OfflineEarningsManager::OnCreated() {
  BaseSingleton::OnCreated();
  // In other branches nothing is subscribed, so these events neither save the time nor lead to an
  // offer.
  if (!IsControl()) return;
  // Dates are written and read in one fixed form, whatever the locale, so no culture is switched here.
  using Game::GameEvents;
  listening.Add(Global::GlobalEvents::ScenePostLoadedAfterSplash, Kestrin::Bind<&OfflineEarningsManager::TryRequestRewardScreen>(this))
      .Add(GameEvents::GameStarted, Kestrin::Bind<&OfflineEarningsManager::SaveTime>(this))
      .Add(GameEvents::GameLosed, Kestrin::Bind<&OfflineEarningsManager::SaveTime>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&OfflineEarningsManager::SaveTime>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&OfflineEarningsManager::SaveTime>(this));
}

void OfflineEarningsManager::OnDestroyed() {
  listening.Clear();
  BaseSingleton::OnDestroyed();
}

void OfflineEarningsManager::SaveTime() {
  eng::Engine::Current()->Store().SetString(SavedTimeKey, eng::Clock::FormatUtc(NowMillis()));
}

std::int64_t OfflineEarningsManager::GetSavedTime() const {
  const std::string text = eng::Engine::Current()->Store().GetString(SavedTimeKey);
  if (text.empty()) return NowMillis();
  if (auto parsed = eng::Clock::ParseUtc(text)) return *parsed;
  eng::Log::Error(std::string("The time stored under \"") + SavedTimeKey + "\" is not a date (\"" + text +
                  "\"); it counts as now");
  return NowMillis();
}

float OfflineEarningsManager::GetPassedTimeInSeconds() const {
  // Subtracted as integers and divided as double before narrowing: a float has too few digits for
  // Unix milliseconds, and converting the two times first would lose whole seconds.
  return static_cast<float>(static_cast<double>(NowMillis() - GetSavedTime()) / 1000.0);
}

void OfflineEarningsManager::TryRequestRewardScreen() {
  // A clock set back gives a negative time away: it counts as none.
  const float away = std::max(GetPassedTimeInSeconds(), 0.0f);
  // With nothing stored, the saved time counts as now, so a first start is about 0 seconds away
  // and earns nothing under the default minimum.
  const int reward = config ? config->CalculateRewardForSeconds(away) : 0;
  auto* levels = Game::LevelsManager::GetInstance();
  const int level = levels ? levels->GetLevel() : 1;
  if (reward > 0 && config && level >= config->availableFromLevel)
    OfflineEarningsEvents::RequestOfflineEarningsScreen.Call(reward);
  // Must stay after the time away is read, or every absence would measure as zero. It also runs
  // when no offer is made, so an absence that was too short is not added to the next one.
  SaveTime();
}

void OfflineEarningsScreen::DescribeFields(eng::Fields<OfflineEarningsScreen>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("rewardText", &OfflineEarningsScreen::rewardText)(
      "softCurrencyAnimationPoint", &OfflineEarningsScreen::softCurrencyAnimationPoint)(
      "rewardLayoutGroup", &OfflineEarningsScreen::rewardLayoutGroup)("claimDoubleButton", &OfflineEarningsScreen::claimDoubleButton)(
      "claimSimpleButton", &OfflineEarningsScreen::claimSimpleButton)("reward", &OfflineEarningsScreen::reward);
}

void OfflineEarningsScreen::OnCreated() {
  CanvasElement::OnCreated();
  eng::Ref<OfflineEarningsScreen> self(this);
  // The handlers hold a Ref and check it at each press, rather than keeping a bare `this` that
  // could outlive the screen.
  if (auto* button = claimDoubleButton.Get()) button->onClick.push_back([self] {
    if (auto* screen = self.Get()) screen->Click_DoubleClaim();
  });
  if (auto* button = claimSimpleButton.Get()) button->onClick.push_back([self] {
    if (auto* screen = self.Get()) screen->Click_SimpleClaim();
  });
}

void OfflineEarningsScreen::Subscribe() {
  CanvasElement::Subscribe();
  if (IsControl())
    listening.Add(OfflineEarningsEvents::RequestOfflineEarningsScreen,
                  Kestrin::Bind<&OfflineEarningsScreen::OnRequestOfflineEarningsScreen>(this));
}

void OfflineEarningsScreen::Unsubscribe() {
  listening.Clear();
  loaderListening.Clear();
  CanvasElement::Unsubscribe();
}

void OfflineEarningsScreen::OnStartShowing() {
  CanvasElement::OnStartShowing();
  // Kept in a set of its own, so that hiding can drop this handler while the screen goes on
  // listening for offer requests.
  if (IsControl())
    loaderListening.Add(Global::GlobalEvents::ScreenLoaderHidden, Kestrin::Bind<&OfflineEarningsScreen::OnScreenLoaderHidden>(this));
}

void OfflineEarningsScreen::OnStartHiding() {
  CanvasElement::OnStartHiding();
  loaderListening.Clear();
}

// Starts a new offer. The two flags are cleared only here, so a second request makes the screen
// payable again with the new amount.
void OfflineEarningsScreen::OnRequestOfflineEarningsScreen(int amount) {
  reward = amount;
  claimed = false;
  credited = false;
  Show();
  SetSoftCurrencyRewardView(amount);
}

void OfflineEarningsScreen::SetSoftCurrencyRewardView(int amount) {
  if (auto* text = rewardText.Get()) text->SetText("+" + std::to_string(amount));
  if (auto* group = rewardLayoutGroup.Get()) group->UpdateLayout();
}

void OfflineEarningsScreen::OnScreenLoaderHidden() {
  if (auto* button = claimSimpleButton.Get()) button->AnimateFadeShow(1.0f, 0.6f);
}

void OfflineEarningsScreen::Click_SimpleClaim() {
  if (claimed) return;
  ClaimReward();
}

// Showing the video does not mark the offer as claimed; only the grant does. Until it arrives the
// plain claim still works, and if that is taken first, OnRewardGranted refuses the late grant.
void OfflineEarningsScreen::Click_DoubleClaim() {
  if (claimed) return;
  auto* monetization = OmbrelMonetizationManager::GetInstance();
  if (!monetization || !monetization->IsRewardedReady()) {
    if (auto* button = claimDoubleButton.Get()) button->Shake();
    return;
  }
  monetization->ShowRewarded(OmbrelMonetizationManager::DoubleOfflineEarningsPlacementName,
                             Kestrin::Bind<&OfflineEarningsScreen::OnRewardGranted>(this));
}

void OfflineEarningsScreen::OnRewardGranted(const eng::AdPlacement& placement) {
  // A grant for another flow's video, or one after the offer was taken, pays nothing here.
  if (placement.placementName != OmbrelMonetizationManager::DoubleOfflineEarningsPlacementName || claimed) return;
  DoubleReward();
}

bool OfflineEarningsScreen::Credit(int amount) {
  if (credited) return false;
  auto* coins = Game::CoinsManager::GetInstance();
  // The flag stays unset when there is no manager, so a later call can still pay: a credit that
  // failed in DoubleReward is tried again by ClaimReward.
  if (!coins) {
    eng::Log::Error("No coins manager to pay the offline earnings", GetGameObject());
    return false;
  }
  credited = true;
  coins->IncreaseCoinsWithoutNotify(amount);
  return true;
}

// For an offer of 55, `reward` becomes 110 and 110 is credited at once. The text then counts from
// +55 to +110, and ClaimReward asks for the same 110 again, which Credit turns down because the
// offer is already paid.
void OfflineEarningsScreen::DoubleReward() {
  // Set before the count-up, so that a press on the plain claim during it does nothing.
  claimed = true;
  const int start = reward;
  reward = 2 * start;
  // Credited at the grant: the count-up below only shows it, so a crash during it loses nothing.
  Credit(reward);
  AnimateClaimButtonsHide();
  eng::Ref<OfflineEarningsScreen> self(this);
  auto shown = std::make_shared<float>(static_cast<float>(start));
  eng::Tween countUp = eng::Engine::Current()->Tweens().To(
      [shown] { return *shown; },
      [self, shown](float v) {
        *shown = v;
        if (auto* screen = self.Get()) screen->SetSoftCurrencyRewardView(RoundHalfEven(v));
      },
      static_cast<float>(reward), 0.5f);
  Sequence({Delay(0.1f), countUp, OnFinish([self] {
              if (auto* screen = self.Get()) screen->ClaimReward();
            })});
}

// Ends both claims. After a plain press it makes the payment itself; after a doubled one it
// normally adds just the coin animation and the closing of the screen.
void OfflineEarningsScreen::ClaimReward() {
  claimed = true;
  Credit(reward);
  if (auto* coins = Game::CoinsManager::GetInstance()) {
    const eng::Transform* point = softCurrencyAnimationPoint.Get();
    // Without an animation point the coins start from the screen's own position.
    coins->RequestCoinsPickUpAnimationFrom(point ? point->GetPosition() : GetPosition(), reward);
  }
  AnimateClaimButtonsHide();
  eng::Ref<OfflineEarningsScreen> self(this);
  DelaySequence(1.6f, [self] {
    if (auto* screen = self.Get()) screen->Hide();
  });
}

void OfflineEarningsScreen::AnimateClaimButtonsHide() {
  for (auto* button : {claimDoubleButton.Get(), claimSimpleButton.Get()}) {
    if (!button) continue;
    button->AnimateScaleHide(0.0f, 0.3f, eng::Ease::InBack);
  }
  eng::Ref<OfflineEarningsScreen> self(this);
  // The wait equals the length of the scale animation above, so the buttons are switched off once
  // they have shrunk. Change both times together, or they vanish early or linger. After a doubled
  // claim this method runs twice, the second time from ClaimReward.
  DelaySequence(0.3f, [self] {
    auto* screen = self.Get();
    if (!screen) return;
    for (auto* button : {screen->claimDoubleButton.Get(), screen->claimSimpleButton.Get()})
      if (button) button->Deactivate();
  });
}

}  // namespace Zarvik
