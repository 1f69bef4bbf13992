#pragma once
// Which location the player is in: the locations follow one another round the list, each covering its
// experienceToComplete levels, so the current one follows from the level number alone.
#include <vector>

#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "game/levels/location_settings.h"

namespace Zarvik::Game {

class LocationManager : public Kestrin::BaseSingleton<LocationManager> {
 public:
  ENG_COMPONENT(LocationManager)

  /// Stored experience of the current location; nothing in play adds to it.
  static constexpr const char* LocationExperienceKey = "location.xp_v2";

  /// The locations of LocationSettings, taken at creation.
  std::vector<LocationInfo> locationInfos;

  /// How many locations level `level` (from 1) has passed, walking round `locations`; not wrapped into
  /// the list. 0 (logged) when no location covers a level, rather than walking for ever.
  static int LocationIndexOfLevel(const std::vector<LocationInfo>& locations, int level);

  /// The current level's location index, unwrapped.
  int GetCurrentLocationUnclampedIndex() const;
  int GetPlayedLocationsCount() const { return GetCurrentLocationUnclampedIndex(); }
  /// Hash of the current location and of the one after it; 0 (logged) without locations.
  int GetCurrentLocationHash() const;
  int GetNextLocationHash() const;
  bool IsCurrentLocationHash(int hash) const { return hash == GetCurrentLocationHash(); }
  /// The first location of `hash`; none (logged) when no location has it.
  const LocationInfo* GetLocationInfoUtil(int hash) const;
  const LocationInfo* GetCurrentLocationInfo() const { return GetLocationInfoUtil(GetCurrentLocationHash()); }
  const LocationInfo* GetNextLocationInfo() const { return GetLocationInfoUtil(GetNextLocationHash()); }

  /// Adds to the stored experience and raises Events::LocationExperienceIncreased (before, after).
  void AddExperience(int amount);
  int GetCurrentLocationExperience() const;
  /// The experience towards the current location's experienceToComplete, from 0 to 1.
  float GetCurrentLocationExperience01() const;
  int GetCurrentLocationTargetExperience() const;
  /// What is left to the target; never below 0.
  int GetCurrentLocationTargetExperienceDelta() const;

 protected:
  void OnCreated() override;

 private:
  int HashAt(long long index) const;
};

}  // namespace Zarvik::Game
