#include "game/flow/world_map/world_map_location_handler.h"

#include "engine/assets/fields.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_manager.h"

namespace Zarvik::Lobby {

void WorldMapLocationHandler::DescribeFields(eng::Fields<WorldMapLocationHandler>&) {}

void WorldMapLocationHandler::OnCreated() {
  listening.Add(LobbyWorldMapEvents::ForceUpdateLocationInfo,
                Kestrin::Bind<&WorldMapLocationHandler::TryToUpdateLocation>(this));
}

void WorldMapLocationHandler::OnFirstFrame() {
  manager = eng::Ref<WorldMapManager>(WorldMapManager::GetInstance());
  // Added after the manager's own scroll handler, so it runs first and reads the pivot before it moves.
  listening.Add(LobbyWorldMapEvents::MapScroll, Kestrin::Bind<&WorldMapLocationHandler::OnScroll>(this))
      .Add(LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&WorldMapLocationHandler::OnEnterLobby>(this));
}

void WorldMapLocationHandler::TryToUpdateLocation(float worldZ) {
  if (!manager || !manager->mapGenerator) return;
  const auto location = manager->mapGenerator->GetLocationByWorldZ(worldZ);
  if (!location || *location == currentLocation) return;
  currentLocation = *location;
  LobbyWorldMapEvents::ScrollLocationChange.Call(currentLocation);
}

void WorldMapLocationHandler::OnScroll(float) {
  if (manager) TryToUpdateLocation(manager->GetPivotPosition().z);
}

void WorldMapLocationHandler::OnEnterLobby() {
  // No location is known yet: the theming handlers have no entry -1 to apply.
  if (currentLocation < 0) return;
  LobbyWorldMapEvents::ScrollLocationChange.Call(currentLocation);
}

void WorldMapLocationHandler::OnLocationChange() { OnEnterLobby(); }

}  // namespace Zarvik::Lobby
