/*
 * Moves the map's pivot and keeps its tiles and scroll range current in response to events. On the
 * first frame it refreshes the tiles, puts the pivot at the active tile's z and asks the view to
 * focus there. A later lobby entry, a skipped ad level or, on the meta branch, the meta closing
 * refreshes the tiles again and has the character try to move to the actual tile. Scrolling maps a
 * fraction onto the stretch between the first tile and cameraLimit, which TryToUpdateLimit derives
 * from the character's location.
 */
#include "game/flow/world_map/world_map_manager.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "game/flow/ab_version.h"
#include "game/flow/game_events.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"
#include "meta/orlesk_sdk.h"

namespace Zarvik::Lobby {

bool IsCameraFar(const WorldMapManager& manager, double d) {
  // Without settings the trigger is 0, so any distance counts as far.
  const double trigger = manager.settings ? manager.settings->scrollDistanceTrigger : 0;
  bool far = d >= trigger;
  if (far && manager.mapGenerator && manager.mapGenerator->ActiveTileIsFirst())
    far = manager.GetPivotPosition().z > manager.mapGenerator->FirstTilePosition().z;
  return far;
}

void WorldMapManager::DescribeFields(eng::Fields<WorldMapManager>& f) {
  // cameraLimit is left out because it is computed while the map runs.
  f("worldSpacePivot", &WorldMapManager::worldSpacePivot)("settings", &WorldMapManager::settings)(
      "mapGenerator", &WorldMapManager::mapGenerator);
}

void WorldMapManager::OnCreated() {
  BaseSingleton::OnCreated();
  listening.Add(LobbyWorldMapEvents::MapScroll, Kestrin::Bind<&WorldMapManager::OnScroll>(this));
}

void WorldMapManager::OnFirstFrame() {
  // Registered only now, so the first lobby entry of a run places the character instead of walking it.
  listening.Add(LobbyEvents::PostEnterLobbyStartState, Kestrin::Bind<&WorldMapManager::OnEnterLobby>(this));
  if (Global::ABVersion::Branch() == Global::ABBranch::metaBranch) {
    // The listener tests this Ref on each call instead of relying on a bare this pointer.
    const eng::Ref<WorldMapManager> self(this);
    Orlesk::Meta::OrleskSDK::Api.AddOnMetaCloseListener([self] {
      if (self) self->OnEnterLobby();
    });
  }
  listening.Add(Game::GameEvents::WatchAdsToPlayLevelSkipped,
                Kestrin::Bind<&WorldMapManager::OnWatchAdsToPlayLevelSkipped>(this));
  // Comes before the lookup below, because the refresh is what gives the tiles their level status.
  if (mapGenerator) mapGenerator->UpdateTiles();
  if (worldSpacePivot) {
    if (const WorldMapTile* active = GetActiveLevelTile()) {
      eng::Vector3 p = worldSpacePivot->GetPosition();
      p.z = active->GetTransform()->GetPosition().z;
      worldSpacePivot->SetPosition(p);
    }
  }
  LobbyWorldMapEvents::FocusOnActualTileInstant.Call();
}

void WorldMapManager::OnEnterLobby() {
  if (mapGenerator) mapGenerator->UpdateTiles();
  if (auto* character = WorldMapCharacter::GetInstance()) character->TryMoveToActualTile();
}

void WorldMapManager::OnWatchAdsToPlayLevelSkipped() { OnEnterLobby(); }

void WorldMapManager::OnScroll(float value) {
  if (!worldSpacePivot || !mapGenerator) return;
  const float f = mapGenerator->FirstTilePosition().z;
  eng::Vector3 p = worldSpacePivot->GetPosition();
  // With the first tile at z 2 and the limit at 42, a value of 0.25 gives 2 + 40 * 0.25 = 12.
  p.z = f + (cameraLimit.z - f) * value;
  worldSpacePivot->SetPosition(p);
}

void WorldMapManager::TryToUpdateLimit() {
  const WorldMapCharacter* character = WorldMapCharacter::GetInstance();
  if (!character || !mapGenerator) return;
  const auto location = mapGenerator->GetLocationByWorldZ(character->GetTransform()->GetPosition().z);
  if (!location) return;
  float to = mapGenerator->GetLocationBounds(*location).to;
  // A location ending at z 50 with an offset of 4 gives a limit of 54, or 50 if it is the last
  // one.
  if (*location != mapGenerator->GetLocationsCount() - 1 && settings) to += settings->scrollLimitOffset;
  cameraLimit = eng::Vector3{0, 0, to};
  LobbyWorldMapEvents::MapIsReady.Call();
}

WorldMapTile* WorldMapManager::GetActiveLevelTile() const {
  return mapGenerator ? mapGenerator->GetActiveLevelTile() : nullptr;
}

eng::Vector3 WorldMapManager::GetPivotPosition() const {
  return worldSpacePivot ? worldSpacePivot->GetPosition() : eng::Vector3{};
}

WorldMapTile* WorldMapManager::GetTileByLevelHash(int index) const {
  return mapGenerator ? mapGenerator->GetTile(index) : nullptr;
}

}  // namespace Zarvik::Lobby
