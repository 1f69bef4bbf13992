/*
 * Registers the components of the lobby settings, and two lobby extras, with the type registry in
 * one call.
 */
#include "game/flow/settings/settings_types.h"

#include "engine/assets/type_registry.h"
#include "game/flow/lobby_extras/activator_on_tiles_skin_store_tab_in_lobby.h"
#include "game/flow/lobby_extras/meta_tutorial_screen.h"
#include "game/flow/settings/settings.h"
#include "game/flow/settings/settings_toggles.h"

namespace Zarvik {

void RegisterSettingsTypes() {
  ENG_REGISTER_COMPONENT(Global::UI::Settings);
  ENG_REGISTER_COMPONENT(Global::UI::SettingsPopUp);
  ENG_REGISTER_COMPONENT(Global::UI::SoundImageToogleButton);
  ENG_REGISTER_COMPONENT(Global::UI::SoundSimpleToogleButton);
  ENG_REGISTER_COMPONENT(Global::UI::VibrationImageToogleButton);
  ENG_REGISTER_COMPONENT(Global::UI::VibrationSimpleToogleButton);
  // These two are declared by the lobby extras headers, not the settings ones, but are registered
  // in the same call.
  ENG_REGISTER_COMPONENT(MetaTutorialScreen);
  ENG_REGISTER_COMPONENT(Lobby::ActivatorOnTilesSkinStoreTabInLobby);
}

}  // namespace Zarvik
