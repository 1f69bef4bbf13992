/*
 * Registers the countdown, in-game and outcome screen types with the engine's type registry, all
 * from one function. It includes the header of every type it names, and holds no state of its own.
 */
#include "game/flow/screens/screens_types.h"

#include "engine/assets/type_registry.h"
#include "game/flow/countdown_manager.h"
#include "game/flow/countdown_settings.h"
#include "game/flow/screens/back_to_home_screen.h"
#include "game/flow/screens/bots_indicators_holder.h"
#include "game/flow/screens/countdown.h"
#include "game/flow/screens/game_input_showcase.h"
#include "game/flow/screens/game_joystick.h"
#include "game/flow/screens/game_screen.h"
#include "game/flow/screens/info_text.h"
#include "game/flow/screens/level_text.h"
#include "game/flow/screens/lose.h"
#include "game/flow/screens/next_level_text.h"
#include "game/flow/screens/off_screen_target_indicator.h"
#include "game/flow/screens/success.h"
#include "game/flow/screens/video_lose.h"
#include "game/flow/screens/video_stamp.h"
#include "game/flow/screens/video_success.h"

namespace Zarvik {

// The names are resolved from inside namespace Zarvik, so Game::UI::Game is the class Game in
// Zarvik::Game::UI, while Fennick and Korvel are namespaces of their own. A type added to these
// screens needs both its include above and a line here.
void RegisterFlowScreensTypes() {
  // The countdown: its timing, the manager (off the UI layer) and its screen.
  ENG_REGISTER_ASSET(Fennick::CountdownSettings);
  // Registered as a component, unlike the settings above it, which are an asset.
  ENG_REGISTER_COMPONENT(Fennick::CountdownManager);
  ENG_REGISTER_COMPONENT(Fennick::UI::Countdown);
  // The level's head-up screens, the bot arrows, the level texts and the pooled "+1".
  ENG_REGISTER_COMPONENT(Game::UI::Game);
  ENG_REGISTER_COMPONENT(Game::UI::BotsIndicatorsHolder);
  ENG_REGISTER_COMPONENT(Game::UI::GameInputShowcase);
  ENG_REGISTER_COMPONENT(Game::UI::GameJoystick);
  // This one lives in Zarvik::Game and not in its UI namespace, although it drives a UI rect.
  ENG_REGISTER_COMPONENT(Game::OffScreenTargetIndicator);
  ENG_REGISTER_COMPONENT(Game::UI::LevelText);
  ENG_REGISTER_COMPONENT(Game::UI::NextLevelText);
  ENG_REGISTER_COMPONENT(Game::UI::InfoText);
  // The outcome screens and the pause pop-up.
  ENG_REGISTER_COMPONENT(Game::UI::Success);
  ENG_REGISTER_COMPONENT(Game::UI::Lose);
  // The three video types come from Korvel::UI and are registered beside the plain Success and
  // Lose screens, which they do not replace here.
  ENG_REGISTER_COMPONENT(Korvel::UI::VideoStamp);
  ENG_REGISTER_COMPONENT(Korvel::UI::VideoLose);
  ENG_REGISTER_COMPONENT(Korvel::UI::VideoSuccess);
  ENG_REGISTER_COMPONENT(Global::UI::BackToHomeScreen);
}

}  // namespace Zarvik
