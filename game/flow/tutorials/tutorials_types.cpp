/*
 * Registers the tutorial components with the engine's type registry in a single function, grouped
 * as managers, power-up screens, race lesson screens and camera layers. Registration is an
 * explicit list, so a new component in this group needs both its include and its line here.
 */
#include "game/flow/tutorials/tutorials_types.h"

#include "engine/assets/type_registry.h"
#include "game/flow/tutorials/booster_choice_of_3_tutorial_manager.h"
#include "game/flow/tutorials/first_person_camera_layer_on_move_forward_trellon_tutorial.h"
#include "game/flow/tutorials/first_person_camera_layer_on_show_countdown_tutorial.h"
#include "game/flow/tutorials/first_person_camera_layer_on_show_fuel_tutorial.h"
#include "game/flow/tutorials/i_tutorial_screen.h"
#include "game/flow/tutorials/trellon_move_forward_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_countdown_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_countdown_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_finish_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_fuel_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_fuel_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_move_forward_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_pushes_tutorial_manager.h"
#include "game/flow/tutorials/trellon_show_pushes_tutorial_screen.h"
#include "game/flow/tutorials/trellon_show_tutorial_one_hint_screen.h"
#include "game/flow/tutorials/trellon_show_tutorial_screen.h"
#include "game/flow/tutorials/tutorial_activate_power_up_screen.h"
#include "game/flow/tutorials/tutorial_buy_power_up_screen.h"
#include "game/flow/tutorials/tutorial_finger.h"

namespace Zarvik {

// The function is in Zarvik while most of the types are in Quennet::Game, hence the full names.
void RegisterTutorialsTypes() {
  // The managers: when each lesson is due, and its stored flag.
  ENG_REGISTER_COMPONENT(Quennet::Game::BoosterChoiceOf3TutorialManager);
  ENG_REGISTER_COMPONENT(Quennet::Game::TrellonShowFinishTutorialManager);
  // The concrete manager is listed; the hint manager template it derives from has no entry of its
  // own.
  ENG_REGISTER_COMPONENT(Quennet::Game::TrellonShowFuelTutorialManager);
  ENG_REGISTER_COMPONENT(Quennet::Game::TrellonShowCountdownTutorialManager);
  ENG_REGISTER_COMPONENT(Quennet::Game::TrellonShowPushesTutorialManager);
  ENG_REGISTER_COMPONENT(Quennet::Game::TrellonMoveForwardTutorialManager);
  // The spotlight screens of the power-up choice.
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TutorialFinger);
  // Base of the two screens that follow; their field lists inherit from it.
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::ITutorialScreen);
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TutorialBuyPowerUpScreen);
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TutorialActivatePowerUpScreen);
  // The fuel race's lesson screens and the two bases they share.
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TrellonShowTutorialScreen);
  // Builds on the screen above, and the fuel and pushes screens inherit its field list.
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TrellonShowTutorialOneHintScreen);
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TrellonShowCountdownTutorialScreen);
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TrellonShowFuelTutorialScreen);
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TrellonShowPushesTutorialScreen);
  // Derives straight from TrellonShowTutorialScreen, because it plays two hints and the one-hint
  // base handles one.
  ENG_REGISTER_COMPONENT(Quennet::Game::UI::TrellonShowMoveForwardTutorialScreen);
  // What the first-person camera lifts in front of its backdrop.
  ENG_REGISTER_COMPONENT(Zarvik::FirstPersonCameraLayerOnMoveForwardTrellonTutorial);
  ENG_REGISTER_COMPONENT(Zarvik::FirstPersonCameraLayerOnShowCountdownTutorial);
  // The pushes lesson has no layer component in this list; its screen returns null for both the
  // started and the finished event.
  ENG_REGISTER_COMPONENT(Zarvik::FirstPersonCameraLayerOnShowFuelTutorial);
}

}  // namespace Zarvik
