/*
 * Ties each tuning value to the name it has in the asset's data.
 */
#include "game/flow/world_map/world_map_settings.h"

#include "engine/assets/fields.h"

namespace Zarvik::Lobby {

void WorldMapSettings::DescribeFields(eng::Fields<WorldMapSettings>& f) {
  // The string identifies the value and is separate from the C++ name, so a renamed member can
  // keep its string and go on matching existing data. A new setting needs an entry here besides
  // its member in the class.
  f("scrollPerMeter", &WorldMapSettings::scrollPerMeter)("scrollDistanceTrigger",
                                                         &WorldMapSettings::scrollDistanceTrigger)(
      "scrollLimitOffset", &WorldMapSettings::scrollLimitOffset)("cameraFollowSpeed",
                                                                 &WorldMapSettings::cameraFollowSpeed)(
      "cameraFollowPlayerSpeed", &WorldMapSettings::cameraFollowPlayerSpeed)(
      "cameraColorChangeDuration", &WorldMapSettings::cameraColorChangeDuration)(
      "fogPlaneChangeDuration", &WorldMapSettings::fogPlaneChangeDuration)(
      "characterTileMovementSpeed", &WorldMapSettings::characterTileMovementSpeed)(
      "characterTileMovementDurationLimit", &WorldMapSettings::characterTileMovementDurationLimit);
}

}  // namespace Zarvik::Lobby
