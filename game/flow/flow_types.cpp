#include "game/flow/flow_types.h"

#include "engine/assets/type_registry.h"
#include "game/flow/ab_manager.h"
#include "game/flow/ab_test_editor_settings.h"
#include "game/flow/lobby_hider.h"
#include "game/flow/progress_bar_fill.h"
#include "game/flow/progress_bar_width_change.h"
#include "game/flow/screen_loader.h"
#include "game/flow/screen_loader_fixer.h"
#include "game/flow/sound_manager.h"
#include "game/flow/splash.h"
#include "game/flow/vibration_manager.h"

namespace Zarvik {

void RegisterFlowTypes() {
  // The start scene's loading screen and its bar; the fixer sits in the main scene.
  ENG_REGISTER_COMPONENT(Global::ScreenLoader);
  ENG_REGISTER_COMPONENT(Global::ScreenLoaderFixer);
  ENG_REGISTER_COMPONENT(Global::UI::ProgressBarFill);
  ENG_REGISTER_COMPONENT(Global::UI::ProgressBarWidthChange);
  ENG_REGISTER_COMPONENT(Global::ABManager);
  ENG_REGISTER_ASSET(Global::ABTestEditorSettings);
  // The fade screen sits under the main scene's canvas root; lobby-only objects carry the hideable.
  ENG_REGISTER_COMPONENT(Global::Global::UI::Splash);
  ENG_REGISTER_COMPONENT(Lobby::LobbyHideable);
  ENG_REGISTER_COMPONENT(Lobby::LobbyHider);
  // The main scene's feedback services: interface sounds and haptics.
  ENG_REGISTER_COMPONENT(Global::SoundManager);
  ENG_REGISTER_COMPONENT(Global::VibrationManager);
}

}  // namespace Zarvik
