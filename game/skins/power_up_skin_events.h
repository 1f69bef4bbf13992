#pragma once
// The power-up store's hub: its opening request, its showing and hiding, and the unlock-progress screen
// after a won level; and a racer's power-up starting, running down and ending.
#include "framework/events/hub.h"
#include "game/skins/power_up_type.h"

namespace Zarvik::Game {
class Character;
}  // namespace Zarvik::Game

namespace Zarvik::PowerUpSkin {

// clang-format off
#define ZARVIK_POWER_UP_SKIN_EVENTS_HUB(X) \
  X(RequestSkinStoreShow)                 \
  X(SkinStoreShown)                       \
  X(SkinStoreHidden)                      \
  X(ProgressionSkinUIShown)               \
  X(RequestProgressionSkinUIShow)         \
  X(PowerUpActivated, Game::Character*, PowerUpType)                \
  X(PowerUpProgressChanged, Game::Character*, PowerUpType, float)   \
  X(PowerUpDeactivated, Game::Character*, PowerUpType)
// clang-format on

KESTRIN_DECLARE_HUB(PowerUpSkinEvents, ZARVIK_POWER_UP_SKIN_EVENTS_HUB);

}  // namespace Zarvik::PowerUpSkin
