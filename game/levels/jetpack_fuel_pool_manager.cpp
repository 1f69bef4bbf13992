/*
 * Builds the fuel race's pool once, at creation, from the template in the game settings. Missing
 * settings and an unset template end the same way: an error is logged and GetPool keeps returning
 * null, so callers must test it.
 */
#include "game/levels/jetpack_fuel_pool_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "framework/core/scriptable_manager.h"
#include "game/flow/game_settings.h"

namespace Zarvik::Game {

void JetpackFuelPoolManager::OnCreated() {
  BaseSingleton::OnCreated();
  const eng::Template* fuel = nullptr;
  try {
    fuel = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().gameTrellonSettings.jetpackFuelTemplate;
  } catch (const std::out_of_range&) {
    // No game settings: reported below as no template.
  }
  if (!fuel) {
    eng::Log::Error("The game settings name no jetpackFuelTemplate: the fuel race has no fuel.", this);
    return;
  }
  pool = std::make_unique<Grotmar::TemplatesPool<CharacterJetpackFuel>>(*fuel);
}

}  // namespace Zarvik::Game
