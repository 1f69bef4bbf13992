/*
 * Works out the player's location by walking the location list as a ring, with the level number as
 * the distance. The walk gives an unwrapped index, HashAt wraps it into the list and takes the
 * hash, and GetLocationInfoUtil turns the hash into the entry. The experience methods work on a
 * separate number in the key-value store, which has no influence on which location is current.
 */
#include "game/levels/locations/location_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"
#include "engine/core/log.h"
#include "framework/events/events.h"
#include "game/flow/levels_manager.h"

namespace Zarvik::Game {

void LocationManager::OnCreated() {
  BaseSingleton::OnCreated();
  if (const LocationSettings* settings = LocationSettings::LoadFirst()) {
    // A copy, and the pointers GetLocationInfoUtil hands out point into it: changing the list
    // while one is held would leave that pointer dangling.
    locationInfos = settings->locations;
  } else {
    eng::Log::Error("There are no LocationSettings: the levels show no location.", this);
  }
}

// With locations of 3 and 2 levels the cycle is 5. Level 9 has 8 levels before it: one whole round
// gives steps 2 and sum 5, the walk adds 3 and then 2, and the result is 3, the second location in
// its second round.
int LocationManager::LocationIndexOfLevel(const std::vector<LocationInfo>& locations, int level) {
  long long cycle = 0;
  for (const LocationInfo& l : locations) cycle += std::max(0, l.experienceToComplete);
  if (cycle <= 0) {
    eng::Log::Error("No location covers a level (the list is empty or none has experienceToComplete of 1 or more).");
    return 0;
  }
  const long long passed = std::max(0, level - 1);
  const long long n = static_cast<long long>(locations.size());
  // Whole rounds of the list first: the walk would take each of them location by location.
  long long steps = passed / cycle * n;
  long long sum = passed / cycle * cycle;
  // Equality goes on walking, since a location whose levels are all passed is finished: with 3
  // levels in the first, level 4 has passed 3 and gets index 1. A location without levels adds
  // nothing but still takes an index, which keeps the index modulo n equal to the list position.
  while (sum <= passed) {
    sum += std::max(0, locations[static_cast<std::size_t>(steps % n)].experienceToComplete);
    ++steps;
  }
  return static_cast<int>(std::min<long long>(steps - 1, 2147483647));
}

int LocationManager::GetCurrentLocationUnclampedIndex() const {
  auto* levels = LevelsManager::GetInstance();
  return LocationIndexOfLevel(locationInfos, levels ? levels->GetLevel() : 1);
}

int LocationManager::HashAt(long long index) const {
  if (locationInfos.empty()) {
    eng::Log::Error("There are no locations to take a hash from.", this);
    return 0;
  }
  const long long n = static_cast<long long>(locationInfos.size());
  // The remainder of a negative number is negative in C++, hence the second wrap: with 3
  // locations, index -1 becomes 2.
  return locationInfos[static_cast<std::size_t>(((index % n) + n) % n)].hash;
}

int LocationManager::GetCurrentLocationHash() const { return HashAt(GetCurrentLocationUnclampedIndex()); }

int LocationManager::GetNextLocationHash() const {
  // Widened before adding, as the index may already be the largest int.
  return HashAt(static_cast<long long>(GetCurrentLocationUnclampedIndex()) + 1);
}

const LocationInfo* LocationManager::GetLocationInfoUtil(int hash) const {
  for (const LocationInfo& l : locationInfos)
    if (l.hash == hash) return &l;
  eng::Log::Error("No location has the hash " + std::to_string(hash) + ".", this);
  return nullptr;
}

void LocationManager::AddExperience(int amount) {
  auto& store = eng::Engine::Current()->Store();
  const int before = store.GetInt(LocationExperienceKey, 0);
  const long long after = std::clamp<long long>(static_cast<long long>(before) + amount, 0, 2147483647);
  // Stored before the event is raised, because listeners such as LocationProgress read the new
  // value back through this manager.
  store.SetInt(LocationExperienceKey, static_cast<int>(after));
  Kestrin::Events::LocationExperienceIncreased.Call(before, static_cast<int>(after));
}

int LocationManager::GetCurrentLocationExperience() const {
  return eng::Engine::Current()->Store().GetInt(LocationExperienceKey, 0);
}

int LocationManager::GetCurrentLocationTargetExperience() const {
  const LocationInfo* info = GetCurrentLocationInfo();
  return info ? info->experienceToComplete : 0;
}

float LocationManager::GetCurrentLocationExperience01() const {
  const int target = GetCurrentLocationTargetExperience();
  // The target is 0 when no location is found; returning here avoids a division by zero.
  if (target <= 0) return 0;
  return std::clamp(static_cast<float>(GetCurrentLocationExperience()) / static_cast<float>(target), 0.0f, 1.0f);
}

int LocationManager::GetCurrentLocationTargetExperienceDelta() const {
  return std::max(0, GetCurrentLocationTargetExperience() - GetCurrentLocationExperience());
}

}  // namespace Zarvik::Game
