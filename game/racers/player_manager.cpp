/*
 * Leads the player's character through the phases of a level with a state machine and passes its
 * events on as game-wide Player events. A generated level resets the machine into the countdown
 * wait; the end of the countdown picks the default or the arena state by game mode, and a finish,
 * a loss, a fall or a success moves on from there. While waiting or playing, the current state
 * feeds stick and pointer to the character each frame. States attach their handlers in OnEnter and
 * detach them in OnExit, so an event moves the machine only while its state is current.
 */
#include "game/racers/player_manager.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/input/input_manager.h"
#include "game/flow/ab_test_manager.h"
#include "game/flow/camera/camera_follower.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/racers/character.h"
#include "game/racers/character/state_name.h"
#include "game/racers/jetpack/character_jetpack.h"

namespace Zarvik::Game {

namespace {

// For use during a game only: a missing manager is an error here, where InGameMode just answers
// false.
GameModeType RunningMode() {
  auto* manager = Global::GlobalGameManager::GetInstance();
  if (!manager) throw std::logic_error("BUG! Trying to get Game State but currently is not game state.");
  return manager->TryGetGameState()->GetGameModeType();
}

/// A level reset outside a game (a tool, the editor's preview) gives the racer nothing of a mode.
bool InGameMode(GameModeType mode) {
  // The order matters: the game state is fetched only after the manager is known to be in one.
  auto* manager = Global::GlobalGameManager::GetInstance();
  return manager && manager->IsGameState() && manager->TryGetGameState()->GetGameModeType() == mode;
}

// Lays the stick on the ground plane: horizontal becomes x, vertical becomes z, and height stays
// 0.
eng::Vector3 Joystick() {
  return {Kestrin::InputManager::GetHorizontal(), 0, Kestrin::InputManager::GetVertical()};
}

}  // namespace

void PlayerManager::DescribeFields(eng::Fields<PlayerManager>& f) { f("character", &PlayerManager::character); }

void PlayerManager::OnCreated() {
  BaseSingleton::OnCreated();
  // Leaving a game or preloading a scene disables the racer; a freshly generated level brings it
  // back through OnReset.
  listening.Add(Global::GlobalEvents::ScenePreLoadedAfterSplash, Kestrin::Bind<&PlayerManager::OnDisableManager>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&PlayerManager::OnDisableManager>(this))
      .Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&PlayerManager::OnReset>(this));
  // Tried here, on the first frame and at each reset, since the character may be set late;
  // HookCharacter ignores one it already knows.
  HookCharacter();
}

void PlayerManager::OnFirstFrame() {
  HookCharacter();
  HookFuel();
}

void PlayerManager::OnDestroyed() {
  // The global events outlive this object, so its handlers must go before it does.
  listening.Clear();
  BaseSingleton::OnDestroyed();
}

void PlayerManager::OnFrame() {
  if (auto* s = machine.Current()) {
    debugInfo = StateName(*s);
    s->OnUpdate();
  }
}

void PlayerManager::OnReset() {
  // A racer set after creation (a test scene, a tool) is hooked on its first level.
  HookCharacter();
  // Passing through stateReset means the wait is entered from another state even if the racer was
  // already waiting, so its OnEnter places the racer again. Leaving the disabled state on the way
  // also switches the racer's object back on before it is reset.
  ChangeState(&stateReset);
  ChangeState(&stateWaitForCountdown);
}

void PlayerManager::HookCharacter() {
  Character* c = character.Get();
  // Without the comparison a repeated call would add the handlers again, and each event would be
  // forwarded twice.
  if (!c || hooked.Get() == c) return;
  hooked = c;
  c->onRespawned.Add(Kestrin::Bind<&PlayerManager::ForwardRespawned>(this));
  c->onHitByCharacter.Add(Kestrin::Bind<&PlayerManager::ForwardHitByCharacter>(this));
  c->onHitByObstacle.Add(Kestrin::Bind<&PlayerManager::ForwardHitByObstacle>(this));
  c->onHitAnotherCharacter.Add(Kestrin::Bind<&PlayerManager::ForwardHitAnotherCharacter>(this));
  c->onFinishedRotateAround.Add(Kestrin::Bind<&PlayerManager::ForwardFinishRotateAround>(this));
  c->onFallOut.Add(Kestrin::Bind<&PlayerManager::ForwardFallOut>(this));
  c->onEnterGiantState.Add(Kestrin::Bind<&PlayerManager::ForwardEnterGiantState>(this));
  c->onExitGiantState.Add(Kestrin::Bind<&PlayerManager::ForwardExitGiantState>(this));
  if (CharacterMovement* m = c->GetCharacterMovement()) m->onJumped.Add(Kestrin::Bind<&PlayerManager::ForwardJumped>(this));
}

void PlayerManager::HookFuel() {
  Character* c = character.Get();
  if (!c || fuelHooked.Get() == c) return;
  CharacterJetpack* j = c->GetJetpack();
  if (!j) return;
  // Marked only once a jetpack was found, so a call that came too early does not block a later
  // one.
  fuelHooked = c;
  j->onFuelAmountChanged.Add(Kestrin::Bind<&PlayerManager::ForwardJetpackFuelChanged>(this));
}

