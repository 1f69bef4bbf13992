#pragma once
// One soft currency: its stored balance, what the running level has earned of it and the multiplier last
// applied to that. Every payment in the game goes through these managers. The meta rooms write the same
// keys behind their back, so a balance is never cached: every read goes to the store.
#include <cstdint>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "framework/core/singleton.h"
#include "framework/persistence/prefs_keys.h"

namespace Zarvik::Game {

class ISoftCurrencyManager {
 public:
  virtual ~ISoftCurrencyManager() = default;

  /// The stored balance; 0 when the key is missing or holds no integer (reported once per run).
  int GetCoinsCount() const;
  /// Balance >= count. A negative count is a caller's fault (a price that would pay the player): it is
  /// logged and answers false.
  bool IsCoinsEnough(int count) const;
  int GetCoinsCountOnLevel() const { return coinsCountOnLevel; }
  /// 0 until the first reset.
  int GetCoinsMultiplierOnLevel() const { return coinsMultiplierOnLevel; }
  /// The level's earnings divided by its multiplier, truncated toward zero; the earnings themselves while
  /// the multiplier is 0 or less (before the first reset, or a bad multiplier).
  int GetCoinsCountOnLevelWithoutMultiplier() const;
  /// Earnings 0 and multiplier 1; the balance is untouched.
  void ResetCoinsCountOnLevel();

  // Every change below is one read and one write of the balance, in 64 bits and then held to the int32
  // range; a balance may go below 0. Counts are not checked: a negative increase decreases.

  /// Nothing for 0; else earnings and balance grow, then the count-changed event.
  void IncreaseCoins(int count);
  /// Earnings and balance grow; the balance is written even for 0. No event.
  void IncreaseCoinsWithoutNotify(int count);
  /// Nothing for 0; else earnings and balance shrink, then the count-changed event.
  void DecreaseCoins(int count);
  void DecreaseCoinsWithoutNotify(int count);
  /// The multiplier becomes `multiplier`; the earnings are multiplied and the balance gets the gain, with
  /// the count-changed event, unless the gain is 0 (then nothing else changes). Multiplications compound.
  void MultiplyCoinsOnLevel(int multiplier);
  /// As MultiplyCoinsOnLevel, with the balance written whatever the gain and no event.
  void MultiplyCoinsOnLevelWithoutNotify(int multiplier);
  /// Puts the level's earnings and multiplier back as they were, for a multiplication made in a write group
  /// that was not kept: what the screens show must match the balance. The balance is untouched.
  void RestoreCoinsOnLevel(int count, int multiplier);

  void IncreaseCoinsUtil(int count) { IncreaseCoins(count); }
  void IncreaseCoinsWithoutNotifyUtil(int count) { IncreaseCoinsWithoutNotify(count); }
  void MultiplyCoinsUtil(int multiplier) { MultiplyCoinsOnLevel(multiplier); }
  void MultiplyCoinsUtilWithoutNotify(int multiplier) { MultiplyCoinsOnLevelWithoutNotify(multiplier); }

  /// Raises the currency's count-changed event of GlobalEvents.
  virtual void NotifyAboutCoinsCountChange() = 0;
  /// The stored key of the balance ("coins", "gems", "bricks").
  virtual const char* GetCoinsPrefsKey() const = 0;
  const char* GetPrefsKey() const { return GetCoinsPrefsKey(); }
  /// Raises the currency's burst request of GlobalEvents: `amount` icons fly from the world point `from`.
  virtual void RequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) = 0;

 private:
  std::int64_t ReadBalance() const;
  /// Stores `value` held to the int32 range; a value of another kind that it replaces is kept first.
  void WriteBalance(std::int64_t value);
  void AddToBalance(std::int64_t delta);
  void AddToCounter(std::int64_t delta);

  int coinsCountOnLevel = 0;
  int coinsMultiplierOnLevel = 0;
};

class CoinsManager : public Kestrin::BaseSingleton<CoinsManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(CoinsManager)
  void NotifyAboutCoinsCountChange() override;
  const char* GetCoinsPrefsKey() const override { return Kestrin::PrefsKeysGlobal::CoinsCountKey; }
  void RequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) override;
};

class GemsManager : public Kestrin::BaseSingleton<GemsManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(GemsManager)
  void NotifyAboutCoinsCountChange() override;
  const char* GetCoinsPrefsKey() const override { return Kestrin::PrefsKeysGlobal::GemsCountKey; }
  void RequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) override;
};

class BricksManager : public Kestrin::BaseSingleton<BricksManager>, public ISoftCurrencyManager {
 public:
  ENG_COMPONENT(BricksManager)
  void NotifyAboutCoinsCountChange() override;
  const char* GetCoinsPrefsKey() const override { return Kestrin::PrefsKeysGlobal::BricksCountKey; }
  void RequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) override;
};

}  // namespace Zarvik::Game
