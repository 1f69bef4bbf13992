/*
 * Both fuel-race levels describe no fields of their own and take over those of their colour-call
 * parents.
 */
#include "game/levels/trellon/level_trellon.h"

#include "engine/assets/fields.h"

namespace Zarvik::Game {

void LevelTrellon::DescribeFields(eng::Fields<LevelTrellon>& f) { f.Inherit<LevelDefault>(); }
void LevelTrellonWithPredefinedColors::DescribeFields(eng::Fields<LevelTrellonWithPredefinedColors>& f) {
  f.Inherit<LevelDefaultWithPredefinedColors>();
}

}  // namespace Zarvik::Game
