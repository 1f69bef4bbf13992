#include "game/levels/level_game_choice_bonus.h"

#include <string>

#include "engine/assets/fields.h"

namespace Zarvik::Game {

void LevelGameChoiceBonus::BonusLevel::DescribeFields(eng::Fields<BonusLevel>& f) {
  f("price", &BonusLevel::price).Range(0, 2147483647)("gameModeType", &BonusLevel::gameModeType).Range(0, 9);
}

void LevelGameChoiceBonus::DescribeFields(eng::Fields<LevelGameChoiceBonus>& f) {
  f.Inherit<ILevel>()("gameModes", &LevelGameChoiceBonus::gameModes);
}

void LevelGameChoiceBonus::CheckContent(const LevelGameChoiceBonus& level, eng::ContentCheck& check) {
  for (std::size_t i = 0; i < level.gameModes.size(); ++i) {
    const GameModeType mode = level.gameModes[i].gameModeType;
    if (!HasGameState(mode))
      check.Refuse("gameModes[" + std::to_string(i) + "].gameModeType",
                   "the offer plays " + std::string(GameModeTypeName(mode)) +
                       ", which has no game state; offer one of the eight playable modes");
  }
}

}  // namespace Zarvik::Game
