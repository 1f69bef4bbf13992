/*
 * Registers the types of the world map and the lobby screen with the engine, so that content can
 * refer to them, and adds a content check for the map generator. It all happens in one call, which
 * has to come before content using these types is loaded.
 */
#include "game/flow/world_map/world_map_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/flow/lobby/start_lobby.h"
#include "game/flow/world_map/world_map_camera.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_control.h"
#include "game/flow/world_map/world_map_fog_handler.h"
#include "game/flow/world_map/world_map_fog_plane_handler.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_location_handler.h"
#include "game/flow/world_map/world_map_location_spawner.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_screen.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"

namespace Zarvik {

void RegisterLobbyTypes() {
  // The world map: its manager sits before the canvas root, its screens under it.
  ENG_REGISTER_ASSET(Lobby::WorldMapSettings);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapManager);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapGenerator);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapTile);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapCharacter);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapCamera);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapLocationHandler);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapFogHandler);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapFogPlaneHandler);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapLocationSpawner);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapControl);
  ENG_REGISTER_COMPONENT(Lobby::WorldMapScreen);
  // Ties the check to the component type, so validation can hand a WorldMapGenerator to
  // CheckContent. That function is static and takes the generator by const reference: it inspects
  // the map and reports through the ContentCheck.
  eng::ContentValidation::AddComponentCheck<Lobby::WorldMapGenerator>(&Lobby::WorldMapGenerator::CheckContent);
  // The lobby screen over it.
  ENG_REGISTER_COMPONENT(Lobby::UI::StartLobby);
}

}  // namespace Zarvik
