/*
 * Registers no asset fields, since the class declares compile-time constants and no data members.
 */
#include "game/flow/tutorials/trellon_show_fuel_tutorial_manager.h"

#include "engine/assets/fields.h"

namespace Quennet::Game {

void TrellonShowFuelTutorialManager::DescribeFields(eng::Fields<TrellonShowFuelTutorialManager>&) {}

}  // namespace Quennet::Game
