#include "game/levels/mode_levels.h"

#include "engine/assets/fields.h"

namespace Zarvik::Game {

void LevelDefaultTrivia::DescribeFields(eng::Fields<LevelDefaultTrivia>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelArena::DescribeFields(eng::Fields<LevelArena>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelBonus::DescribeFields(eng::Fields<LevelBonus>& f) { f.Inherit<LevelWithDisappearTiles>(); }
void LevelTrellon::DescribeFields(eng::Fields<LevelTrellon>& f) { f.Inherit<LevelDefault>(); }
void LevelTrellonWithPredefinedColors::DescribeFields(eng::Fields<LevelTrellonWithPredefinedColors>& f) {
  f.Inherit<LevelDefaultWithPredefinedColors>();
}
void LevelTipToe::DescribeFields(eng::Fields<LevelTipToe>& f) {
  f.Inherit<ILevelWithTiles>()("tileContentSettings", &LevelTipToe::tileContentSettings);
}
void LevelFallio::DescribeFields(eng::Fields<LevelFallio>& f) {
  f.Inherit<ILevelWithTiles>()("tileContentSettings", &LevelFallio::tileContentSettings);
}
void LevelPerfectMatch::DescribeFields(eng::Fields<LevelPerfectMatch>& f) {
  f.Inherit<ILevelWithTiles>()("tileContentSettings", &LevelPerfectMatch::tileContentSettings);
}

void LevelDefaultTrivia::CheckContent(const LevelDefaultTrivia& level, eng::ContentCheck& check) {
  if (level.tileContentSettings && !dynamic_cast<const TilesContentSettingsTrivia*>(level.tileContentSettings))
    check.Refuse("tileContentSettings", "a trivia level's contents are trivia settings (TilesContentSettingsTrivia), not " +
                                            level.tileContentSettings->ResourcePath());
}

}  // namespace Zarvik::Game
