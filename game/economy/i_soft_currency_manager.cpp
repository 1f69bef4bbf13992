/*
 * Keeps two figures for each currency: a balance in the key-value store and an in-memory counter
 * of what the current level earned. Gains, losses and multiplications change both, through 64-bit
 * sums that are saturated when kept. The WithoutNotify forms leave the change event to the caller,
 * which lets several writes share one store group. The concrete managers differ here only in the
 * global events they raise.
 */
#include "game/economy/i_soft_currency_manager.h"

#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "game/flow/global_events.h"

namespace Zarvik::Game {

namespace {

// A sum past the int range sticks at the limit instead of wrapping: 2,147,483,000 + 1,000 becomes
// 2,147,483,647.
int Saturate(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

// With no engine running, balances read as 0 and writes are dropped.
eng::KeyValueStore* StoreOrNull() {
  eng::Engine* engine = eng::Engine::Current();
  return engine ? &engine->Store() : nullptr;
}

// The store answers the fallback both for a missing key and for one of another kind: two fallbacks tell them
// apart.
bool HoldsInt(const eng::KeyValueStore& store, std::string_view key) {
  // A stored 0 passes the second test and a stored 1 the first. A missing key or a value of
  // another kind returns both fallbacks and fails both.
  return store.GetInt(key, 0) != 0 || store.GetInt(key, 1) != 1;
}
bool HoldsText(const eng::KeyValueStore& store, std::string_view key) {
  // Two different probes are needed, because a stored text equal to one of them still differs from
  // the other.
  constexpr std::string_view a = "\x1f" "a";
  constexpr std::string_view b = "\x1f" "b";
  return store.GetString(key, a) != a || store.GetString(key, b) != b;
}
// A missing key is not corrupt; it is simply a balance of 0.
bool IsCorrupt(const eng::KeyValueStore& store, std::string_view key) {
  return store.HasKey(key) && !HoldsInt(store, key);
}

// Keys already reported in this run: a bad balance is read on every frame a counter shows it.
std::set<std::string, std::less<>>& Reported() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}
const bool kReset = eng::StaticResets::Add([] { Reported().clear(); });

void ReportCorrupt(std::string_view key) {
  (void)kReset;
  // The insertion succeeds only the first time a key is seen, which limits the log to one line per
  // key until the statics are reset.
  if (!Reported().emplace(key).second) return;
  eng::Log::Error("The balance stored under \"" + std::string(key) +
                  "\" is not an integer; it counts as 0, and its value is kept under \"" + std::string(key) +
                  ".bad\" when the balance is next written");
}

}  // namespace

// Reading never repairs the store; the bad value stays in place until WriteBalance sets it aside.
std::int64_t ISoftCurrencyManager::ReadBalance() const {
  const eng::KeyValueStore* store = StoreOrNull();
  if (!store) return 0;
  const char* key = GetCoinsPrefsKey();
  if (IsCorrupt(*store, key)) {
    ReportCorrupt(key);
    return 0;
  }
  return store->GetInt(key, 0);
}

void ISoftCurrencyManager::WriteBalance(std::int64_t value) {
  eng::KeyValueStore* store = StoreOrNull();
  if (!store) return;
  const std::string key = GetCoinsPrefsKey();
  // The copy and the new balance are kept together: a crash between them must not lose the old value.
  eng::StoreWriteGroup group(*store);
  // The copy must precede SetInt, which replaces the value under the key.
  if (IsCorrupt(*store, key)) {
    ReportCorrupt(key);
    const std::string bad = key + ".bad";
    if (HoldsText(*store, key)) {
      store->SetString(bad, store->GetString(key, ""));
    } else {
      // A value that is neither an integer nor text is copied as a float.
      store->SetFloat(bad, store->GetFloat(key, 0));
    }
  }
  store->SetInt(key, Saturate(value));
}

void ISoftCurrencyManager::AddToBalance(std::int64_t delta) { WriteBalance(ReadBalance() + delta); }

void ISoftCurrencyManager::AddToCounter(std::int64_t delta) { coinsCountOnLevel = Saturate(coinsCountOnLevel + delta); }

int ISoftCurrencyManager::GetCoinsCount() const { return static_cast<int>(ReadBalance()); }

// A negative price would pass the comparison below for any balance of 0 or more, so it is refused
// first.
bool ISoftCurrencyManager::IsCoinsEnough(int count) const {
  if (count < 0) {
    eng::Log::Error("IsCoinsEnough asked for a negative price (" + std::to_string(count) + ") of \"" +
                    GetCoinsPrefsKey() + "\"; refused, since paying it would credit the player");
    return false;
  }
  return ReadBalance() >= count;
}

int ISoftCurrencyManager::GetCoinsCountOnLevelWithoutMultiplier() const {
  // Avoids dividing by zero. With a counter of 120 and a multiplier of 3, the line below gives 40.
  if (coinsMultiplierOnLevel <= 0) return coinsCountOnLevel;
  return coinsCountOnLevel / coinsMultiplierOnLevel;
}

void ISoftCurrencyManager::ResetCoinsCountOnLevel() {
  coinsCountOnLevel = 0;
  coinsMultiplierOnLevel = 1;
}

// A zero change neither writes to the store nor raises an event.
void ISoftCurrencyManager::IncreaseCoins(int count) {
  if (count == 0) return;
  IncreaseCoinsWithoutNotify(count);
  NotifyAboutCoinsCountChange();
}

void ISoftCurrencyManager::IncreaseCoinsWithoutNotify(int count) {
  AddToCounter(count);
  AddToBalance(count);
}

void ISoftCurrencyManager::DecreaseCoins(int count) {
  if (count == 0) return;
  DecreaseCoinsWithoutNotify(count);
  NotifyAboutCoinsCountChange();
}

void ISoftCurrencyManager::DecreaseCoinsWithoutNotify(int count) {
  // Widened before the sign is flipped, because negating the lowest int would overflow.
  AddToCounter(-std::int64_t{count});
  AddToBalance(-std::int64_t{count});
}

// With 40 earned and a multiplier of 3, the gain is 40 * 2 = 80: the balance already holds the
// first 40. A multiplier of 0 gives a gain of -40 and takes the level's earnings back.
void ISoftCurrencyManager::MultiplyCoinsOnLevel(int multiplier) {
  const std::int64_t c = coinsCountOnLevel;
  coinsMultiplierOnLevel = multiplier;
  // |c| and |m - 1| are at most 2^31 and 2^31 + 1, so the product fits in 64 bits.
  const std::int64_t gain = c * (std::int64_t{multiplier} - 1);
  // With nothing earned or a multiplier of 1, only the multiplier is recorded.
  if (gain == 0) return;
  coinsCountOnLevel = Saturate(c * multiplier);
  AddToBalance(gain);
  NotifyAboutCoinsCountChange();
}

// The old count is kept in c because the gain must be worked out from it after the counter has
// changed.
void ISoftCurrencyManager::MultiplyCoinsOnLevelWithoutNotify(int multiplier) {
  const std::int64_t c = coinsCountOnLevel;
  coinsCountOnLevel = Saturate(c * multiplier);
  coinsMultiplierOnLevel = multiplier;
  AddToBalance(c * (std::int64_t{multiplier} - 1));
}

// Touches memory only. It serves a caller whose store group was not kept, where the balance needs
// no undoing.
void ISoftCurrencyManager::RestoreCoinsOnLevel(int count, int multiplier) {
  coinsCountOnLevel = count;
  coinsMultiplierOnLevel = multiplier;
}

// Each manager raises its own currency's event, so listeners to one currency are not woken by
// another.
void CoinsManager::NotifyAboutCoinsCountChange() { Global::GlobalEvents::CoinsCountChanged.Call(); }
void CoinsManager::RequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) {
  Global::GlobalEvents::RequestCoinsPickUpAnimationFrom.Call(from, amount);
}

void GemsManager::NotifyAboutCoinsCountChange() { Global::GlobalEvents::GemsCountChanged.Call(); }
void GemsManager::RequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) {
  Global::GlobalEvents::RequestGemsPickUpAnimationFrom.Call(from, amount);
}

void BricksManager::NotifyAboutCoinsCountChange() { Global::GlobalEvents::BricksCountChanged.Call(); }
void BricksManager::RequestCoinsPickUpAnimationFrom(eng::Vector3 from, int amount) {
  Global::GlobalEvents::RequestBricksPickUpAnimationFrom.Call(from, amount);
}

}  // namespace Zarvik::Game
