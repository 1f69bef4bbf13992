#pragma once
// Shakes its object about its parent when the player pushes another racer or is hit; a level reset stops it
// and puts it back in the centre.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/flow/camera/main_camera_settings.h"

namespace Zarvik::Global {

class CameraShaker : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CameraShaker)

  /// Stops the running shake and starts this one from the centre.
  void Shake(const MainCameraSettings::ShakeSettings& shake);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnAfterGenerationReset();
  void OnCharactersHitAnotherCharacter(eng::Vector3 point);
  void OnPlayerHitByObstacle(eng::Vector3 point);
  void OnPlayerHitByCharacter(eng::Vector3 point);

  const MainCameraSettings* settings = nullptr;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global
