#pragma once
// The flow's miniature main scene with the camera rig from content on top: the settings asset written by
// the test (each pose at its own place), the rig template loaded from the content folder.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/content_error.h"
#include "engine/assets/template.h"
#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "game/flow/camera/camera_follower.h"
#include "game/flow/camera/camera_shaker.h"
#include "game/flow/camera/main_camera.h"
#include "game/flow/camera/main_camera_settings.h"
#include "game/flow/camera/player_camera_giant_zoom.h"
#include "tests/game/flow/flow_world.h"

namespace camera_test {

using Zarvik::Global::MainCameraSettings;
using Zarvik::Global::MainCameraSettingsState;

/// Pose n stands at x = n with fov 40 + n, so a position names the pose.
inline MainCameraSettingsState Pose(int n, float duration = 0.5f) {
  MainCameraSettingsState s;
  s.localPosition = {static_cast<float>(n), 1, -5};
  s.localRotation = {static_cast<float>(10 + n), 0, 0};
  s.fov = 40.0f + static_cast<float>(n);
  s.duration = duration;
  return s;
}

class CameraWorld : public flow_test::FlowWorld {
 public:
  MainCameraSettings* camera = nullptr;

  CameraWorld() {
    camera = resources.AddForTests("Settings/MainCameraSettings", std::make_unique<MainCameraSettings>());
    resources.AddForTests("Camera/Backdrop", std::make_unique<eng::Sprite>());  // the overlay's, named by the rig
    auto& g = camera->gameSettings;
    int n = 0;
    for (MainCameraSettingsState* s : {&g.stateStart, &g.stateCountdown, &g.stateGame, &g.stateSucceed, &g.stateLose,
                                       &g.stateArenaSucceed, &g.stateArenaLose, &g.stateFallioGame, &g.stateFallioSucceed,
                                       &g.stateFallioLose, &g.stateTrellonGame, &camera->lobbySettings.playerView,
                                       &camera->lobbySettings.storeView})
      *s = Pose(n++);
  }

  /// The rig from content, its parts found by name.
  void BuildRig() {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/content/resources/Camera/CameraRig.tpl.json");
    std::stringstream text;
    text << in.rdbuf();
    rigTemplate = eng::Template::FromJson(eng::ParseJson(text.str(), "CameraRig.tpl.json"), "CameraRig.tpl.json");
    root = eng::Instantiate(*rigTemplate);
    follower = root->GetComponent<Zarvik::Global::CameraFollower>();
    eng::Transform* t = root->GetTransform();
    rig = t->Find("MainCamera")->GetGameObject()->GetComponent<Zarvik::Global::MainCamera>();
    shaker = t->Find("MainCamera/Shaker")->GetGameObject()->GetComponent<Zarvik::Global::CameraShaker>();
    zoom = t->Find("MainCamera/Shaker/GiantZoom")->GetGameObject()->GetComponent<Zarvik::Game::PlayerCameraGiantZoom>();
    lens = t->Find("MainCamera/Shaker/GiantZoom/VirtualCamera")->GetGameObject()->GetComponent<eng::VirtualCamera>();
    eng::GameObject* render = t->Find("MainCamera/Shaker/GiantZoom/RenderCamera")->GetGameObject();
    renderCamera = render->GetComponent<eng::Camera>();
    brain = render->GetComponent<eng::CameraBrain>();
  }

  /// Scene, rig and the game in the lobby with one level of `spec`.
  void LobbyWithRig(const flow_test::LevelSpec& spec) {
    List(AddTemplate("Level", spec));
    BuildScene();
    BuildRig();
    Start();
  }

  eng::Vector3 RigAt() const { return rig->GetTransform()->GetLocalPosition(); }

  std::unique_ptr<eng::Template> rigTemplate;
  eng::GameObject* root = nullptr;
  Zarvik::Global::CameraFollower* follower = nullptr;
  Zarvik::Global::MainCamera* rig = nullptr;
  Zarvik::Global::CameraShaker* shaker = nullptr;
  Zarvik::Game::PlayerCameraGiantZoom* zoom = nullptr;
  eng::VirtualCamera* lens = nullptr;
  eng::Camera* renderCamera = nullptr;
  eng::CameraBrain* brain = nullptr;
};

}  // namespace camera_test
