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
  /// The balance is at least `count`.
  bool IsCoinsEnough(int count) const { return GetCoinsCount() >= count; }
  /// Takes `count` from the level's amount and the balance, then raises the currency's count-changed event;
  /// 0 does nothing at all. The balance is not checked (callers ask IsCoinsEnough first).
  void DecreaseCoins(int count);
  int GetCoinsCountOnLevel() const { return coinsCountOnLevel; }
  int GetCoinsMultiplier() const { return coinsMultiplier; }

  /// The stored key of the balance ("coins", "gems", "bricks").
  virtual const char* GetPrefsKey() const = 0;

 protected:
  /// Raises the currency's count-changed event.
  virtual void NotifyAboutCoinsCountChange() = 0;

 private:
  int coinsCountOnLevel = 0;
  int coinsMultiplier = 1;
};

class CoinsManager : public Kestrin::BaseSingleton<CoinsManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(CoinsManager)
  const char* GetPrefsKey() const override { return Kestrin::PrefsKeysGlobal::CoinsCountKey; }

 protected:
  void NotifyAboutCoinsCountChange() override;
};

class GemsManager : public Kestrin::BaseSingleton<GemsManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(GemsManager)
  const char* GetPrefsKey() const override { return Kestrin::PrefsKeysGlobal::GemsCountKey; }

 protected:
  void NotifyAboutCoinsCountChange() override;
};

class BricksManager : public Kestrin::BaseSingleton<BricksManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(BricksManager)
  const char* GetPrefsKey() const override { return Kestrin::PrefsKeysGlobal::BricksCountKey; }

 protected:
  void NotifyAboutCoinsCountChange() override;
};

}  // namespace Zarvik::Game
