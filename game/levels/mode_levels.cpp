/*
 * Holds the level rules that differ by mode: where the highest reward comes from and which
 * contents settings a trivia level accepts. Arena reads its reward from the game settings, bonus
 * from a component on the level, and both answer 0 when that source is absent.
 */
#include "game/levels/mode_levels.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "game/economy/course_pick_ups.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

void LevelDefaultTrivia::DescribeFields(eng::Fields<LevelDefaultTrivia>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelArena::DescribeFields(eng::Fields<LevelArena>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelBonus::DescribeFields(eng::Fields<LevelBonus>& f) { f.Inherit<LevelWithDisappearTiles>(); }

// A first place of 5 at multiplier 0.5 makes 2.5 and returns 2, while 7 makes 3.5 and returns 4.
int LevelArena::GetMaxRewardAmount(float multiplier) const {
  try {
    const auto& places = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().rewardSettings.rewardsForPlace;
    // Calling front() on an empty list is undefined, so this must come first.
    if (places.empty()) return 0;
    // nearbyint rounds under the default mode, which sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<float>(places.front()) * multiplier));
  } catch (const std::out_of_range&) {
    return 0;
  }
}

int LevelBonus::GetMaxRewardAmount(float /*multiplier*/) const {
  const auto* spawner = GetComponent<GemsSpawner>();
  return spawner ? spawner->randomGemsCount : 0;
}

void LevelDefaultTrivia::OnEditorValidate() {
  LevelWithDisappearTiles::OnEditorValidate();
  // Null settings pass without an error; only a set pointer of another type is cleared.
  if (tileContentSettings && !dynamic_cast<const TilesContentSettingsTrivia*>(tileContentSettings)) {
    tileContentSettings = nullptr;
    eng::Log::Error(kNotTriviaSettings, this);
  }
}

// Unlike OnEditorValidate, this reports the wrong type and leaves the level's pointer as it is.
void LevelDefaultTrivia::CheckContent(const LevelDefaultTrivia& level, eng::ContentCheck& check) {
  if (level.tileContentSettings && !dynamic_cast<const TilesContentSettingsTrivia*>(level.tileContentSettings))
    check.Refuse("tileContentSettings", std::string(kNotTriviaSettings) + " " + level.tileContentSettings->ResourcePath() +
                                            " are not trivia settings");
}

}  // namespace Zarvik::Game
