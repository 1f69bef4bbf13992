/*
 * Names the saved fields of the bonus choice and checks its offers. An offer's mode must have a
 * game state and must also be found in at least one WorldMapLevelSettings. Refusals carry the
 * offer's index and the loop goes on after them, so one check covers the whole list.
 */
#include "game/levels/level_game_choice_bonus.h"

#include <string>

#include <algorithm>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "game/levels/world_map_level_settings.h"

namespace Zarvik::Game {

void LevelGameChoiceBonus::BonusLevel::DescribeFields(eng::Fields<BonusLevel>& f) {
  // The upper price bound is the largest 32-bit int, so only negative prices fall outside.
  f("price", &BonusLevel::price).Range(0, 2147483647)("gameModeType", &BonusLevel::gameModeType).Range(0, 9);
}

void LevelGameChoiceBonus::DescribeFields(eng::Fields<LevelGameChoiceBonus>& f) {
  f.Inherit<ILevel>()("gameModes", &LevelGameChoiceBonus::gameModes);
}

void LevelGameChoiceBonus::CheckContent(const LevelGameChoiceBonus& level, eng::ContentCheck& check) {
  const eng::Resources* index = check.Index() ? check.Index() : eng::Resources::Current();
  // With no index at all the list stays empty, and each offer whose mode has a game state is
  // refused as unlisted.
  const auto lists = index ? index->LoadAll<WorldMap::WorldMapLevelSettings>() : std::vector<WorldMap::WorldMapLevelSettings*>{};
  for (std::size_t i = 0; i < level.gameModes.size(); ++i) {
    const GameModeType mode = level.gameModes[i].gameModeType;
    const std::string at = "gameModes[" + std::to_string(i) + "].gameModeType";
    if (!HasGameState(mode)) {
      check.Refuse(at, "the offer plays " + std::string(GameModeTypeName(mode)) +
                           ", which has no game state; offer one of the eight playable modes");
      // Skips the list test, so an offer gets one refusal at most.
      continue;
    }
    // Paid for, an offer without a list would take the coins and build nothing.
    const bool listed = std::any_of(lists.begin(), lists.end(), [&](const auto* l) { return l->FindGameMode(mode); });
    if (!listed)
      check.Refuse(at, "the offer plays " + std::string(GameModeTypeName(mode)) +
                           ", which has no list in the WorldMapLevelSettings; add one or offer another mode");
  }
}

}  // namespace Zarvik::Game
