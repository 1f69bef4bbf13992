#include "game/economy/i_soft_currency_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "framework/persistence/prefs_x.h"
#include "game/flow/global_events.h"

namespace Zarvik::Game {

void ISoftCurrencyManager::ResetCoinsCountOnLevel() {
  coinsCountOnLevel = 0;
  coinsMultiplier = 1;
}

void ISoftCurrencyManager::IncreaseCoinsWithoutNotify(int count) {
  const std::int64_t sum = std::int64_t{coinsCountOnLevel} + count;
  coinsCountOnLevel = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max()));
  Kestrin::Utils::PrefsX::Increase(GetPrefsKey(), 0, count);
}

void ISoftCurrencyManager::DecreaseCoins(int count) {
  if (count == 0) return;
  const std::int64_t rest = std::int64_t{coinsCountOnLevel} - count;
  coinsCountOnLevel = static_cast<int>(std::clamp<std::int64_t>(rest, std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max()));
  const std::int64_t balance = std::int64_t{GetCoinsCount()} - count;
  eng::Engine::Current()->Store().SetInt(
      GetPrefsKey(), static_cast<int>(std::clamp<std::int64_t>(balance, std::numeric_limits<int>::min(),
                                                               std::numeric_limits<int>::max())));
  NotifyAboutCoinsCountChange();
}

void CoinsManager::NotifyAboutCoinsCountChange() { Global::GlobalEvents::CoinsCountChanged.Call(); }
void GemsManager::NotifyAboutCoinsCountChange() { Global::GlobalEvents::GemsCountChanged.Call(); }
void BricksManager::NotifyAboutCoinsCountChange() { Global::GlobalEvents::BricksCountChanged.Call(); }

int ISoftCurrencyManager::GetCoinsCount() const {
  auto* engine = eng::Engine::Current();
  return engine ? engine->Store().GetInt(GetPrefsKey(), 0) : 0;
}

}  // namespace Zarvik::Game
