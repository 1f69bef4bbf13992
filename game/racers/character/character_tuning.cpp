/*
 * Returns a reference to the character block of the settings asset, or to one default-built copy,
 * made on first need, when the lookup throws.
 */
#include "game/racers/character/character_tuning.h"

#include <exception>

#include "framework/core/scriptable_manager.h"

namespace Zarvik::Game {

const GameSettings::CharacterSettings& CharacterTuning() {
  try {
    return Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().characterSettings;
  } catch (const std::exception&) {
    static const GameSettings::CharacterSettings defaults;
    return defaults;
  }
}

}  // namespace Zarvik::Game
