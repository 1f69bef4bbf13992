#pragma once
// Coins picked up in a bonus level belong to the player only once that level is won. Each pick-up request
// is counted in the store, so a bonus level lost, left or cut short by closing the game gives them back at
// the next bonus reset or the next start.
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::GameBonus {

class PrefsKeysGameBonus {
 public:
  PrefsKeysGameBonus() = delete;
  /// Integer: coin pick-up requests of the current bonus level not yet settled.
  static constexpr const char* BonusLevelResetCoinsCountKey = "lvl.b.r.c";
};

class BonusLevelCoinsResetorManager : public Kestrin::BaseSingleton<BonusLevelCoinsResetorManager> {
 public:
  ENG_COMPONENT(BonusLevelCoinsResetorManager)

  /// One more counted request while the current level is a bonus level; the coins count is not used, a
  /// request counts 1 whatever it carries.
  void IncrementCoinsCount(eng::Vector3 coinPosition, int coinsCount);
  /// Takes the counted coins back from the balance and clears the count.
  void TryResetCoinsCount();
  /// The bonus level was won: the counted coins stay.
  void ResetCoinsCount();

 protected:
  void OnCreated() override;

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::GameBonus
