#pragma once
// Every pose of the camera rig and the camera's tuning: follow rates, field of view with speed, the giant
// zoom and the two hit shakes. One asset, made in the editor; none of these values belongs to the program.
#include "engine/assets/content_validation.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "framework/camera/state_machine_camera_state.h"
#include "framework/core/scriptable_manager.h"

namespace Zarvik::Global {

/// A rig pose with the editor's snapshot tick box.
class MainCameraSettingsState : public Kestrin::StateMachineCameraState {
 public:
  /// Asks for a snapshot of the camera's current placement; cleared when it is taken.
  bool saveState = false;

  std::unique_ptr<Kestrin::StateMachineCameraState> Clone() const override;
  static void DescribeFields(eng::Fields<MainCameraSettingsState>& f);
};

class MainCameraSettings : public Kestrin::IAutoLoadableScriptable {
 public:
  struct ShakeSettings {
    float duration = 0;
    /// The largest offset along each local axis.
    eng::Vector3 strength{};
    int vibrato = 10;
    bool fadeOut = true;
    static void DescribeFields(eng::Fields<ShakeSettings>& f);
  };

  class CameraSettings {
   public:
    virtual ~CameraSettings() = default;
    /// Snapshots every pose of the group whose tick box is set.
    virtual void TrySaveStates() = 0;

   protected:
    /// The open scene's rendering camera and rig give the pose its fov, local position and local Euler
    /// angles; nothing unless the pose asks for it.
    void TrySaveState(MainCameraSettingsState* state);
    /// The first T on a root object of the active scene or below it, in root order; null when none.
    template <class T>
    static T* FindComponentOnScene() {
      eng::Engine* engine = eng::Engine::Current();
      eng::Scene* scene = engine ? engine->Scenes().GetActiveScene() : nullptr;
      if (!scene) return nullptr;
      for (eng::GameObject* root : scene->GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
      return nullptr;
    }
  };

  class CameraGameSettings : public CameraSettings {
   public:
    float additionalGameRotation = 0;
    float rotationLerp = 5;
    eng::Vector3 positionLerp{5, 5, 5};
    eng::Vector3 positionLoseLerp{2, 2, 2};
    float baseFov = 60;
    float runFov = 70;
    float fovLerp = 2;
    float giantZoomDistance = -3;
    float giantZoomTime = 0.5f;
    eng::Ease giantZoomEase = eng::Ease::OutSine;
    ShakeSettings hitAnotherCharacterShake;
    ShakeSettings hitByObstacleShake;
    MainCameraSettingsState stateStart;
    MainCameraSettingsState stateCountdown;
    MainCameraSettingsState stateGame;
    MainCameraSettingsState stateSucceed;
    MainCameraSettingsState stateLose;
    MainCameraSettingsState stateArenaSucceed;
    MainCameraSettingsState stateArenaLose;
    MainCameraSettingsState stateFallioGame;
    MainCameraSettingsState stateFallioSucceed;
    MainCameraSettingsState stateFallioLose;
    MainCameraSettingsState stateTrellonGame;

    void TrySaveStates() override;
    static void DescribeFields(eng::Fields<CameraGameSettings>& f);
  };

  class LobbyCameraSettings : public CameraSettings {
   public:
    MainCameraSettingsState playerView;
    MainCameraSettingsState storeView;

    void TrySaveStates() override;
    static void DescribeFields(eng::Fields<LobbyCameraSettings>& f);
  };

  CameraGameSettings gameSettings;
  LobbyCameraSettings lobbySettings;

  /// The editor's hook on every edit: the snapshots asked for.
  void OnEditorValidate();

  static void DescribeFields(eng::Fields<MainCameraSettings>& f);
  /// Refuses a field of view of 0 on the poses the instant change uses: the lens cannot take it.
  static void CheckContent(MainCameraSettings& settings, eng::ContentCheck& check);
};

}  // namespace Zarvik::Global
