#pragma once
// What a fuel-race level says of itself beside its template: how many bots race it and how many colour-call
// ticks it has.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace Zarvik::Game {

class LevelTrellonInfos : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(LevelTrellonInfos)

  /// Racers with more fuel may push those with less, the player included.
  bool canBotsPushPlayer = false;
  /// Bots that race in this level.
  int botsCount = 3;
  /// Colour-call ticks of this level.
  int tikCount = 10;

  static void DescribeFields(eng::Fields<LevelTrellonInfos>& f);
};

}  // namespace Zarvik::Game