// These forwarders let listeners follow the player without holding its character; contact points
// pass through unchanged.
void PlayerManager::ForwardRespawned() { GameEvents::PlayerRespawned.Call(); }
void PlayerManager::ForwardHitByCharacter(eng::Vector3 point) { GameEvents::PlayerHitByCharacter.Call(point); }
void PlayerManager::ForwardHitByObstacle(eng::Vector3 point) { GameEvents::PlayerHitByObstacle.Call(point); }
void PlayerManager::ForwardHitAnotherCharacter(eng::Vector3 point) { GameEvents::PlayerHitAnotherCharacter.Call(point); }
void PlayerManager::ForwardFinishRotateAround() { GameEvents::PlayerFinishRotateAround.Call(); }
void PlayerManager::ForwardFallOut() { GameEvents::PlayerFallOut.Call(); }
void PlayerManager::ForwardEnterGiantState() { GameEvents::PlayerEnterGiantState.Call(); }
void PlayerManager::ForwardExitGiantState() { GameEvents::PlayerExitGiantState.Call(); }
void PlayerManager::ForwardJumped() { GameEvents::PlayerJumped.Call(); }
void PlayerManager::ForwardJetpackFuelChanged() {
  Character* c = character.Get();
  // The amount is read when the event fires and sent along, with 0 standing in when there is no
  // character or jetpack.
  const CharacterJetpack* j = c ? c->GetJetpack() : nullptr;
  GameEvents::PlayerJetpackFuelChanged.Call(j ? j->availableActivatedDuration : 0.0f);
}

// ---- states ----

void PlayerManager::PlayerManagerStateDisabled::OnEnter() {
  Character* c = host->GetCharacter();
  if (!c) return;
  // Switched on first so that EnterDisabledCharacter runs on an active object even if the racer
  // was already off; only then is it hidden.
  c->GetGameObject()->SetActive(true);
  c->EnterDisabledCharacter();
  c->GetGameObject()->SetActive(false);
}

void PlayerManager::PlayerManagerStateDisabled::OnExit() {
  // Undoes the hiding in OnEnter, so the next state starts with an active racer.
  if (Character* c = host->GetCharacter()) c->GetGameObject()->SetActive(true);
}

bool PlayerManager::PlayerManagerStateWaitForCountdown::IsNeedToActivateBaseballBatInArena() const {
  return ABTestManager::IsPushesOnlyByBaseballBat() && InGameMode(GameModeType::GameArena);
}

bool PlayerManager::PlayerManagerStateWaitForCountdown::IsNeedToActivateJetpackOnTrellon() const {
  return InGameMode(GameModeType::GameTrellon);
}

void PlayerManager::PlayerManagerStateWaitForCountdown::OnEnter() {
  if (Character* c = host->GetCharacter()) {
    // This manager's own transform is the starting place. The reset comes before the mode's
    // equipment is handed out, so the bat or jetpack is given to a racer already placed for the
    // new level.
    c->OnReset(host->GetTransform()->GetPosition(), host->GetTransform()->GetRotation());
    // A count of ten million pushes keeps the bat from running out in practice.
    if (IsNeedToActivateBaseballBatInArena()) c->TryPickUpBaseballBat(10000000);
    if (IsNeedToActivateJetpackOnTrellon()) {
      const float max = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().gameTrellonSettings.maxJetpackDuration;
      c->TryPickUpJetpack(false, max, 0);
    }
  }
  // Attached even without a character, so the machine still leaves the wait when the countdown
  // ends.
  Kestrin::Events::CountdownPreFinish += Kestrin::Bind<&PlayerManagerStateWaitForCountdown::SelectGameState>(this);
}

void PlayerManager::PlayerManagerStateWaitForCountdown::OnExit() {
  Kestrin::Events::CountdownPreFinish -= Kestrin::Bind<&PlayerManagerStateWaitForCountdown::SelectGameState>(this);
}

void PlayerManager::PlayerManagerStateWaitForCountdown::OnUpdate() {
  Character* c = host->GetCharacter();
  if (!c) return;
  // The stick goes in unturned here; only the playing states turn it by the camera rig's heading.
  c->SetDirectionInput(Joystick());
  c->SetIsMoving(Kestrin::InputManager::IsPointerDown());
}

void PlayerManager::PlayerManagerStateWaitForCountdown::SelectGameState() {
  // Modes in the first group can end in a finish or a loss, those in the second in a fall or a
  // success. A new mode must be added to one of them, or the end of the countdown throws.
  // ChangeState runs this state's OnExit, so the handler detaches itself while CountdownPreFinish
  // is still being called.
  switch (RunningMode()) {
    case GameModeType::GameDefault:
    case GameModeType::GameBonus:
    case GameModeType::GameTipToe:
    case GameModeType::GameDefaultTrivia:
    case GameModeType::GameTrellon:
      host->ChangeState(&host->stateGameDefault);
      return;
    case GameModeType::GameArena:
    case GameModeType::GamePerfectMatch:
    case GameModeType::GameFallio:
      host->ChangeState(&host->stateGameArena);
      return;
    default:
      throw Kestrin::NotImplementedException();
  }
}

