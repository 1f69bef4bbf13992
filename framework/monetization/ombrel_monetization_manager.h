#pragma once
// The game's only road to rewarded videos and the missed-reward notice of the publisher SDK.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "framework/core/singleton.h"
#include "framework/monetization/sdk_callback.h"

namespace Kestrin::Monetization {

/// Runs the flow's reward; takes the ad network's placement record (no caller reads it).
using RewardCallback = SdkCallback<const eng::AdPlacement&>;

class OmbrelMonetizationManager : public BaseSingleton<OmbrelMonetizationManager> {
 public:
  ENG_COMPONENT(OmbrelMonetizationManager)

  // Placement names passed to the SDK, one per flow that shows a video.
  static constexpr const char* SkipLevelOnLoseRewardedPlacementName = "Skip_Level_RV";
  static constexpr const char* PlayLevelWatchAdsToPlayPlacementName = "Play_Special_Level";
  static constexpr const char* AccelerateBoosterPlacementName = "Booster_Progression";
  static constexpr const char* BoosterUpgradePlacementName = "Booster_Upgrade";
  static constexpr const char* AddSoftCurrencyInStorePlacementName = "Store_Cash";
  static constexpr const char* WatchAdsForSkinInStorePlacementName = "Skin_Store_Item";
  static constexpr const char* StatUpgradePlacementName = "Character_Upgrade";
  static constexpr const char* DoubleOfflineEarningsPlacementName = "Offline_Earnings";
  static constexpr const char* FlyingSoftCurrencyPlacementName = "Floating_Gems";
  static constexpr const char* JuicyBoosterPlacementName = "Booster_Juice";
  static constexpr const char* FinishMultiplierPlacementName = "End_Level_Winning";

  /// Whether the SDK can show a rewarded video now; false without an SDK.
  bool IsRewardedReady();
  /// Keeps `onRewardGranted` as the one pending reward (replacing an earlier one) and asks the SDK for a
  /// video. Availability is not checked here: the flows ask IsRewardedReady first.
  void ShowRewarded(const std::string& placementName, RewardCallback onRewardGranted);
  /// Tells the SDK the rewarded offer at the end of a level was declined; `onFinished` (may be empty) runs
  /// when the SDK is done.
  void MissRewardOpportunityAfterLevelEnd(SdkCallback<> onFinished);
  /// The SDK's reward listener. Runs the pending reward once and forgets it, so a repeated or late report
  /// of the ad network pays nothing more.
  void OnReward(const eng::AdPlacement& placement);


 protected:
  /// The singleton's set-up, then one reward listener on the SDK for the manager's life.
  void OnCreated() override;

 private:
  RewardCallback rewardGrantedCallback;
};

}  // namespace Kestrin::Monetization
