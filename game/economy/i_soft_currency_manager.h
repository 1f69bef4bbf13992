#pragma once
// One soft currency: its stored balance, what the running level has earned of it and the level's multiplier.
// Spending, pick-ups with their counter events and the level-end multiplication come with the economy's own
// work.
#include <string>

#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "framework/persistence/prefs_keys.h"

namespace Zarvik::Game {

class ISoftCurrencyManager {
 public:
  virtual ~ISoftCurrencyManager() = default;

  /// The level's earned amount becomes 0 and its multiplier 1.
  void ResetCoinsCountOnLevel();
  /// The level's earned amount and the stored balance grow by `count`; no counter event is raised. The
  /// balance stops at the largest integer rather than wrapping round.
  void IncreaseCoinsWithoutNotify(int count);
  /// The stored balance.
  int GetCoinsCount() const;
  int GetCoinsCountOnLevel() const { return coinsCountOnLevel; }
  int GetCoinsMultiplier() const { return coinsMultiplier; }

  /// The stored key of the balance ("coins", "gems", "bricks").
  virtual const char* GetPrefsKey() const = 0;

 private:
  int coinsCountOnLevel = 0;
  int coinsMultiplier = 1;
};

class CoinsManager : public Kestrin::BaseSingleton<CoinsManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(CoinsManager)
  const char* GetPrefsKey() const override { return Kestrin::PrefsKeysGlobal::CoinsCountKey; }
};

class GemsManager : public Kestrin::BaseSingleton<GemsManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(GemsManager)
  const char* GetPrefsKey() const override { return Kestrin::PrefsKeysGlobal::GemsCountKey; }
};

class BricksManager : public Kestrin::BaseSingleton<BricksManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(BricksManager)
  const char* GetPrefsKey() const override { return Kestrin::PrefsKeysGlobal::BricksCountKey; }
};

}  // namespace Zarvik::Game
