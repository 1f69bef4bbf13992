/*
 * Registers the types behind the flying gem and the offline earnings, and checks the config asset
 * of each. The checks only read the config and report through the ContentCheck;
 * RegisterLobbyRewardTypes registers the types first and then hands both checks to
 * ContentValidation.
 */
#include "game/economy/lobby_rewards_types.h"

#include <string>

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/economy/flying_soft_currency.h"
#include "game/economy/offline_earnings.h"

namespace Zarvik {

void CheckFlyingSoftCurrencyConfig(FlyingSoftCurrencyConfig& config, eng::ContentCheck& check) {
  if (config.rewards.empty()) check.Refuse("rewards", "is empty: the flying gem needs a reward to pay");
  // An empty list skips this loop and gets only the refusal above. With rewards 5 and 0, only
  // "rewards[1]" is refused.
  for (std::size_t i = 0; i < config.rewards.size(); ++i)
    if (config.rewards[i] < 1)
      check.Refuse("rewards[" + std::to_string(i) + "]", "is " + std::to_string(config.rewards[i]) + "; a reward pays 1 gem or more");
}

void CheckOfflineEarningsConfig(OfflineEarningsConfig& config, eng::ContentCheck& check) {
  // Equal times are refused too, so the span between them is always above zero in accepted
  // content: 60 and 60 fails, 60 and 61 passes.
  if (config.maxTimeInSeconds <= config.minTimeInSeconds)
    check.Refuse("maxTimeInSeconds", "is " + std::to_string(config.maxTimeInSeconds) +
                                         " s, not above minTimeInSeconds (" + std::to_string(config.minTimeInSeconds) + " s)");
  if (config.rewardCurve.Length() == 0) check.Refuse("rewardCurve", "has no key");
}

void RegisterLobbyRewardTypes() {
  ENG_REGISTER_ASSET(FlyingSoftCurrencyConfig);
  ENG_REGISTER_COMPONENT(FlyingSoftCurrencyManager);
  ENG_REGISTER_COMPONENT(FlyingSoftCurrency);
  ENG_REGISTER_COMPONENT(FlyingSoftCurrencyScreen);
  ENG_REGISTER_ASSET(OfflineEarningsConfig);
  ENG_REGISTER_COMPONENT(OfflineEarningsManager);
  ENG_REGISTER_COMPONENT(OfflineEarningsScreen);
  eng::ContentValidation::AddAssetCheck<FlyingSoftCurrencyConfig>(&CheckFlyingSoftCurrencyConfig);
  eng::ContentValidation::AddAssetCheck<OfflineEarningsConfig>(&CheckOfflineEarningsConfig);
}

}  // namespace Zarvik
