/*
 * Makes the camera's settings asset, its state record and the rig's components known to the type
 * registry in one call. The settings asset also gets its own CheckContent hooked into content
 * validation.
 */
#include "game/flow/camera/camera_types.h"

#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "game/flow/camera/camera_background_fade_activator_on_store.h"
#include "game/flow/camera/camera_follower.h"
#include "game/flow/camera/camera_shaker.h"
#include "game/flow/camera/deactivate_on_store_open.h"
#include "game/flow/camera/first_person_camera.h"
#include "game/flow/camera/main_camera.h"
#include "game/flow/camera/main_camera_settings.h"
#include "game/flow/camera/player_camera_giant_zoom.h"
#include "game/flow/camera/rotation_resetor_to_camera_view.h"
#include "game/flow/camera/virtual_rig_camera.h"

namespace Zarvik {

void RegisterCameraTypes() {
  ENG_REGISTER_ASSET(Global::MainCameraSettings);
  // The check is added for the asset's type, next to its registration, so the two should be kept
  // or removed together.
  eng::ContentValidation::AddAssetCheck<Global::MainCameraSettings>(&Global::MainCameraSettings::CheckContent);
  ENG_REGISTER_RECORD(Global::MainCameraSettingsState);
  // The rig, from the outside in: follower, poses, shake, giant zoom; the rig's clocks beside the brain.
  ENG_REGISTER_COMPONENT(Global::CameraFollower);
  ENG_REGISTER_COMPONENT(Global::MainCamera);
  ENG_REGISTER_COMPONENT(Global::CameraShaker);
  ENG_REGISTER_COMPONENT(Game::PlayerCameraGiantZoom);
  ENG_REGISTER_COMPONENT(VirtualRigCamera);
  // The nesting order described above no longer applies from here on: these are the second camera
  // and separate helper components.
  ENG_REGISTER_COMPONENT(Global::FirstPersonCamera);
  ENG_REGISTER_COMPONENT(Global::CameraBackgroundFadeActivatorOnStore);
  ENG_REGISTER_COMPONENT(Global::DeactivateOnStoreOpen);
  ENG_REGISTER_COMPONENT(Global::RotationResetorToCameraView);
}

}  // namespace Zarvik
