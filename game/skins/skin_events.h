#pragma once
// The character-skin collection's news. Raised at every character-skin unlock (not for tile skins or
// power-ups).
#include "framework/events/hub.h"

namespace Zarvik::Skin {

// clang-format off
#define ZARVIK_SKIN_EVENTS_HUB(X) \
  X(SkinUnlocked, int)
// clang-format on

KESTRIN_DECLARE_HUB(SkinEvents, ZARVIK_SKIN_EVENTS_HUB);

}  // namespace Zarvik::Skin
