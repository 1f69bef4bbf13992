/*
 * Slides its object along local z as the player enters and leaves the giant state. Giant events
 * start a tween through ZoomOut, while a level reset or exit goes through ResetZoom, which jumps
 * to 0.
 */
#include "game/flow/camera/player_camera_giant_zoom.h"

#include "engine/core/transform.h"
#include "game/flow/game_events.h"

namespace Zarvik::Game {

void PlayerCameraGiantZoom::OnCreated() {
  // Fetched before subscribing, because the giant handlers read it without a null check.
  settings = &Kestrin::ScriptableManager::GetSettingsAsset<Global::MainCameraSettings>().gameSettings;
  using S = PlayerCameraGiantZoom;
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&S::OnAfterGenerationReset>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&S::OnExitGameState>(this))
      .Add(GameEvents::PlayerEnterGiantState, Kestrin::Bind<&S::OnPlayerEnterGiantState>(this))
      .Add(GameEvents::PlayerExitGiantState, Kestrin::Bind<&S::OnPlayerExitGiantState>(this));
}

void PlayerCameraGiantZoom::OnDestroyed() { listening.Clear(); }

void PlayerCameraGiantZoom::ResetZoom() {
  // The tween must stop first, or it would go on moving z away from 0.
  KillSequences(false);
  SetLocalPositionZ(0);
}

void PlayerCameraGiantZoom::OnAfterGenerationReset() { ResetZoom(); }
void PlayerCameraGiantZoom::OnExitGameState() { ResetZoom(); }
void PlayerCameraGiantZoom::OnPlayerEnterGiantState() { ZoomOut(settings->giantZoomDistance); }
void PlayerCameraGiantZoom::OnPlayerExitGiantState() { ZoomOut(0); }

void PlayerCameraGiantZoom::ZoomOut(float distance) {
  KillSequences(false);
  // The time is fixed whatever the distance left: with the defaults, leaving the giant state at z
  // -1.2 still takes 0.5 seconds to reach 0.
  Sequence({MoveLocalZ(distance, settings->giantZoomTime).SetEase(settings->giantZoomEase)});
}

}  // namespace Zarvik::Game
