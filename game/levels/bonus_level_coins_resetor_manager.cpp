/*
 * Counts coin pick-ups of bonus levels in the key-value store and settles the count by event. A
 * win zeroes it and leaves the balance alone; a bonus reset or the scene load after the splash
 * takes it off the balance first. The win therefore has to be reported before any reset, or the
 * coins are already gone.
 */
#include "game/levels/bonus_level_coins_resetor_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "framework/events/callback.h"
#include "game/economy/i_soft_currency_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/levels_manager.h"
#include "game/levels/mode_events.h"

namespace Zarvik::GameBonus {

namespace {
constexpr const char* Key = PrefsKeysGameBonus::BonusLevelResetCoinsCountKey;
}

void BonusLevelCoinsResetorManager::OnCreated() {
  BaseSingleton::OnCreated();
  listening
      .Add(Global::GlobalEvents::RequestInGameCoinPickUpAnimation,
           Kestrin::Bind<&BonusLevelCoinsResetorManager::IncrementCoinsCount>(this))
      .Add(Global::GlobalEvents::ScenePreLoadedAfterSplash,
           Kestrin::Bind<&BonusLevelCoinsResetorManager::TryResetCoinsCount>(this))
      .Add(GameBonusEvents::GameBonusReset, Kestrin::Bind<&BonusLevelCoinsResetorManager::TryResetCoinsCount>(this))
      .Add(GameBonusEvents::GameBonusSucceed, Kestrin::Bind<&BonusLevelCoinsResetorManager::ResetCoinsCount>(this));
}

void BonusLevelCoinsResetorManager::IncrementCoinsCount(eng::Vector3 /*coinPosition*/, int /*coinsCount*/) {
  auto* levels = Game::LevelsManager::GetInstance();
  if (!levels || !levels->IsBonusLevel()) return;
  auto& store = eng::Engine::Current()->Store();
  // A missing key reads as 0, so the first pick-up of a level stores 1.
  store.SetInt(Key, store.GetInt(Key, 0) + 1);
}

// With 3 pick-ups stored, the balance drops by 3 and the store goes to 0; a second call then reads
// 0 and takes nothing more.
void BonusLevelCoinsResetorManager::TryResetCoinsCount() {
  auto& store = eng::Engine::Current()->Store();
  const int count = store.GetInt(Key, 0);
  if (count < 0) {
    // Only a damaged store holds a negative count; taking it back would pay coins out.
    eng::Log::Error(std::string("The stored bonus coin count \"") + Key + "\" is " + std::to_string(count) +
                        "; no coins are taken and it is cleared.",
                    this);
  } else if (auto* coins = Game::CoinsManager::GetInstance()) {
    coins->DecreaseCoins(count);
  }
  // Runs after each branch above, so the next reset does not charge the same pick-ups again.
  store.SetInt(Key, 0);
}

void BonusLevelCoinsResetorManager::ResetCoinsCount() { eng::Engine::Current()->Store().SetInt(Key, 0); }

}  // namespace Zarvik::GameBonus
