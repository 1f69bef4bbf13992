#pragma once
// The fuel race's level classes: a colour-call race over tile islands whose gaps only jetpack flight
// crosses. They play exactly as their colour-call parents and differ in the mode alone; what the fuel race
// adds lives on the template beside them (LevelTrellonInfos, JetpackFuelSpawnController).
#include "engine/assets/type_registry.h"
#include "game/levels/colour_call/default_levels.h"

namespace Zarvik::Game {

/// The fuel race: the colour-call race on islands crossed by jetpack.
class LevelTrellon : public LevelDefault {
 public:
  ENG_COMPONENT(LevelTrellon)
  GameModeType GetGameMode() const override { return GameModeType::GameTrellon; }
  static void DescribeFields(eng::Fields<LevelTrellon>& f);
};

/// The fuel race with hand-laid colours.
class LevelTrellonWithPredefinedColors : public LevelDefaultWithPredefinedColors {
 public:
  ENG_COMPONENT(LevelTrellonWithPredefinedColors)
  GameModeType GetGameMode() const override { return GameModeType::GameTrellon; }
  static void DescribeFields(eng::Fields<LevelTrellonWithPredefinedColors>& f);
};

}  // namespace Zarvik::Game
