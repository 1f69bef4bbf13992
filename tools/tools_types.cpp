/*
 * Registers the game's types first, then runs the tools' area functions in list order.
 */
#include "tools/tools_types.h"

#include <initializer_list>

#include "game/game_types.h"

namespace Tools {

void RegisterToolsTypes() {
  Zarvik::RegisterGameTypes();
  for (auto area : {RegisterSamplesTypes, RegisterRaceDriverTypes, RegisterMovingBackgroundTypes}) area();
}

}  // namespace Tools
