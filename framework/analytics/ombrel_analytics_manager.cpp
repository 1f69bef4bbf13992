/*
 * Reports level starts, completions and failures to the publisher SDK. Each Send method reads the
 * level number first, then looks up the SDK, and hands over the number with the caller's callback
 * wrapped as a plain function. With no SDK, the method logs an error and returns without calling
 * onFinish.
 */
#include "framework/analytics/ombrel_analytics_manager.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/sdk/publisher_sdk.h"
#include "framework/core/i_levels_manager.h"

namespace Kestrin::Analytics {

namespace {

// The closure owns the callback, so it stays usable after the Send method that received it has
// returned.
std::function<void()> Completion(SdkCallback<> onFinish) {
  return [onFinish = std::move(onFinish)] { onFinish(); };
}

}  // namespace

int OmbrelAnalyticsManager::GetLevel() {
  if (ILevelsManager* levels = ILevelsManager::GetCurrent()) return levels->GetLevel();
  // A missing manager does not stop the notice: the error is logged and level 1 is reported
  // instead.
  eng::Log::Error("OmbrelAnalyticsManager: no levels manager; the level notice carries level 1", this);
  return 1;
}

void OmbrelAnalyticsManager::SendLevelStartedEvent(SdkCallback<> onFinish) {
  const auto level = static_cast<std::int64_t>(GetLevel());
  auto* sdk = eng::PublisherSdk::Current();
  if (!sdk) {
    eng::Log::Error("OmbrelAnalyticsManager: no publisher SDK for the level-started notice", this);
    return;
  }
  sdk->SendLevelStarted(level, Completion(std::move(onFinish)));
}

void OmbrelAnalyticsManager::SendLevelCompletedEvent(SdkCallback<> onFinish) {
  const auto level = static_cast<std::int64_t>(GetLevel());
  auto* sdk = eng::PublisherSdk::Current();
  if (!sdk) {
    eng::Log::Error("OmbrelAnalyticsManager: no publisher SDK for the level-completed notice", this);
    return;
  }
  sdk->SendLevelCompleted(level, std::nullopt, Completion(std::move(onFinish)));
}

void OmbrelAnalyticsManager::SendLevelFailedEvent(SdkCallback<> onFinish) {
  const auto level = static_cast<std::int64_t>(GetLevel());
  auto* sdk = eng::PublisherSdk::Current();
  if (!sdk) {
    eng::Log::Error("OmbrelAnalyticsManager: no publisher SDK for the level-failed notice", this);
    return;
  }
  sdk->SendLevelFailed(level, std::nullopt, Completion(std::move(onFinish)));
}

}  // namespace Kestrin::Analytics
