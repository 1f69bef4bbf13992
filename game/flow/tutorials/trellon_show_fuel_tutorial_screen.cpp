/*
 * Adds no fields of its own and takes over the list of the one-hint screen.
 */
#include "game/flow/tutorials/trellon_show_fuel_tutorial_screen.h"

#include "engine/assets/fields.h"

namespace Quennet::Game::UI {

void TrellonShowFuelTutorialScreen::DescribeFields(eng::Fields<TrellonShowFuelTutorialScreen>& f) { f.Inherit<TrellonShowTutorialOneHintScreen>(); }

}  // namespace Quennet::Game::UI
