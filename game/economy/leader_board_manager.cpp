/*
 * Keeps the player's leaderboard place and score in the key-value store and remembers in memory
 * what the last win added to them. The store holds the new totals, while the old ones are
 * recovered by undoing the remembered gains, so both must change together. A win writes the
 * totals, a later multiplication tops them up, and the cards then read the "from" and "to" values
 * to animate between them. Scores for rivals are interpolated from the same gains. A lower place
 * number is a better place.
 */
#include "game/economy/leader_board_manager.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "game/flow/ab_test_manager.h"

namespace Quennet {

void LeaderBoardSettings::DescribeFields(eng::Fields<LeaderBoardSettings>& f) {
  f("defaultPlacesBad", &LeaderBoardSettings::defaultPlacesBad)("defaultPlaceLoyal", &LeaderBoardSettings::defaultPlaceLoyal)(
      "placeProgression", &LeaderBoardSettings::placeProgression)("scrollSpeed", &LeaderBoardSettings::scrollSpeed)(
      "maxScrollTime", &LeaderBoardSettings::maxScrollTime)("playerCardScale", &LeaderBoardSettings::playerCardScale)(
      "playerCardScaleInTime", &LeaderBoardSettings::playerCardScaleInTime)(
      "playerCardScaleOutTime", &LeaderBoardSettings::playerCardScaleOutTime)(
      "botCardsMoveOutTime", &LeaderBoardSettings::botCardsMoveOutTime);
}

int LeaderBoardSettings::defaultPlace() const {
  return Zarvik::ABTestManager::IsLoyalLeaderboard_Deprecated() ? defaultPlaceLoyal : defaultPlacesBad;
}

const LeaderBoardSettings& LeaderBoardSettings::Get() {
  // A function static, so the returned reference stays valid after the call and callers may keep
  // its address.
  static const LeaderBoardSettings defaults;
  try {
    return Kestrin::ScriptableManager::GetSettingsAsset<LeaderBoardSettings>();
  } catch (const std::exception&) {
    return defaults;
  }
}

void LeaderBoardManager::DescribeFields(eng::Fields<LeaderBoardManager>& f) { (void)f; }

void LeaderBoardManager::OnCreated() {
  BaseSingleton::OnCreated();
  settings = &LeaderBoardSettings::Get();
}

const LeaderBoardSettings& LeaderBoardManager::Settings() const { return settings ? *settings : LeaderBoardSettings::Get(); }

namespace {

eng::KeyValueStore& Store() { return eng::Engine::Current()->Store(); }

// Callers add and subtract in 64 bits and narrow here, so an extreme total sticks at the int limit
// instead of overflowing.
int Saturate(std::int64_t v) {
  return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

}  // namespace

void LeaderBoardManager::WritePlaceAndValue(eng::KeyValueStore& store, int place, int value) {
  eng::StoreWriteGroup group(store);
  store.SetInt(PlaceKey, place);
  store.SetInt(ValueKey, value);
}

void LeaderBoardManager::IncreasePlayerPlace(float placeDelta01, int placeValue) {
  const eng::Vector2 range = Settings().placeProgression;
  // With the default range 10 to 25, a draw of 0.5 gives 17.5, cut to 17 places; from place 10000
  // the player moves to 9983.
  const int delta = static_cast<int>(std::trunc(range.x + placeDelta01 * (range.y - range.x)));
  increasePlaceDelta = delta;
  increasePlayerValue = placeValue;
  auto& store = Store();
  const int place = store.GetInt(PlaceKey, Settings().defaultPlace());
  const int value = store.GetInt(ValueKey, 0);
  WritePlaceAndValue(store, Saturate(std::int64_t{place} - delta), Saturate(std::int64_t{value} + placeValue));
}

int LeaderBoardManager::GetPlayerToPlace() const { return Store().GetInt(PlaceKey, Settings().defaultPlace()); }
// Climbing lowers the number, so the old place is the stored one plus the gain: 9983 + 17 = 10000.
int LeaderBoardManager::GetPlayerFromPlace() const { return Saturate(std::int64_t{GetPlayerToPlace()} + increasePlaceDelta); }
float LeaderBoardManager::GetPlayerValueTo() const { return static_cast<float>(Store().GetInt(ValueKey, 0)); }
float LeaderBoardManager::GetPlayerValueFrom() const { return GetPlayerValueTo() - static_cast<float>(increasePlayerValue); }

// Shares the points gained evenly over the places gained and adds a random part of one share. With
// 20 places and 10 points gained from place 10000 and score 100, a share is 0.5; place 9997 is 3
// up, so its score falls between 101 and 101.5. Places worse than the old one go down from the old
// score in the same way, and the result stops at 0.
float LeaderBoardManager::CalculateValueByPlace(int place) const {
  const int oldPlace = GetPlayerFromPlace();
  const float oldValue = GetPlayerValueFrom();
  // No places gained (a progression starting below 1) leaves no score per place to share out.
  const float step = increasePlaceDelta > 0 ? static_cast<float>(increasePlayerValue) / static_cast<float>(increasePlaceDelta) : 0.0f;
  const float r = eng::Engine::Current()->GetRandom().Range(0.0f, step);
  const std::int64_t k = std::int64_t{oldPlace} - place;
  const float s = k >= 0 ? 1.0f : -1.0f;
  const float v = oldValue + s * (r + step * (static_cast<float>(k < 0 ? -k : k) - 1));
  return v > 0 ? v : 0;
}

std::string LeaderBoardManager::DecorateValue(float value) {
  const double rounded = std::nearbyint(static_cast<double>(value));
  return std::to_string(static_cast<long long>(rounded == 0 ? 0.0 : rounded));
}

void LeaderBoardManager::MultiplyPlayerPlace(int multiplier) {
  auto& store = Store();
  // One share of the gains is already in the store, so only the remaining multiplier - 1 shares
  // are added. Tripling a gain of 17 at place 9983 takes off 34 more, giving 9949.
  const std::int64_t extra = std::int64_t{multiplier} - 1;
  const int place = Saturate(std::int64_t{GetPlayerToPlace()} - std::int64_t{increasePlaceDelta} * extra);
  const int value = Saturate(std::int64_t{store.GetInt(ValueKey, 0)} + std::int64_t{increasePlayerValue} * extra);
  WritePlaceAndValue(store, place, value);
  // Scaled after the totals, which need the unscaled gains. With 51 remembered, 9949 + 51 still
  // gives the old place 10000.
  increasePlaceDelta = Saturate(std::int64_t{increasePlaceDelta} * multiplier);
  increasePlayerValue = Saturate(std::int64_t{increasePlayerValue} * multiplier);
}

}  // namespace Quennet
