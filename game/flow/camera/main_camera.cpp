/*
 * Chooses which pose from the settings asset the camera takes and keeps the virtual camera's field
 * of view in step with it. Entering a level or the lobby swaps the running state object; that
 * state listens to race or store events and answers by calling ChangeState or ChangeStateInstantly
 * on the host. Both pass the pose to StateMachineCamera first and then see to the lens. Once a
 * race has started, the game state also steers the lens from the player's speed on each physics
 * step. The state objects are built once and reused, so their subscriptions are tied to enter and
 * exit.
 */
#include "game/flow/camera/main_camera.h"

#include <algorithm>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/camera_rig/damping.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "framework/events/events.h"
#include "game/flow/camera/state_switch.h"
#include "game/flow/game_events.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager_states.h"
#include "game/flow/lobby_events.h"
#include "game/levels/mode_events.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Global {

namespace {
const MainCameraSettings& Settings() { return Kestrin::ScriptableManager::GetSettingsAsset<MainCameraSettings>(); }
}  // namespace

void MainCamera::OnCreated() {
  StateMachineCamera::OnCreated();
  s_camera = cameraRef;
  // The states are built before the subscriptions below, because the handlers pass these pointers
  // on; an event arriving earlier would hand over null.
  stateIdle = std::make_unique<MainCameraStateIdle>(*this);
  stateGame = std::make_unique<MainCameraStateGame>(*this);
  stateLobby = std::make_unique<MainCameraStateLobby>(*this);
  ChangeGlobalState(stateIdle.get());
  // The rig lives as long as the main scene; the subscriptions go with it.
  listening.Add(Game::GameEvents::EnterGameState, Kestrin::Bind<&MainCamera::OnEnterGameState>(this))
      .Add(Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&MainCamera::OnEnterLobbyState>(this));
}

void MainCamera::OnPhysicsStep() {
  if (currentState) currentState->OnFixedUpdate();
}

void MainCamera::ChangeGlobalState(MainCameraState* state) { Global::SwitchState(currentState, state); }

void MainCamera::OnEnterGameState() { ChangeGlobalState(stateGame.get()); }
void MainCamera::OnEnterLobbyState() { ChangeGlobalState(stateLobby.get()); }

void MainCamera::ChangeStateInstantly(const Kestrin::StateMachineCameraState& state) {
  StateMachineCamera::ChangeStateInstantly(state);
  // 0 means "keep the field of view" for the rendering camera; the lens is held to the same rule rather
  // than handed a degenerate projection.
  if (state.fov != 0)
    if (eng::VirtualCamera* lens = virtualCamera.Get()) lens->SetFieldOfView(state.fov);
}

void MainCamera::ChangeState(const Kestrin::StateMachineCameraState& state, std::function<void()> onFinish) {
  StateMachineCamera::ChangeState(state, std::move(onFinish));
  // Copied out because startLens runs only after the delay, when the caller's state may no longer
  // be there to refer to.
  const float fov = state.fov;
  const float duration = state.duration;
  // The starting value is read when the delay ends, not when the change is asked for. If the view
  // goes from 60 to 55 during the delay, the zoom starts at 55.
  auto startLens = [this, fov, duration] {
    if (fov == 0) return;
    eng::VirtualCamera* lens = virtualCamera.Get();
    if (!lens) return;
    // From what is on screen now: the rendering camera, which the rig's own fov tween drives.
    const float from = cameraRef ? cameraRef->GetFieldOfView() : lens->GetFieldOfView();
    // The tween outlives this call, so it holds a Ref and looks the lens up at each step instead
    // of keeping the raw pointer.
    eng::Ref<eng::VirtualCamera> target = lens;
    eng::Tween zoom = eng::Engine::Current()
                          ->Tweens()
                          .To([from] { return from; },
                              [target](float v) {
                                if (eng::VirtualCamera* l = target.Get()) l->SetFieldOfView(v);
                              },
                              fov, duration)
                          .SetTarget(lens);
    Sequence({zoom}).SetUpdate(updateType, false);
  };
  // The zoom is a second sequence started by the end of this one. With a delay of 1 and a duration
  // of 0.5 the lens arrives 1.5 seconds after the call.
  Sequence({Delay(state.delay), OnFinish(std::move(startLens))});
}

