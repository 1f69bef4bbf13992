#pragma once
// What a won level pays: coins for the finishing place plus coins for each successful push of the player, and
// bricks for the finishing place.
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

class LevelRewardManager : public Kestrin::BaseSingleton<LevelRewardManager> {
 public:
  ENG_COMPONENT(LevelRewardManager)

  /// GetRewardForPlace + GetRewardForPushes, held to the integer range.
  int GetTotalReward() const;
  /// Coins for the place: entry 0 without a podium, 0 off the podium, else the player's place's entry, rounded
  /// to the nearest integer (halves to even) as a 32-bit float. A place without an entry pays 0 (logged).
  int GetRewardForPlace() const;
  int GetRewardForPushes() const;
  /// Bricks for the place, by the same three cases and without the rounding.
  int GetBricksForPlace() const;
  int GetPlayerPushesCount() const { return pushesCount; }

  void OnPlayerHitAnotherCharacter(eng::Vector3 contactPoint);
  void OnAfterGenerationReset();

 protected:
  /// The singleton, the reward settings and two handlers for the scene's life.
  void OnCreated() override;

 private:
  /// The entry of `rewards` for the player's finish; 0 (logged) when the place has no entry.
  int RewardOfPlace(const std::vector<int>& rewards, const char* field) const;

  int pushesCount = 0;
  GameSettings::RewardSettings settings;
};

}  // namespace Zarvik::Game
