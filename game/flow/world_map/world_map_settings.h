#pragma once
// The world map's tuning, referenced by the manager in the scene (not one of the auto-loaded settings).
#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"

namespace Zarvik::Lobby {

class WorldMapSettings : public eng::Asset {
 public:
  /// Scroll-content units per world metre.
  float scrollPerMeter = 10;
  /// Metres from the character at which the camera leaves it for the pivot.
  float scrollDistanceTrigger = 4;
  /// Metres past the end of the character's location the player may scroll, except in the last location.
  float scrollLimitOffset = 4;
  float cameraFollowSpeed = 5;
  float cameraFollowPlayerSpeed = 10;
  float cameraColorChangeDuration = 1;
  /// Kept for the editor's data; the fog plane changes over cameraColorChangeDuration.
  float fogPlaneChangeDuration = 1;
  /// Metres per second.
  float characterTileMovementSpeed = 4;
  /// Seconds: the longest walk between two tiles.
  float characterTileMovementDurationLimit = 2;

  static void DescribeFields(eng::Fields<WorldMapSettings>& f);
};

}  // namespace Zarvik::Lobby
