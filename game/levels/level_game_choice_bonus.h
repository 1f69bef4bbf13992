#pragma once
// The level-list entry that is a choice between bonus levels rather than a level: its offers, in the order the
// choice screen shows them. Paying for an offer plays that mode's next bonus level.
#include <vector>

#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "game/levels/i_level.h"

namespace Zarvik::Game {

class LevelGameChoiceBonus : public ILevel {
 public:
  ENG_COMPONENT(LevelGameChoiceBonus)

  /// One offer: its price in coins and the mode it plays.
  struct BonusLevel {
    int price = 0;
    GameModeType gameModeType = GameModeType::GameBonus;
    static void DescribeFields(eng::Fields<BonusLevel>& f);
  };

  /// The offers in display order.
  std::vector<BonusLevel> gameModes;

  GameModeType GetGameMode() const override { return GameModeType::GameChoiceBonus; }

  static void DescribeFields(eng::Fields<LevelGameChoiceBonus>& f);
  /// Refuses an offer of a mode no game state plays: accepting it would have nothing to enter.
  static void CheckContent(const LevelGameChoiceBonus& level, eng::ContentCheck& check);
};

}  // namespace Zarvik::Game
