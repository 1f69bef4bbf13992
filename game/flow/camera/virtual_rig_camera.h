#pragma once
// Sets the virtual-camera rig up for play from the first lobby or game entry on: a cut between virtual
// cameras, and the rig's clocks late in the frame in the lobby and on the physics step in a level, where the
// camera follower moves the rig.
#include <memory>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class CameraBrain;
}  // namespace eng

namespace Zarvik {

class VirtualRigCamera : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(VirtualRigCamera)

  class VirtualRigCameraState {
   public:
    explicit VirtualRigCameraState(VirtualRigCamera& owner) : host(owner) {}
    virtual ~VirtualRigCameraState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}

   protected:
    VirtualRigCamera& host;
  };

  class VirtualRigCameraStateGame : public VirtualRigCameraState {
   public:
    using VirtualRigCameraState::VirtualRigCameraState;
    void OnEnter() override;
    void OnExit() override;

   private:
    void OnPostEnterLobbyStartState();
    void OnPostEnterGameState();
    Kestrin::SubscriptionSet listening;
  };

  const VirtualRigCameraState* CurrentState() const { return currentState; }

 protected:
  void OnCreated() override;

 private:
  void ChangeState(VirtualRigCameraState* state);
  void OnEnterLobbyState();
  void OnEnterGameState();

  eng::Ref<eng::CameraBrain> brain;
  VirtualRigCameraState* currentState = nullptr;
  std::unique_ptr<VirtualRigCameraStateGame> stateGame;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik
