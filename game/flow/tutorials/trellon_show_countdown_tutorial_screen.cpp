/*
 * Describes the fields of the one-hint screen; the template between the two adds none.
 */
#include "game/flow/tutorials/trellon_show_countdown_tutorial_screen.h"

#include "engine/assets/fields.h"

namespace Quennet::Game::UI {

void TrellonShowCountdownTutorialScreen::DescribeFields(eng::Fields<TrellonShowCountdownTutorialScreen>& f) { f.Inherit<TrellonShowTutorialOneHintScreen>(); }

}  // namespace Quennet::Game::UI