void PlayerManager::PlayerManagerStatePlaying::TakeCameraFollower() {
  auto* follower = Global::CameraFollower::GetInstance();
  // Taken when a playing state is entered; without a follower it is null and OnUpdate leaves the
  // stick along the world axes.
  cameraFollower = follower ? follower->GetTransform() : nullptr;
}

void PlayerManager::PlayerManagerStatePlaying::OnUpdate() {
  Character* c = host->GetCharacter();
  if (!c) return;
  // With the rig at a yaw of 90 degrees, a stick pushed forward, (0, 0, 1), becomes (1, 0, 0), so
  // forward on the stick stays forward on the screen.
  eng::Vector3 direction = Joystick();
  // Only the rig's heading turns the stick: a pitched or rolled rig would tilt the racer's run into the
  // ground or the air.
  if (eng::Transform* rig = cameraFollower.Get())
    direction = eng::Quaternion::Euler(0, rig->GetEulerAngles().y, 0) * direction;
  c->SetDirectionInput(direction);
  c->SetIsMoving(Kestrin::InputManager::IsPointerDown());
}

void PlayerManager::PlayerManagerStateGameDefault::OnEnter() {
  TakeCameraFollower();
  Character* c = host->GetCharacter();
  if (c) {
    c->EnterMoveState();
    c->onFinishedRotateAround.Add(Kestrin::Bind<&PlayerManagerStateGameDefault::OnFinishedRotateAround>(this));
  }
  // Outside the character check, so a lost game is noticed even without a racer.
  GameEvents::GameLosed += Kestrin::Bind<&PlayerManagerStateGameDefault::OnGameLosed>(this);
}

void PlayerManager::PlayerManagerStateGameDefault::OnExit() {
  // The handler must be bound from the same method and object as in OnEnter, or it would not match
  // the one to remove.
  if (Character* c = host->GetCharacter())
    c->onFinishedRotateAround.Remove(Kestrin::Bind<&PlayerManagerStateGameDefault::OnFinishedRotateAround>(this));
  GameEvents::GameLosed -= Kestrin::Bind<&PlayerManagerStateGameDefault::OnGameLosed>(this);
}

void PlayerManager::PlayerManagerStateGameDefault::OnFinishedRotateAround() {
  // The player counts as finished when the racer's turn ends, not when it begins. Leaving this
  // state drops the GameLosed handler, so a loss reported later no longer changes the outcome.
  host->ChangeState(&host->stateGameDefaultPlayerFinished);
}

void PlayerManager::PlayerManagerStateGameDefault::OnGameLosed() { host->ChangeState(&host->stateGameDefaultPlayerLose); }

void PlayerManager::PlayerManagerStateGameDefaultPlayerLose::OnEnter() {
  if (Character* c = host->GetCharacter()) c->EnterStopState();
}

void PlayerManager::PlayerManagerStateGameArena::OnEnter() {
  TakeCameraFollower();
  Character* c = host->GetCharacter();
  if (c) {
    c->EnterMoveState();
    // Whichever comes first, the fall or the success, decides: the change of state detaches both
    // handlers, so a winner who then falls is not turned into a loser.
    c->onFallOut.Add(Kestrin::Bind<&PlayerManagerStateGameArena::OnFallOut>(this));
  }
  GameEvents::GameSucceed += Kestrin::Bind<&PlayerManagerStateGameArena::OnGameSucceed>(this);
}

void PlayerManager::PlayerManagerStateGameArena::OnExit() {
  if (Character* c = host->GetCharacter()) c->onFallOut.Remove(Kestrin::Bind<&PlayerManagerStateGameArena::OnFallOut>(this));
  GameEvents::GameSucceed -= Kestrin::Bind<&PlayerManagerStateGameArena::OnGameSucceed>(this);
}

void PlayerManager::PlayerManagerStateGameArena::OnFallOut() { host->ChangeState(&host->stateGameArenaPlayerFallOff); }

void PlayerManager::PlayerManagerStateGameArena::OnGameSucceed() {
  host->ChangeState(&host->stateGameArenaPlayerSuccess);
}

void PlayerManager::PlayerManagerStateGameArenaPlayerFallOff::OnEnter() {
  if (Character* c = host->GetCharacter()) c->EnterStopState();
}

void PlayerManager::PlayerManagerStateGameArenaPlayerSuccess::OnEnter() {
  // The end of this turn is still forwarded as PlayerFinishRotateAround, but the default state's
  // handler is not attached, so it does not lead to that mode's finished state.
  if (Character* c = host->GetCharacter()) c->EnterRotateAroundState();
}

}  // namespace Zarvik::Game
