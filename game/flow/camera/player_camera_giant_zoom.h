#pragma once
// Moves its object back along its local z while the player is a giant and forward again afterwards; leaving
// the level or resetting it puts it back at once.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/flow/camera/main_camera_settings.h"

namespace Zarvik::Game {

class PlayerCameraGiantZoom : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(PlayerCameraGiantZoom)

  /// Tweens the local z to `distance` from wherever it is now, stopping a running zoom.
  void ZoomOut(float distance);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnAfterGenerationReset();
  void OnExitGameState();
  void OnPlayerEnterGiantState();
  void OnPlayerExitGiantState();
  void ResetZoom();

  const Global::MainCameraSettings::CameraGameSettings* settings = nullptr;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