void MainCamera::DescribeFields(eng::Fields<MainCamera>& f) {
  f.Inherit<Kestrin::StateMachineCamera>()("cameraRef", &MainCamera::cameraRef)("virtualCamera",
                                                                               &MainCamera::virtualCamera);
}

// --- game ---

void MainCamera::MainCameraStateGame::OnEnter() {
  gameState = GlobalGameManager::GetInstance()->TryGetGameState();
  Game::PlayerManager* players = Game::PlayerManager::GetInstance();
  // With no player manager the player is null, which turns off only the speed-driven zoom; the
  // pose changes do not use it.
  player = players ? players->character : nullptr;
  settings = &Settings().gameSettings;
  using S = MainCameraStateGame;
  // Several modes share handlers. Bonus, TipToe, trivia and Trellon end in the default succeed and
  // lose poses, perfect match ends in the arena ones, and Fallio has a pair of its own. A new mode
  // needs its two outcome events added here, or the camera keeps its running pose at the end.
  listening.Add(Game::GameEvents::AfterGenerationReset, Kestrin::Bind<&S::OnReset>(this))
      .Add(Kestrin::Events::CountdownStart, Kestrin::Bind<&S::OnCountdownStart>(this))
      .Add(Kestrin::Events::CountdownPreFinish, Kestrin::Bind<&S::OnCountdownPreFinish>(this))
      .Add(GameDefault::GameDefaultEvents::GameDefaultSucceed, Kestrin::Bind<&S::OnGameDefaultSuccess>(this))
      .Add(GameDefault::GameDefaultEvents::GameDefaultLosed, Kestrin::Bind<&S::OnGameDefaultLose>(this))
      .Add(GameBonus::GameBonusEvents::GameBonusSucceed, Kestrin::Bind<&S::OnGameDefaultSuccess>(this))
      .Add(GameBonus::GameBonusEvents::GameBonusLosed, Kestrin::Bind<&S::OnGameDefaultLose>(this))
      .Add(GameArena::GameArenaEvents::GameArenaSucceed, Kestrin::Bind<&S::OnGameArenaSuccess>(this))
      .Add(GameArena::GameArenaEvents::GameArenaLosed, Kestrin::Bind<&S::OnGameArenaLose>(this))
      .Add(PerfectMatch::GamePerfectMatchEvents::GamePerfectMatchSucceed, Kestrin::Bind<&S::OnGameArenaSuccess>(this))
      .Add(PerfectMatch::GamePerfectMatchEvents::GamePerfectMatchLosed, Kestrin::Bind<&S::OnGameArenaLose>(this))
      .Add(TipToe::GameTipToeEvents::GameTipToeSucceed, Kestrin::Bind<&S::OnGameDefaultSuccess>(this))
      .Add(TipToe::GameTipToeEvents::GameTipToeLosed, Kestrin::Bind<&S::OnGameDefaultLose>(this))
      .Add(GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaSucceed,
           Kestrin::Bind<&S::OnGameDefaultSuccess>(this))
      .Add(GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaLosed, Kestrin::Bind<&S::OnGameDefaultLose>(this))
      .Add(GameFallio::GameFallioEvents::GameFallioSucceed, Kestrin::Bind<&S::OnGameFallioSuccess>(this))
      .Add(GameFallio::GameFallioEvents::GameFallioLosed, Kestrin::Bind<&S::OnGameFallioLosed>(this))
      .Add(GameTrellon::GameTrellonEvents::GameTrellonSucceed, Kestrin::Bind<&S::OnGameDefaultSuccess>(this))
      .Add(GameTrellon::GameTrellonEvents::GameTrellonLosed, Kestrin::Bind<&S::OnGameDefaultLose>(this));
}

// The state object outlives the level, so without this it would go on moving the camera on race
// events after the lobby has taken over.
void MainCamera::MainCameraStateGame::OnExit() { listening.Clear(); }

