/*
 * Adds no fields of its own and takes over the list of the one-hint screen.
 */
#include "game/flow/tutorials/trellon_show_pushes_tutorial_screen.h"

#include "engine/assets/fields.h"

namespace Quennet::Game::UI {

void TrellonShowPushesTutorialScreen::DescribeFields(eng::Fields<TrellonShowPushesTutorialScreen>& f) { f.Inherit<TrellonShowTutorialOneHintScreen>(); }

}  // namespace Quennet::Game::UI
