#pragma once
// The game's camera rig: it chooses the pose from the game flow (the player view and the store view in the
// lobby; the countdown, the race and each outcome by mode family in a level), drives the virtual camera's
// lens along with the rendering camera, and widens the lens with the player's speed while the race runs.
#include <functional>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/camera/state_machine_camera.h"
#include "framework/events/subscriptions.h"
#include "game/flow/camera/main_camera_settings.h"
#include "game/flow/global_game_manager.h"

namespace eng {
class Camera;
class VirtualCamera;
}  // namespace eng

namespace Zarvik::Game {
class Character;
}  // namespace Zarvik::Game

namespace Zarvik::Global {

class MainCamera : public Kestrin::StateMachineCamera {
 public:
  ENG_COMPONENT(MainCamera)

  class MainCameraState {
   public:
    explicit MainCameraState(MainCamera& owner) : host(owner) {}
    virtual ~MainCameraState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnFixedUpdate() {}

   protected:
    MainCamera& host;
  };

  class MainCameraStateIdle : public MainCameraState {
   public:
    using MainCameraState::MainCameraState;
  };

  class MainCameraStateGame : public MainCameraState {
   public:
    using MainCameraState::MainCameraState;
    void OnEnter() override;
    void OnExit() override;
    void OnFixedUpdate() override;

   private:
    void OnReset();
    void OnCountdownStart();
    void OnCountdownPreFinish();
    void OnGameDefaultSuccess();
    void OnGameDefaultLose();
    void OnGameArenaSuccess();
    void OnGameArenaLose();
    void OnGameFallioSuccess();
    void OnGameFallioLosed();
    void TryUpdateFov();

    eng::Ref<Game::Character> player;
    GlobalGameManager::GlobalGameManagerStateGame* gameState = nullptr;
    const MainCameraSettings::CameraGameSettings* settings = nullptr;
    Kestrin::SubscriptionSet listening;
  };

  class MainCameraStateLobby : public MainCameraState {
   public:
    using MainCameraState::MainCameraState;
    void OnEnter() override;
    void OnExit() override;

   private:
    void OnGlobalSkinStoreShown();
    void OnGlobalSkinStoreHidden();

    const MainCameraSettings::LobbyCameraSettings* settings = nullptr;
    Kestrin::SubscriptionSet listening;
  };

  eng::Ref<eng::Camera> cameraRef;
  eng::Ref<eng::VirtualCamera> virtualCamera;

  /// The state running now; null before creation. For tests and the debugger.
  const MainCameraState* CurrentState() const { return currentState; }
  const MainCameraState* IdleState() const { return stateIdle.get(); }
  const MainCameraState* GameState() const { return stateGame.get(); }
  const MainCameraState* LobbyState() const { return stateLobby.get(); }

  static void DescribeFields(eng::Fields<MainCamera>& f);

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;
  /// Besides the rig's own jump, the lens takes the pose's fov; a pose without one (0) leaves it.
  void ChangeStateInstantly(const Kestrin::StateMachineCameraState& state) override;
  /// Besides the rig's own trip, the lens follows after the delay, from the rendering camera's fov.
  void ChangeState(const Kestrin::StateMachineCameraState& state, std::function<void()> onFinish = {}) override;

 private:
  void ChangeGlobalState(MainCameraState* state);
  void OnEnterGameState();
  void OnEnterLobbyState();

  MainCameraState* currentState = nullptr;
  std::unique_ptr<MainCameraStateIdle> stateIdle;
  std::unique_ptr<MainCameraStateGame> stateGame;
  std::unique_ptr<MainCameraStateLobby> stateLobby;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global
