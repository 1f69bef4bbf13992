/*
 * Fits the lobby camera to the location in view, using that location's fog settings. A location
 * change sets the far clip to the fog's end distance at once and fades the background to the fog
 * colour; entering the game state replaces the far clip with a fixed one.
 */
#include "game/flow/world_map/world_map_camera.h"

#include "engine/assets/fields.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_fog_handler.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/levels/location_settings.h"

namespace Zarvik::Lobby {

void WorldMapCamera::DescribeFields(eng::Fields<WorldMapCamera>& f) {
  f("cameraComponent", &WorldMapCamera::cameraComponent)("virtualCamera", &WorldMapCamera::virtualCamera);
}

void WorldMapCamera::OnCreated() {
  listening.Add(LobbyWorldMapEvents::ScrollLocationChange, Kestrin::Bind<&WorldMapCamera::OnLocationChange>(this))
      .Add(Game::GameEvents::EnterGameState, Kestrin::Bind<&WorldMapCamera::OnEnterGameState>(this));
}

void WorldMapCamera::OnLocationChange(int locationIndex) {
  const Game::WorldFogSettings* fog = FindWorldFogSettings(locationIndex);
  // An index without a location leaves the far clip and a running fade as they were.
  if (!fog) return;
  if (virtualCamera) virtualCamera->SetFarClipPlane(fog->endDist);
  // The old fade ends before a new one starts, so two tweens do not write the same background; the
  // new one starts from the colour the camera has now.
  colorTween.Kill(false);
  if (!cameraComponent) return;
  const WorldMapManager* manager = WorldMapManager::GetInstance();
  const float duration = manager && manager->settings ? manager->settings->cameraColorChangeDuration : 0;
  eng::Camera* camera = cameraComponent.Get();
  colorTween = eng::Engine::Current()
                   ->Tweens()
                   .To([camera] { return camera->GetBackgroundColor(); },
                       [camera](eng::Color c) { camera->SetBackgroundColor(c); }, fog->color, duration)
                   .SetTarget(camera);
}

void WorldMapCamera::OnEnterGameState() {
  // Holds until the next location change sets a fog distance again.
  if (virtualCamera) virtualCamera->SetFarClipPlane(1000);
}

}  // namespace Zarvik::Lobby
