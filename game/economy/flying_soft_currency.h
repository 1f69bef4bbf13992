#pragma once
// A gem with a reward label that flies back and forth over the lobby every few levels (control branch
// only). A tap shows a rewarded video; the grant pays the next of a list of gem rewards, bursts the gems into
// the counter and sends the gem away until enough further levels have been played.
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/bezier_path.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/events/hub.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class Text;
struct AdPlacement;
}  // namespace eng

namespace Kestrin::UI {
class BaseButton;
}

namespace Zarvik {

class FlyingSoftCurrencyConfig : public eng::Asset {
 public:
  int availableFromLevel = 1;
  /// Levels from a claim to the next showing.
  int showEachNLevels = 3;
  /// Gems of the first claim, the second, ...; the last repeats. Content refuses an empty list.
  std::vector<int> rewards;

  int GetAvailableFromLevel() const { return availableFromLevel; }
  int GetShowEachNLevels() const { return showEachNLevels; }
  /// The entry at `powerIndex` clamped to the list; 0 for an empty list.
  int CalculateRewardAtIndex(int powerIndex) const;

  static void DescribeFields(eng::Fields<FlyingSoftCurrencyConfig>& f);
};

// clang-format off
#define ZARVIK_FLYING_SOFT_CURRENCY_EVENTS_HUB(X) \
  X(RequestFlyingSoftCurrencyShow)                \
  X(RequestFlyingSoftCurrencyHide)
// clang-format on

KESTRIN_DECLARE_HUB(FlyingSoftCurrencyEvents, ZARVIK_FLYING_SOFT_CURRENCY_EVENTS_HUB);

class FlyingSoftCurrencyManager : public Kestrin::BaseSingleton<FlyingSoftCurrencyManager> {
 public:
  ENG_COMPONENT(FlyingSoftCurrencyManager)

  static constexpr const char* LastShownAtLevel = "fl.sft.cur.rew";
  static constexpr const char* RewardIndex = "fl.sft.rew.in";

  const FlyingSoftCurrencyConfig* config = nullptr;

  /// At or past the first level, and enough levels since the last claim.
  bool IsNeedToBeShown() const;
  void TryShow();
  void TryHide();
  /// The level of the last claim; the current level minus the gap when none was stored.
  int GetLastShownLevel() const;
  int GetSavedRewardIndex() const;
  int GetNextReward() const;
  /// Pays the next reward (credit and both keys in one write group), bursts it from `uiPosition` and hides
  /// the gem. Nothing when the gem is not due: a late or repeated grant pays once.
  void ClaimReward(eng::Vector3 uiPosition);
  void SaveLastShownLevel();
  void IncrementRewardIndex();

  static void DescribeFields(eng::Fields<FlyingSoftCurrencyManager>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  static int CurrentLevel();
  Kestrin::SubscriptionSet listening;
};

class FlyingSoftCurrency : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FlyingSoftCurrency)

  eng::Ref<eng::Text> rewardText;
  eng::Ref<Kestrin::UI::BaseButton> rewardedButton;
  /// Path units per second of scaled time.
  float flySpeed = 200;
  /// Anchor, control, control, anchor, ... of the flight path in world units.
  std::vector<eng::Vector3> flightPathPoints;
  float pathDistanceTravelled = 0;

  void AnimateScaleShow();
  void CalculateRandomTravelledDistanceAlongPath();
  void UpdateRewardView();
  void StartFly();
  void Click_ClaimReward();
  const eng::BezierPath& GetFlightPath() const { return flightPath; }

  static void DescribeFields(eng::Fields<FlyingSoftCurrency>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  void TravelAlongPath();
  void OnRewardGranted(const eng::AdPlacement& placement);
  eng::BezierPath flightPath;
};

class FlyingSoftCurrencyScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(FlyingSoftCurrencyScreen)

  eng::Ref<FlyingSoftCurrency> flyingSoftCurrency;

  void Subscribe() override;
  void Unsubscribe() override;

  static void DescribeFields(eng::Fields<FlyingSoftCurrencyScreen>& f);

 protected:
  void OnStartShowing() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik
