#include "game/levels/mode_levels.h"

#include "engine/assets/fields.h"

namespace Zarvik::Game {

void LevelWithDisappearTiles::DescribeFields(eng::Fields<LevelWithDisappearTiles>& f) { f.Inherit<ILevelWithTiles>(); }
void LevelDefault::DescribeFields(eng::Fields<LevelDefault>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelDefaultTrivia::DescribeFields(eng::Fields<LevelDefaultTrivia>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelArena::DescribeFields(eng::Fields<LevelArena>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelBonus::DescribeFields(eng::Fields<LevelBonus>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelTrellon::DescribeFields(eng::Fields<LevelTrellon>& f) { f.Inherit<LevelDefault>(); }
void LevelTipToe::DescribeFields(eng::Fields<LevelTipToe>& f) { f.Inherit<ILevelWithTiles>(); }
void LevelFallio::DescribeFields(eng::Fields<LevelFallio>& f) { f.Inherit<ILevelWithTiles>(); }
void LevelPerfectMatch::DescribeFields(eng::Fields<LevelPerfectMatch>& f) { f.Inherit<ILevelWithTiles>(); }

}  // namespace Zarvik::Game
