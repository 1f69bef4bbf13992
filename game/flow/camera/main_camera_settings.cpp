/*
 * Takes the editor's pose snapshots, names the asset's fields and checks its content. An edit
 * reaches OnEditorValidate, which goes through the game and lobby groups to TrySaveState; there a
 * ticked pose takes its fov from the scene's camera and its placement from the rig, while a pose
 * without the tick keeps its values.
 */
#include "game/flow/camera/main_camera_settings.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/flow/camera/main_camera.h"

namespace Zarvik::Global {

// Copies as the derived type, so a copy made through a base pointer keeps saveState along with the
// base pose.
std::unique_ptr<Kestrin::StateMachineCameraState> MainCameraSettingsState::Clone() const {
  return std::make_unique<MainCameraSettingsState>(*this);
}

void MainCameraSettingsState::DescribeFields(eng::Fields<MainCameraSettingsState>& f) {
  f.Inherit<Kestrin::StateMachineCameraState>()("saveState", &MainCameraSettingsState::saveState);
}

void MainCameraSettings::ShakeSettings::DescribeFields(eng::Fields<ShakeSettings>& f) {
  f("duration", &ShakeSettings::duration)("strength", &ShakeSettings::strength)("vibrato", &ShakeSettings::vibrato)(
      "fadeOut", &ShakeSettings::fadeOut);
}

void MainCameraSettings::CameraSettings::TrySaveState(MainCameraSettingsState* state) {
  if (!state || !state->saveState) return;
  // Cleared before the lookups, so one tick gives one attempt: with no scene open the request is
  // used up and the pose keeps its old values. Left set, it would overwrite the pose on every
  // later edit.
  state->saveState = false;
  eng::Camera* camera = FindComponentOnScene<eng::Camera>();
  MainCamera* rig = FindComponentOnScene<MainCamera>();
  if (camera) state->fov = camera->GetFieldOfView();
  if (rig) {
    // Local values, relative to the rig's parent. Camera and rig are looked up separately, so a
    // scene with only one of them fills only its part of the pose.
    state->localPosition = rig->GetTransform()->GetLocalPosition();
    state->localRotation = rig->GetTransform()->GetLocalEulerAngles();
  }
}

// The list must name every pose of the group: one left out would keep its tick and never take a
// snapshot.
void MainCameraSettings::CameraGameSettings::TrySaveStates() {
  for (MainCameraSettingsState* s : {&stateStart, &stateCountdown, &stateGame, &stateSucceed, &stateLose,
                                     &stateArenaSucceed, &stateArenaLose, &stateFallioGame, &stateFallioSucceed,
                                     &stateFallioLose, &stateTrellonGame})
    TrySaveState(s);
}

void MainCameraSettings::CameraGameSettings::DescribeFields(eng::Fields<CameraGameSettings>& f) {
  using C = CameraGameSettings;
  // CheckContent spells out the path of stateCountdown by hand, so renaming that field means
  // changing both places.
  f("additionalGameRotation", &C::additionalGameRotation)("rotationLerp", &C::rotationLerp)(
      "positionLerp", &C::positionLerp)("positionLoseLerp", &C::positionLoseLerp)("baseFov", &C::baseFov)(
      "runFov", &C::runFov)("fovLerp", &C::fovLerp)("giantZoomDistance", &C::giantZoomDistance)(
      "giantZoomTime", &C::giantZoomTime)("giantZoomEase", &C::giantZoomEase)(
      "hitAnotherCharacterShake", &C::hitAnotherCharacterShake)("hitByObstacleShake", &C::hitByObstacleShake)(
      "stateStart", &C::stateStart)("stateCountdown", &C::stateCountdown)("stateGame", &C::stateGame)(
      "stateSucceed", &C::stateSucceed)("stateLose", &C::stateLose)("stateArenaSucceed", &C::stateArenaSucceed)(
      "stateArenaLose", &C::stateArenaLose)("stateFallioGame", &C::stateFallioGame)(
      "stateFallioSucceed", &C::stateFallioSucceed)("stateFallioLose", &C::stateFallioLose)(
      "stateTrellonGame", &C::stateTrellonGame);
}

void MainCameraSettings::LobbyCameraSettings::TrySaveStates() {
  TrySaveState(&playerView);
  TrySaveState(&storeView);
}

void MainCameraSettings::LobbyCameraSettings::DescribeFields(eng::Fields<LobbyCameraSettings>& f) {
  f("playerView", &LobbyCameraSettings::playerView)("storeView", &LobbyCameraSettings::storeView);
}

void MainCameraSettings::OnEditorValidate() {
  gameSettings.TrySaveStates();
  lobbySettings.TrySaveStates();
}

void MainCameraSettings::DescribeFields(eng::Fields<MainCameraSettings>& f) {
  f("gameSettings", &MainCameraSettings::gameSettings)("lobbySettings", &MainCameraSettings::lobbySettings);
}

// Tests only the two poses named here; a fov of 0 on another, such as stateStart, passes.
void MainCameraSettings::CheckContent(MainCameraSettings& settings, eng::ContentCheck& check) {
  // The instant change hands its pose's fov to the lens unchanged, and a lens of 0 has no projection.
  if (settings.gameSettings.stateCountdown.fov == 0)
    check.Refuse("gameSettings.stateCountdown.fov", "is 0: the level reset jumps to this pose, which needs a field of view");
  if (settings.lobbySettings.playerView.fov == 0)
    check.Refuse("lobbySettings.playerView.fov", "is 0: the lobby entry jumps to this pose, which needs a field of view");
}

}  // namespace Zarvik::Global
