/*
 * Makes the driver and its autopilot known to the type registry, as one area of
 * RegisterToolsTypes.
 */
#include "engine/assets/type_registry.h"
#include "tools/race_driver/autopilot.h"
#include "tools/race_driver/race_driver.h"
#include "tools/tools_types.h"

namespace Tools {

void RegisterRaceDriverTypes() {
  ENG_REGISTER_COMPONENT(RaceDriver);
  ENG_REGISTER_COMPONENT(Autopilot);
}

}  // namespace Tools
