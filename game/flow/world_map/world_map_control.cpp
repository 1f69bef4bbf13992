/*
 * Links the lobby's scroll view to the world map in both directions. When the map is ready, it
 * caches the manager and generator, sizes the content and focuses on the active tile. Focusing in
 * code and dragging by the player both end in the same two events, first the normalized scroll
 * position and then the pivot's distance from the active tile. Other hub events lock, unlock, show
 * or hide the control.
 */
#include "game/flow/world_map/world_map_control.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_generator.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"

namespace Zarvik::Lobby {

void WorldMapControl::DescribeFields(eng::Fields<WorldMapControl>& f) {
  f.Inherit<Kestrin::UI::CanvasElement>()("content", &WorldMapControl::content)("scroll", &WorldMapControl::scroll);
}

// Walk events and explicit lock requests share one pair of handlers; lobby state changes and hide
// or show requests share another. Hiding for either reason therefore also detaches the scroll
// listener.
void WorldMapControl::Subscribe() {
  // Kept for the whole run: the control listens while hidden.
  listening.Add(LobbyWorldMapEvents::MapIsReady, Kestrin::Bind<&WorldMapControl::Initialize>(this))
      .Add(LobbyWorldMapEvents::FocusOnActualTile, Kestrin::Bind<&WorldMapControl::FocusOnActualTile>(this))
      .Add(LobbyWorldMapEvents::ForceBreakScrolling, Kestrin::Bind<&WorldMapControl::StopScrolling>(this))
      .Add(LobbyWorldMapEvents::CharacterStartMove, Kestrin::Bind<&WorldMapControl::Lock>(this))
      .Add(LobbyWorldMapEvents::CharacterStopMove, Kestrin::Bind<&WorldMapControl::Unlock>(this))
      .Add(LobbyWorldMapEvents::LockScroll, Kestrin::Bind<&WorldMapControl::Lock>(this))
      .Add(LobbyWorldMapEvents::UnlockScroll, Kestrin::Bind<&WorldMapControl::Unlock>(this))
      .Add(LobbyWorldMapEvents::RequestHideScroll, Kestrin::Bind<&WorldMapControl::OnExitLobby>(this))
      .Add(LobbyWorldMapEvents::RequestShowScroll, Kestrin::Bind<&WorldMapControl::OnEnterLobby>(this))
      .Add(LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&WorldMapControl::OnEnterLobby>(this))
      .Add(LobbyEvents::ExitLobbyStartState, Kestrin::Bind<&WorldMapControl::OnExitLobby>(this));
}

void WorldMapControl::StopScrolling() {
  if (scroll) scroll->StopMovement();
}

void WorldMapControl::OnEnterLobby() {
  Show();
  if (!scroll) return;
  // One listener at a time: entering twice without leaving must not double the scroll notices.
  scroll->onValueChanged.RemoveAllListeners();
  const eng::Ref<WorldMapControl> self(this);
  scroll->onValueChanged.AddListener(
      [self](float v) {
        if (self) self->OnMove(v);
      },
      this);
}

void WorldMapControl::OnExitLobby() {
  Hide();
  if (scroll) scroll->onValueChanged.RemoveAllListeners();
}

void WorldMapControl::Initialize() {
  // The order matters: both refreshes depend on the generator, which comes from the manager.
  // RefreshBounds already focuses, but on the position known before this call, so a second focus
  // follows once the active tile has been read.
  manager = eng::Ref<WorldMapManager>(WorldMapManager::GetInstance());
  generator = manager ? manager->mapGenerator : eng::Ref<WorldMapGenerator>();
  RefreshBounds();
  RefreshActualTile();
  FocusOn(currentTilePosition);
}

void WorldMapControl::RefreshBounds() {
  if (!manager || !generator) return;
  const float perMeter = manager->settings ? manager->settings->scrollPerMeter : 0;
  // With the first tile at z 0, a limit at z 120 and 10 scroll units per metre, the content is
  // 1200 tall. The absolute value keeps the height positive whichever way the limit lies.
  size = std::abs(generator->FirstTilePosition().z - manager->cameraLimit.z) * perMeter;
  if (content) content->SetSizeDelta(eng::Vector2{0, size});
  // The same world position maps to another normalized value once the limit has changed, so the
  // focus is applied again.
  FocusOn(currentTilePosition);
}

void WorldMapControl::RefreshActualTile() {
  const WorldMapTile* tile = generator ? generator->GetActiveLevelTile() : nullptr;
  // With no tile to read, the last known position and point stay in use.
  if (!tile) return;
  currentTilePosition = tile->GetTransform()->GetPosition();
  currentTilePoint = currentTilePosition.z;
}

void WorldMapControl::FocusOnActualTile() {
  RefreshActualTile();
  FocusOn(currentTilePosition);
}

void WorldMapControl::FocusOn(eng::Vector3 position) {
  if (!manager) return;
  // z over the limit's z: this agrees with the manager's pivot mapping because the first tile sits at z 0.
  const float limit = manager->cameraLimit.z;
  // With a limit of 120, a tile at z 30 gives 0.25 and one at z 150 is held at 1. A limit of 0
  // gives 0 instead of dividing by zero.
  const float v = limit == 0 ? 0 : std::clamp(position.z / limit, 0.0f, 1.0f);
  // Listeners are told what the scroll view reports after the write, or the computed value when
  // there is no scroll view.
  float read = v;
  if (scroll) {
    scroll->SetNormalizedPosition(v);
    read = scroll->GetNormalizedPosition();
  }
  // Keep this order: HandleDistance reads the manager's pivot, and MapScroll gives listeners the
  // new position before that reading.
  LobbyWorldMapEvents::MapScroll.Call(read);
  HandleDistance();
}

// Moves the scroll view without raising MapScroll or the distance event itself, unlike FocusOn.
void WorldMapControl::UpdateCurrentPosition(float value) {
  if (scroll) scroll->SetNormalizedPosition(value);
}

void WorldMapControl::HandleDistance() {
  if (!manager) return;
  LobbyWorldMapEvents::MapScrollDistanceChange.Call(std::abs(manager->GetPivotPosition().z - currentTilePoint));
}

// The listener's argument is ignored; the position is read back from the scroll view, as in
// FocusOn.
void WorldMapControl::OnMove(float) {
  LobbyWorldMapEvents::MapScroll.Call(scroll ? scroll->GetNormalizedPosition() : 0);
  HandleDistance();
}

}  // namespace Zarvik::Lobby
