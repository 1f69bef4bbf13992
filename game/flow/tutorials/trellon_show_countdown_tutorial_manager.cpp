/*
 * Describes no fields; the countdown hint manager's behaviour comes from its template base.
 */
#include "game/flow/tutorials/trellon_show_countdown_tutorial_manager.h"

#include "engine/assets/fields.h"

namespace Quennet::Game {

void TrellonShowCountdownTutorialManager::DescribeFields(eng::Fields<TrellonShowCountdownTutorialManager>&) {}

}  // namespace Quennet::Game
