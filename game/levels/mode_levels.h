#pragma once
// One level class per mode, each answering its mode and naming the contents its tiles are coloured from.
// Their rounds (colour calls, vanishing and falling tiles, memorising, fuel) grow on these classes.
#include <vector>

#include "engine/assets/type_registry.h"
#include "game/economy/in_game_currency_type.h"
#include "game/levels/colour_call/default_levels.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/memorise/level_perfect_match.h"
#include "game/levels/tile_content.h"
#include "game/levels/touch_modes/level_fallio.h"
#include "game/levels/touch_modes/level_tip_toe.h"
#include "game/levels/trellon/level_trellon.h"

namespace Zarvik::Game {

/// The trivia variant of the colour-call race; its settings are trivia settings.
class LevelDefaultTrivia : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelDefaultTrivia)
  GameModeType GetGameMode() const override { return GameModeType::GameDefaultTrivia; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::coins; }
  int GetMaxRewardAmount(float multiplier) const { return FirstPlaceRewardTimes(multiplier); }
  /// Settings that are not trivia settings are cleared, with the error kNotTriviaSettings.
  void OnEditorValidate() override;
  static constexpr const char* kNotTriviaSettings = "ContentSettings must be TilesContentSettingsTrivia type.";
  static void DescribeFields(eng::Fields<LevelDefaultTrivia>& f);
  static void CheckContent(const LevelDefaultTrivia& level, eng::ContentCheck& check);
};

/// The last one standing against three bots.
class LevelArena : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelArena)
  GameModeType GetGameMode() const override { return GameModeType::GameArena; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::coins; }
  /// The winner's coins of the reward settings times `multiplier`, rounded half to even; 0 without settings.
  int GetMaxRewardAmount(float multiplier) const;
  static void DescribeFields(eng::Fields<LevelArena>& f);
};

/// A gem level without bots.
class LevelBonus : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelBonus)
  GameModeType GetGameMode() const override { return GameModeType::GameBonus; }
  InGameCurrencyType GetRewardCurrencyType() const { return InGameCurrencyType::gems; }
  /// The gems its GemsSpawner may lay; the multiplier does not apply. 0 without a spawner.
  int GetMaxRewardAmount(float multiplier) const;
  static void DescribeFields(eng::Fields<LevelBonus>& f);
};

}  // namespace Zarvik::Game
