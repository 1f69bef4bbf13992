#pragma once
// Coins for the time away (control branch only). The moment of the last game activity is stored as UTC text;
// at start-up the time since then becomes a coin reward along an editor-made curve, offered on a screen with
// a plain claim and a claim doubled by a rewarded video.
#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/curve.h"
#include "framework/core/singleton.h"
#include "framework/events/hub.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class Text;
class Transform;
struct AdPlacement;
}  // namespace eng

namespace Kestrin::UI {
class BaseButton;
class IBaseLayoutGroup;
}  // namespace Kestrin::UI

namespace Zarvik {

class OfflineEarningsConfig : public eng::Asset {
 public:
  int availableFromLevel = 1;
  /// Shorter absences pay nothing.
  int minTimeInSeconds = 60;
  /// Longer absences pay as much as this one; content needs it above minTimeInSeconds.
  int maxTimeInSeconds = 3600;
  int minReward = 10;
  int maxReward = 100;
  /// From the minimum time (0) to the maximum (1); its value is held to [0, 1].
  eng::AnimationCurve rewardCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);

  int GetOfflineEarningsAvailableFromLevel() const { return availableFromLevel; }
  /// 0 below the minimum time; else the curve's share of the reward range, rounded half to even.
  int CalculateRewardForSeconds(float seconds) const;

  static void DescribeFields(eng::Fields<OfflineEarningsConfig>& f);
};

// clang-format off
#define ZARVIK_OFFLINE_EARNINGS_EVENTS_HUB(X) \
  X(RequestOfflineEarningsScreen, int)
// clang-format on

KESTRIN_DECLARE_HUB(OfflineEarningsEvents, ZARVIK_OFFLINE_EARNINGS_EVENTS_HUB);

class OfflineEarningsManager : public Kestrin::BaseSingleton<OfflineEarningsManager> {
 public:
  ENG_COMPONENT(OfflineEarningsManager)

  static constexpr const char* SavedTimeKey = "off.ear.tim";

  const OfflineEarningsConfig* config = nullptr;

  void SaveTime();
  /// Unix milliseconds of the stored time; now when none is stored. A text that is not a date is logged and
  /// counts as now (it is rewritten by the next save).
  std::int64_t GetSavedTime() const;
  /// From the stored time to now; negative when the clock was set back.
  float GetPassedTimeInSeconds() const;
  void TryRequestRewardScreen();

  static void DescribeFields(eng::Fields<OfflineEarningsManager>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet listening;
};

class OfflineEarningsScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(OfflineEarningsScreen)

  eng::Ref<eng::Text> rewardText;
  eng::Ref<eng::Transform> softCurrencyAnimationPoint;
  eng::Ref<Kestrin::UI::IBaseLayoutGroup> rewardLayoutGroup;
  eng::Ref<Kestrin::UI::BaseButton> claimDoubleButton;
  eng::Ref<Kestrin::UI::BaseButton> claimSimpleButton;
  int reward = 0;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnRequestOfflineEarningsScreen(int amount);
  void SetSoftCurrencyRewardView(int amount);
  void OnScreenLoaderHidden();
  void Click_SimpleClaim();
  void Click_DoubleClaim();
  void DoubleReward();
  void ClaimReward();
  void AnimateClaimButtonsHide();
  /// Whether the offer was taken: from then on presses and grants pay nothing.
  bool IsClaimed() const { return claimed; }

  static void DescribeFields(eng::Fields<OfflineEarningsScreen>& f);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  void OnRewardGranted(const eng::AdPlacement& placement);
  /// The credit of `amount`, once per offer.
  bool Credit(int amount);
  bool claimed = false;
  bool credited = false;
  Kestrin::SubscriptionSet listening;
  Kestrin::SubscriptionSet loaderListening;
};

}  // namespace Zarvik
