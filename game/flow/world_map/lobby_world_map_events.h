#pragma once
// The hub of the lobby's world map: the scroll view, the walk of the character, the camera follower's moves
// and the location the view is in. Parameters follow each name.
#include "engine/math/vector.h"
#include "framework/events/hub.h"

namespace Zarvik::Lobby {

// clang-format off
#define ZARVIK_LOBBY_WORLD_MAP_EVENTS_HUB(X) \
  X(MapIsReady)                              \
  X(MapScroll, float)                        \
  X(MapScrollDistanceChange, float)          \
  X(FocusOnActualTile)                       \
  X(FocusOnActualTileInstant)                \
  X(ForceBreakScrolling)                     \
  X(LockScroll)                              \
  X(UnlockScroll)                            \
  X(RequestHideScroll)                       \
  X(RequestShowScroll)                       \
  X(CharacterStartMove)                      \
  X(CharacterStopMove)                       \
  X(CameraMove, eng::Vector3)                \
  X(ForceUpdateLocationInfo, float)          \
  X(ScrollLocationChange, int)
// clang-format on

// RequestShowScroll undoes RequestHideScroll when a level the lobby asked for could not start.
KESTRIN_DECLARE_HUB(LobbyWorldMapEvents, ZARVIK_LOBBY_WORLD_MAP_EVENTS_HUB);

}  // namespace Zarvik::Lobby
