#pragma once
// Where a level places a power-up pick-up. Placing and picking up come with the power-ups' own work; the game
// settings' authoring check counts these among a level template's children.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"

namespace Zarvik::PowerUpSkin {

class CharacterPickUpPowerUpTriggerSpawnPoint : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterPickUpPowerUpTriggerSpawnPoint)
};

}  // namespace Zarvik::PowerUpSkin
