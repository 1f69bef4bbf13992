/*
 * Adds the power-ups' settings asset and two of their components to the engine's type registry, in
 * a single call that has to come before content using them is loaded.
 */
#include "game/skins/skins_types.h"

#include "engine/assets/type_registry.h"
#include "game/skins/character_pick_up_power_up_trigger_spawn_point.h"
#include "game/skins/power_up_progression_skin_manager.h"
#include "game/skins/power_up_settings_batch.h"

namespace Zarvik {

void RegisterSkinsTypes() {
  ENG_REGISTER_ASSET(PowerUpSkin::PowerUpSettingsBatch);
  ENG_REGISTER_COMPONENT(PowerUpSkin::CharacterPickUpPowerUpTriggerSpawnPoint);
  ENG_REGISTER_COMPONENT(PowerUpSkin::PowerUpProgressionSkinManager);
}

}  // namespace Zarvik
