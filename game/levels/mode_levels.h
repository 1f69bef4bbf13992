#pragma once
// One level class per mode, each answering its mode. Their rounds (colour calls, vanishing and falling tiles,
// memorising, fuel) come with the levels' own work; the game flow needs only the mode and the finish.
#include "engine/assets/type_registry.h"
#include "game/levels/i_level_with_tiles.h"

namespace Zarvik::Game {

/// Base of the modes whose tiles vanish at a colour call.
class LevelWithDisappearTiles : public ILevelWithTiles {
 public:
  static void DescribeFields(eng::Fields<LevelWithDisappearTiles>& f);
};

/// The colour-call race.
class LevelDefault : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelDefault)
  GameModeType GetGameMode() const override { return GameModeType::GameDefault; }
  static void DescribeFields(eng::Fields<LevelDefault>& f);
};

/// The trivia variant of the colour-call race.
class LevelDefaultTrivia : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelDefaultTrivia)
  GameModeType GetGameMode() const override { return GameModeType::GameDefaultTrivia; }
  static void DescribeFields(eng::Fields<LevelDefaultTrivia>& f);
};

/// The last one standing against three bots.
class LevelArena : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelArena)
  GameModeType GetGameMode() const override { return GameModeType::GameArena; }
  static void DescribeFields(eng::Fields<LevelArena>& f);
};

/// A gem level without bots.
class LevelBonus : public LevelWithDisappearTiles {
 public:
  ENG_COMPONENT(LevelBonus)
  GameModeType GetGameMode() const override { return GameModeType::GameBonus; }
  static void DescribeFields(eng::Fields<LevelBonus>& f);
};

/// The fuel race: the colour-call race with gaps crossed by jetpack.
class LevelTrellon : public LevelDefault {
 public:
  ENG_COMPONENT(LevelTrellon)
  GameModeType GetGameMode() const override { return GameModeType::GameTrellon; }
  static void DescribeFields(eng::Fields<LevelTrellon>& f);
};

/// Paths of breakable tiles.
class LevelTipToe : public ILevelWithTiles {
 public:
  ENG_COMPONENT(LevelTipToe)
  GameModeType GetGameMode() const override { return GameModeType::GameTipToe; }
  static void DescribeFields(eng::Fields<LevelTipToe>& f);
};

/// Stacked floors that fall away.
class LevelFallio : public ILevelWithTiles {
 public:
  ENG_COMPONENT(LevelFallio)
  GameModeType GetGameMode() const override { return GameModeType::GameFallio; }
  static void DescribeFields(eng::Fields<LevelFallio>& f);
};

/// Memorise the colours.
class LevelPerfectMatch : public ILevelWithTiles {
 public:
  ENG_COMPONENT(LevelPerfectMatch)
  GameModeType GetGameMode() const override { return GameModeType::GamePerfectMatch; }
  static void DescribeFields(eng::Fields<LevelPerfectMatch>& f);
};

}  // namespace Zarvik::Game