// A reset cuts straight to the countdown pose, while the start of the countdown asks for the same
// pose through the delayed, timed change.
void MainCamera::MainCameraStateGame::OnReset() { host.ChangeStateInstantly(settings->stateCountdown); }
void MainCamera::MainCameraStateGame::OnCountdownStart() { host.ChangeState(settings->stateCountdown); }

void MainCamera::MainCameraStateGame::OnCountdownPreFinish() {
  // The mode is asked for at this moment, not stored on entry. Only Trellon and Fallio have their
  // own running pose; the other modes fall through to the common one.
  switch (gameState->GetGameModeType()) {
    case Game::GameModeType::GameTrellon:
      host.ChangeState(settings->stateTrellonGame);
      break;
    case Game::GameModeType::GameFallio:
      host.ChangeState(settings->stateFallioGame);
      break;
    default:
      host.ChangeState(settings->stateGame);
      break;
  }
}

void MainCamera::MainCameraStateGame::OnGameDefaultSuccess() { host.ChangeState(settings->stateSucceed); }
void MainCamera::MainCameraStateGame::OnGameDefaultLose() { host.ChangeState(settings->stateLose); }
void MainCamera::MainCameraStateGame::OnGameArenaSuccess() { host.ChangeState(settings->stateArenaSucceed); }
void MainCamera::MainCameraStateGame::OnGameArenaLose() { host.ChangeState(settings->stateArenaLose); }
void MainCamera::MainCameraStateGame::OnGameFallioSuccess() { host.ChangeState(settings->stateFallioSucceed); }
void MainCamera::MainCameraStateGame::OnGameFallioLosed() { host.ChangeState(settings->stateFallioLose); }

void MainCamera::MainCameraStateGame::OnFixedUpdate() { TryUpdateFov(); }

void MainCamera::MainCameraStateGame::TryUpdateFov() {
  // Before the start the lens is left to the pose changes; writing it here as well would fight
  // their zoom.
  if (!gameState || !gameState->IsGameStarted()) return;
  eng::VirtualCamera* lens = host.virtualCamera.Get();
  Game::Character* character = player.Get();
  if (!lens || !character) return;
  const Game::CharacterMovement* movement = character->characterMovement.Get();
  // A character without a movement component counts as standing still. The clamp keeps the target
  // between baseFov and runFov.
  const float speed = std::clamp(movement ? movement->GetSpeed01() : 0.0f, 0.0f, 1.0f);
  // Linear between the two settings: with a baseFov of 60 and a runFov of 70, speed 0 gives 60,
  // 0.5 gives 65 and 1 gives 70.
  const float target = settings->baseFov + (settings->runFov - settings->baseFov) * speed;
  // Each step sets out from the lens's present value, so it also picks up smoothly from wherever
  // the last pose change left it.
  lens->SetFieldOfView(eng::SmoothTowards(lens->GetFieldOfView(), target, settings->fovLerp, eng::Time::deltaTime()));
}

// --- lobby ---

void MainCamera::MainCameraStateLobby::OnEnter() {
  settings = &Settings().lobbySettings;
  // Entry cuts to the player view, so nothing of the level's last pose is seen gliding into the
  // lobby; opening and closing the store use the timed change.
  host.ChangeStateInstantly(settings->playerView);
  using S = MainCameraStateLobby;
  listening.Add(GlobalEvents::GlobalSkinStoreShown, Kestrin::Bind<&S::OnGlobalSkinStoreShown>(this))
      .Add(GlobalEvents::GlobalSkinStoreHidden, Kestrin::Bind<&S::OnGlobalSkinStoreHidden>(this));
}

// Dropped on leaving, so that a store event during a level cannot pull the camera to a lobby pose.
void MainCamera::MainCameraStateLobby::OnExit() { listening.Clear(); }
void MainCamera::MainCameraStateLobby::OnGlobalSkinStoreShown() { host.ChangeState(settings->storeView); }
void MainCamera::MainCameraStateLobby::OnGlobalSkinStoreHidden() { host.ChangeState(settings->playerView); }

}  // namespace Zarvik::Global
