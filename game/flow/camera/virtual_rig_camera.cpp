/*
 * Switches the camera brain's blend style and clocks as the game moves between lobby and level.
 * The first entry event of either kind enters the one state, which sets the cut and subscribes to
 * the later post-entry events; those then pick the clocks on each entry.
 */
#include "game/flow/camera/virtual_rig_camera.h"

#include "engine/camera_rig/camera_brain.h"
#include "game/flow/camera/state_switch.h"
#include "game/flow/game_events.h"
#include "game/flow/lobby_events.h"

namespace Zarvik {

void VirtualRigCamera::OnCreated() {
  brain = GetComponent<eng::CameraBrain>();
  stateGame = std::make_unique<VirtualRigCameraStateGame>(*this);
  listening.Add(Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&VirtualRigCamera::OnEnterLobbyState>(this))
      .Add(Game::GameEvents::EnterGameState, Kestrin::Bind<&VirtualRigCamera::OnEnterGameState>(this));
}

void VirtualRigCamera::ChangeState(VirtualRigCameraState* state) { Global::SwitchState(currentState, state); }

// Lobby and level share one state, so after the first entry SwitchState finds it already current
// and returns; OnEnter does not run again and its handlers are not added twice.
void VirtualRigCamera::OnEnterLobbyState() { ChangeState(stateGame.get()); }
void VirtualRigCamera::OnEnterGameState() { ChangeState(stateGame.get()); }

void VirtualRigCamera::VirtualRigCameraStateGame::OnEnter() {
  if (eng::CameraBrain* b = host.brain.Get()) b->SetDefaultBlendStyle(eng::CameraBlendStyle::Cut);
  using S = VirtualRigCameraStateGame;
  // Added during the entry event, so the post event has to be raised after it for the first entry
  // to set the clocks.
  listening.Add(Lobby::LobbyEvents::PostEnterLobbyStartState, Kestrin::Bind<&S::OnPostEnterLobbyStartState>(this))
      .Add(Game::GameEvents::PostEnterGameState, Kestrin::Bind<&S::OnPostEnterGameState>(this));
}

void VirtualRigCamera::VirtualRigCameraStateGame::OnExit() { listening.Clear(); }

void VirtualRigCamera::VirtualRigCameraStateGame::OnPostEnterLobbyStartState() {
  if (eng::CameraBrain* b = host.brain.Get()) {
    // Update and blend clocks change together, here and in the level handler, so blends advance in
    // step with the camera updates.
    b->SetUpdateClock(eng::CameraUpdateClock::LateFrame);
    b->SetBlendClock(eng::CameraUpdateClock::LateFrame);
  }
}

void VirtualRigCamera::VirtualRigCameraStateGame::OnPostEnterGameState() {
  if (eng::CameraBrain* b = host.brain.Get()) {
    b->SetUpdateClock(eng::CameraUpdateClock::PhysicsStep);
    b->SetBlendClock(eng::CameraUpdateClock::PhysicsStep);
  }
}

}  // namespace Zarvik
