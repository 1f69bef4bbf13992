/*
 * Fades the fog plane's material to the colour and intensity of the location in view. It takes its
 * duration from the same map setting as the camera's background fade, so plane and background
 * change at the same pace.
 */
#include "game/flow/world_map/world_map_fog_plane_handler.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_fog_handler.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/levels/location_settings.h"

namespace Zarvik::Lobby {

// Resolved once and shared, so the tween's getter and setter need no lookup by name on each step.
const int WorldMapFogPlaneHandler::Intensity = eng::PropertyToID("_Intensity");

void WorldMapFogPlaneHandler::DescribeFields(eng::Fields<WorldMapFogPlaneHandler>& f) {
  f("rendererComponent", &WorldMapFogPlaneHandler::rendererComponent);
}

void WorldMapFogPlaneHandler::OnCreated() {
  listening.Add(LobbyWorldMapEvents::ScrollLocationChange,
                Kestrin::Bind<&WorldMapFogPlaneHandler::OnLocationChange>(this));
}

void WorldMapFogPlaneHandler::OnLocationChange(int locationIndex) {
  // Both fades stop before the lookup, so an unknown location or a missing renderer leaves the
  // plane at the tint it had reached.
  colorTween.Kill(false);
  intencityTween.Kill(false);
  const Game::WorldFogSettings* fog = FindWorldFogSettings(locationIndex);
  if (!fog || !rendererComponent) return;
  const WorldMapManager* manager = WorldMapManager::GetInstance();
  // With no manager or settings the duration is 0, and the new tint is still applied through the
  // tweens.
  const float duration = manager && manager->settings ? manager->settings->cameraColorChangeDuration : 0;
  eng::Material* material = rendererComponent->GetMaterial();
  if (!material) return;
  const eng::Ref<eng::Renderer> owner = rendererComponent;
  auto& tweens = eng::Engine::Current()->Tweens();
  colorTween = tweens
                   .To([material] { return material->GetColor(); }, [material](eng::Color c) { material->SetColor(c); },
                       fog->fogPlaneColor, duration)
                   .SetTarget(owner.Get());
  // Runs beside the colour fade with an equal duration, so tint and strength arrive together.
  intencityTween = tweens
                       .To([material] { return material->GetFloat(Intensity); },
                           [material](float v) { material->SetFloat(Intensity, v); }, fog->fogPlaneIntencity, duration)
                       .SetTarget(owner.Get());
}

}  // namespace Zarvik::Lobby
