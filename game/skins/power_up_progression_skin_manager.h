#pragma once
// The power-up unlock progression as the level-end offer sees it. Until the progression itself is built
// there is nothing to own, so every power-up counts as unlocked unless some are marked as still locked.
#include "engine/assets/type_registry.h"
#include "framework/core/singleton.h"

namespace Zarvik::PowerUpSkin {

class PowerUpProgressionSkinManager : public Kestrin::BaseSingleton<PowerUpProgressionSkinManager> {
 public:
  ENG_COMPONENT(PowerUpProgressionSkinManager)

  /// Power-ups of the progression not owned yet.
  int lockedCount = 0;

  /// Every power-up of the unlock progression is owned.
  bool IsAllSkinsUnlocked() const { return lockedCount <= 0; }
};

}  // namespace Zarvik::PowerUpSkin
