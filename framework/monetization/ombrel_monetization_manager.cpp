/*
 * Forwards rewarded-video requests to the publisher SDK and pays out the reward when the SDK
 * reports back. ShowRewarded parks the caller's callback in one slot, and the listener added in
 * OnCreated leads to OnReward, which empties that slot. The SDK is looked up afresh for each
 * request, and its absence is logged.
 */
#include "framework/monetization/ombrel_monetization_manager.h"

#include <utility>

#include "engine/core/log.h"

namespace Kestrin::Monetization {

namespace {

eng::PublisherSdk* Sdk(const char* what, const eng::Object* context) {
  eng::PublisherSdk* sdk = eng::PublisherSdk::Current();
  if (!sdk) eng::Log::Error(std::string("OmbrelMonetizationManager: no publisher SDK for ") + what, context);
  return sdk;
}

}  // namespace

void OmbrelMonetizationManager::OnCreated() {
  BaseSingleton<OmbrelMonetizationManager>::OnCreated();
  if (auto* sdk = Sdk("the reward listener", this))
    sdk->AddRewardedVideoRewardListener([this](const eng::AdPlacement& placement) { OnReward(placement); }, this);
}

bool OmbrelMonetizationManager::IsRewardedReady() {
  auto* sdk = Sdk("the rewarded availability", this);
  return sdk && sdk->IsRewardedVideoAvailable();
}

void OmbrelMonetizationManager::ShowRewarded(const std::string& placementName, RewardCallback onRewardGranted) {
  // Stored before the SDK is asked, so a report arriving during the call already finds it.
  rewardGrantedCallback = std::move(onRewardGranted);
  if (auto* sdk = Sdk("a rewarded video", this)) sdk->ShowRewardedVideo(placementName);
}

void OmbrelMonetizationManager::MissRewardOpportunityAfterLevelEnd(SdkCallback<> onFinished) {
  // An empty onFinished needs no test here, since calling an empty SdkCallback does nothing.
  if (auto* sdk = Sdk("the missed-reward notice", this))
    sdk->SendMissedRewardOpportunity([onFinished = std::move(onFinished)] { onFinished(); });
}

void OmbrelMonetizationManager::OnReward(const eng::AdPlacement& placement) {
  // Taken out before it runs: the callback may start the next rewarded flow.
  RewardCallback callback = std::move(rewardGrantedCallback);
  // A moved-from std::function has an unspecified state; the explicit reset guarantees that a
  // second report finds nothing to run.
  rewardGrantedCallback = nullptr;
  if (callback) callback(placement);
}

}  // namespace Kestrin::Monetization
