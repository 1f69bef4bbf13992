/*
 * Registers no asset fields, since the class declares compile-time constants and no data members.
 */
#include "game/flow/tutorials/trellon_show_pushes_tutorial_manager.h"

#include "engine/assets/fields.h"

namespace Quennet::Game {

void TrellonShowPushesTutorialManager::DescribeFields(eng::Fields<TrellonShowPushesTutorialManager>&) {}

}  // namespace Quennet::Game
