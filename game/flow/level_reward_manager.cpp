/*
 * Works out the coins and bricks a won level pays from the reward settings, the finish podium and
 * a running count of pushes. OnCreated copies the settings and binds two handlers: one raises the
 * count, the other sets it back to 0 after a generation reset, so the push reward has to be read
 * before that event. The getters compute on demand and store nothing.
 */
#include "game/flow/level_reward_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_events.h"
#include "game/racers/finish_pedestal.h"

namespace Zarvik::Game {
namespace {
int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

void LevelRewardManager::OnCreated() {
  BaseSingleton::OnCreated();
  try {
    settings = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().rewardSettings;
  } catch (const std::out_of_range&) {
    eng::Log::Error("There are no game settings: won levels pay nothing.", this);
  }
  GameEvents::PlayerHitAnotherCharacter += Kestrin::Bind<&LevelRewardManager::OnPlayerHitAnotherCharacter>(this);
  GameEvents::AfterGenerationReset += Kestrin::Bind<&LevelRewardManager::OnAfterGenerationReset>(this);
}

void LevelRewardManager::OnPlayerHitAnotherCharacter(eng::Vector3) {
  // Stops at INT_MAX, since one more increment would overflow a signed int.
  if (pushesCount < INT_MAX) ++pushesCount;
}

void LevelRewardManager::OnAfterGenerationReset() { pushesCount = 0; }

int LevelRewardManager::GetTotalReward() const {
  return ClampToInt(std::int64_t{GetRewardForPlace()} + GetRewardForPushes());
}

int LevelRewardManager::GetRewardForPushes() const {
  // Multiplied in 64 bits, then clamped: 3,000,000 pushes at 1,000 coins give 2,147,483,647, not a
  // wrapped number.
  return ClampToInt(std::int64_t{pushesCount} * settings.rewardPerPush);
}

int LevelRewardManager::RewardOfPlace(const std::vector<int>& rewards, const char* field) const {
  const auto* finder = FinishPedestalManager::GetInstance();
  const FinishPedestal* podium = finder ? finder->GetFinishPedestal() : nullptr;
  // Stays 0 when there is no podium, so the first entry is paid.
  int place = 0;
  if (podium) {
    if (!podium->HasPlayerOnPedestal()) return 0;
    place = podium->GetPlayerPlaceIndex();
  }
  if (place >= static_cast<int>(rewards.size())) {
    eng::Log::Error(std::string("The reward settings' ") + field + " have no entry for place " + std::to_string(place) +
                        ": it pays 0.",
                    this);
    return 0;
  }
  return rewards[static_cast<std::size_t>(place)];
}

int LevelRewardManager::GetRewardForPlace() const {
  // Above 2^24 the float drops low bits: 16,777,217 comes back as 16,777,216. INT_MAX rounds up to
  // 2^31, which the clamp brings back into range.
  const int reward = RewardOfPlace(settings.rewardsForPlace, "rewardsForPlace");
  // As the reward's float form rounds: values below 2^24 come back unchanged.
  return ClampToInt(static_cast<std::int64_t>(std::nearbyint(static_cast<float>(reward))));
}

int LevelRewardManager::GetBricksForPlace() const { return RewardOfPlace(settings.brickRewardForPlace, "brickRewardForPlace"); }

}  // namespace Zarvik::Game
