#include "game/flow/flow_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/flow/ab_manager.h"
#include "game/flow/ab_test_editor_settings.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_mode_settings.h"
#include "game/flow/game_settings.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/level_reward_manager.h"
#include "game/flow/levels_manager.h"
#include "game/flow/lobby_hider.h"
#include "game/flow/progress_bar_fill.h"
#include "game/flow/progress_bar_width_change.h"
#include "game/flow/screen_loader.h"
#include "game/flow/screen_loader_fixer.h"
#include "game/flow/sound_manager.h"
#include "game/flow/info_screens/info_screen.h"
#include "game/flow/info_screens/info_screen_views.h"
#include "game/flow/splash.h"
#include "game/flow/vibration_manager.h"

namespace Zarvik {

void RegisterFlowTypes() {
  // The main state machine and the level's managers live in the main scene.
  ENG_REGISTER_COMPONENT(Global::GlobalGameManager);
  ENG_REGISTER_COMPONENT(Game::LevelsManager);
  ENG_REGISTER_COMPONENT(Game::GenerationManager);
  ENG_REGISTER_COMPONENT(Game::LevelRewardManager);
  ENG_REGISTER_COMPONENT(Game::FinishPedestalManager);
  // The game's tuning and the modes' display data, checked where they load.
  ENG_REGISTER_ASSET(Game::GameSettings);
  ENG_REGISTER_ASSET(Game::GameModeSettings);
  eng::ContentValidation::AddAssetCheck<Game::GameSettings>(&Game::GameSettings::CheckContent);
  eng::ContentValidation::AddAssetCheck<Game::GameModeSettings>(&Game::GameModeSettings::CheckContent);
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
  // The in-level info boards and what they show.
  ENG_REGISTER_COMPONENT(Game::InfoScreen);
  ENG_REGISTER_COMPONENT(Game::InfoScreenDefaultInfo);
  ENG_REGISTER_COMPONENT(Game::InfoScreenDefaultTriviaInfo);
  ENG_REGISTER_COMPONENT(Game::InfoScreenPerfectMatchInfo);
}

}  // namespace Zarvik
