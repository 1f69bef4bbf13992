#pragma once
// The lobby's time and level rewards: the flying gem and the offline earnings.
namespace eng {
class ContentCheck;
}

namespace Zarvik {

class FlyingSoftCurrencyConfig;
class OfflineEarningsConfig;

void RegisterLobbyRewardTypes();

/// At least one reward, none below 1.
void CheckFlyingSoftCurrencyConfig(FlyingSoftCurrencyConfig& config, eng::ContentCheck& check);
/// The longest absence above the shortest, and a curve with a key.
void CheckOfflineEarningsConfig(OfflineEarningsConfig& config, eng::ContentCheck& check);

}  // namespace Zarvik
