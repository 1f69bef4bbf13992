#pragma once
// The start-of-level power-up choice, on the templates that offer it. While the choice is on the level, the
// game state leaves the countdown to it: the choice requests the countdown once a power-up is chosen. The
// choice itself comes with the racers' own work.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace Zarvik::Game {

class LevelBoosterSelection : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(LevelBoosterSelection)
};

}  // namespace Zarvik::Game
