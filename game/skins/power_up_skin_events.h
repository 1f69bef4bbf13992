#pragma once
// The power-up store's hub: its opening request, its showing and hiding, and the unlock-progress screen
// after a won level.
#include "framework/events/hub.h"

namespace Zarvik::PowerUpSkin {

// clang-format off
#define ZARVIK_POWER_UP_SKIN_EVENTS_HUB(X) \
  X(RequestSkinStoreShow)                 \
  X(SkinStoreShown)                       \
  X(SkinStoreHidden)                      \
  X(ProgressionSkinUIShown)               \
  X(RequestProgressionSkinUIShow)
// clang-format on

KESTRIN_DECLARE_HUB(PowerUpSkinEvents, ZARVIK_POWER_UP_SKIN_EVENTS_HUB);

}  // namespace Zarvik::PowerUpSkin
