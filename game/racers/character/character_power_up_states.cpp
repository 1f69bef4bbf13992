// The timed power-up states of the Character (giant, run ball, pogo stick) and its finish states (the
// podium decision, the jump onto a place and the turn to face back along the level).
#include <algorithm>
#include <utility>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/generation_manager.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/racers/character.h"
#include "game/racers/finish_pedestal.h"
#include "game/skins/power_up_skin_events.h"

namespace Zarvik::Game {

using PowerUpSkin::PowerUpSkinEvents;

namespace {
constexpr float kPedestalJumpHeight = 0.35f;
constexpr float kRotateAroundTime = 0.3f;
}  // namespace

// ---- operations ----

bool Character::TryMakeGiant(float duration) {
  if (IsRagdoll()) return false;
  // The length goes in before the state change, because entering the state starts the routine that
  // counts against it.
  stateMoveGiant.SetPowerUpDuration(duration);
  ChangeState(&stateMoveGiant);
  return true;
}

bool Character::TryPickUpRunball(float duration) {
  if (IsRagdoll()) return false;
  stateMoveRunBall.SetPowerUpDuration(duration);
  ChangeState(&stateMoveRunBall);
  return true;
}

bool Character::TryPickUpPogoJump(float duration) {
  if (!IsMove()) return false;
  statePogoJump.SetPowerUpDuration(duration);
  ChangeState(&statePogoJump);
  return true;
}

// ---- what the power-up states share ----

void Character::CharacterStatePowerUp::AddPowerUpDuration(float extra) {
  // With 10 s set, 4 s passed and 5 s extra, the new length is 11 s and the count returns to 0; a
  // running routine picks both up on its next frame.
  powerUpDuration = powerUpDuration - powerUpPassedDuration + extra;
  powerUpPassedDuration = 0;
}

void Character::CharacterStatePowerUp::RunPowerUp() { powerUpRoutine = host->StartRoutine(PowerUpRoutine()); }

void Character::CharacterStatePowerUp::StopPowerUp() {
  // Cuts the routine off where it waits, so its later steps, the shrinking and PowerUpDeactivated,
  // do not follow.
  host->StopRoutine(powerUpRoutine);
  powerUpRoutine = {};
}

eng::Routine Character::CharacterStatePowerUp::PowerUpRoutine() {
  // One routine with the giant's growth as optional steps: each step runs in its frame and the events keep
  // the order of the steps (PowerUpActivated, being the first step, comes before the state's entry event).
  PowerUpSkinEvents::PowerUpActivated.Call(host, type);
  const float scaleTime = ScaleTime();
  if (scaleTime > 0) {
    // Growth of 0.2 s at 0.08 s a frame gives 0, 0.4 and 0.8, then leaves the loop at 0.24 short
    // of full size; the call after the loop sets exactly 1.
    for (float passed = 0; passed < scaleTime; passed += eng::Time::deltaTime()) {
      SetGiantScale(std::clamp(passed / scaleTime, 0.0f, 1.0f));
      co_await eng::NextFrame{};
    }
    SetGiantScale(1);
    OnGrown();
  }
  // Counting starts only here, so the time spent growing is not taken from the power-up's length.
  powerUpPassedDuration = 0;
  // Both read afresh every frame: a pick-up or an extension on the way changes them.
  while (powerUpPassedDuration < powerUpDuration) {
    // The loop condition keeps the length above zero here, so a length of 0 skips the loop and
    // never divides. At 2 s of 8 s the share is 0.75.
    const float r = std::clamp(1 - powerUpPassedDuration / powerUpDuration, 0.0f, 1.0f);
    PowerUpSkinEvents::PowerUpProgressChanged.Call(host, type, r);
    co_await eng::NextFrame{};
    powerUpPassedDuration += eng::Time::deltaTime();
  }
  if (scaleTime > 0) {
    for (float passed = 0; passed < scaleTime; passed += eng::Time::deltaTime()) {
      SetGiantScale(1 - std::clamp(passed / scaleTime, 0.0f, 1.0f));
      co_await eng::NextFrame{};
    }
    SetGiantScale(0);
    OnShrunk();
  }
  FinishPowerUp();
}

void Character::CharacterStatePowerUp::FinishPowerUp() {
  PowerUpSkinEvents::PowerUpDeactivated.Call(host, type);
  // Cleared first, so that leaving the state reads as a normal end rather than an interruption.
  powerUpRoutine = {};
  host->ChangeState(&host->stateMove);
}

void Character::CharacterStatePowerUp::OnContactStarted(const eng::Contact& contact) {
  host->TryPushOtherCharacterOnCollision(contact);
}

void Character::CharacterStatePowerUp::OnVolumeEntered(eng::Collider& other) {
  // The first check that claims the volume ends the call, so the finish wins over a fall-out on
  // the same volume.
  if (host->TryTriggerFinish(other)) return;
  if (host->TryTriggerFallOutTrigger(other)) return;
  host->TryTriggerSecondFloorTrigger(other);
}

void Character::CharacterStatePowerUp::SetIsMoving(bool moving) {
  if (CharacterMovement* m = host->GetCharacterMovement()) m->SetIsMoving(moving);
}

void Character::CharacterStatePowerUp::SetDirectionInput(eng::Vector3 direction) {
  if (CharacterMovement* m = host->GetCharacterMovement()) m->SetDirectionInput(direction);
}

// ---- giant ----

void Character::CharacterStateMoveGiant::OnEnter() {
  // The radius is stored before the routine starts, because its first step already blends from it
  // in SetGiantScale.
  if (eng::CapsuleCollider* c = host->giantCapsuleCollider.Get()) capsuleColliderDefaultRadius = c->GetRadius();
  RunPowerUp();
  host->onEnterGiantState.Invoke();
}

void Character::CharacterStateMoveGiant::SetGiantScale(float g) {
  const float c = std::clamp(g, 0.0f, 1.0f);
  // The blend runs from normal size at 0 to giant at 1: at 0.5, a shieldsScale of 2 gives 1 + 0.5
  // * 1 = 1.5, and a radius going from 0.3 to 0.5 gives 0.4.
  const float s = 1 + c * (host->Settings().shieldsScale - 1);
  host->GetTransform()->SetLocalScale({s, s, s});
  if (eng::CapsuleCollider* capsule = host->giantCapsuleCollider.Get())
    capsule->SetRadius(capsuleColliderDefaultRadius + c * (host->capsuleColliderShieldRadius - capsuleColliderDefaultRadius));
}

void Character::CharacterStateMoveGiant::ScaleToDefault() {
  host->Sequence({host->Scale(1.0f, ScaleTime()).SetEase(eng::Ease::InSine)});
}

void Character::CharacterStateMoveGiant::OnExit() {
  // Still running means another state cut the giant short; its shrinking steps will not come, so a
  // separate tween brings the scale back over ScaleTime. After a normal end the handle is empty
  // and the scale is already 1.
  if (IsPowerUpRunning()) {
    StopPowerUp();
    ScaleToDefault();
  }
  // The radius returns at once, even while that tween is still shrinking the body.
  if (eng::CapsuleCollider* c = host->giantCapsuleCollider.Get()) c->SetRadius(capsuleColliderDefaultRadius);
  host->onExitGiantState.Invoke();
}

void Character::CharacterStateMoveGiant::OnRespawned() {
  // Neither the state nor the routine is touched here, so the giant and its remaining time carry
  // on through a respawn; only the count and the movement change.
  ++host->respawnsCount;
  if (CharacterMovement* m = host->GetCharacterMovement()) {
    m->OnReset();
    m->EnterMoveState();
  }
}

// ---- run ball ----

void Character::CharacterStateMoveRunBall::OnEnter() {
  if (eng::Collider* ball = host->runballCollider.Get()) ball->SetEnabled(true);
  RunPowerUp();
  host->onEnterRunballState.Invoke();
}

void Character::CharacterStateMoveRunBall::OnExit() {
  if (eng::Collider* ball = host->runballCollider.Get()) ball->SetEnabled(false);
  // After a normal end the handle is already empty; only an interrupted ball has a routine to
  // stop.
  if (IsPowerUpRunning()) StopPowerUp();
  host->onExitRunballState.Invoke();
}

void Character::CharacterStateMoveRunBall::OnRespawned() {
  ++host->respawnsCount;
  if (CharacterMovement* m = host->GetCharacterMovement()) {
    m->OnReset();
    m->EnterMoveState();
  }
}

// ---- pogo stick ----

void Character::CharacterStateMovePogoJump::OnEnter() {
  // Skipped when the movement is already in its pogo state, so a jump under way is not begun anew.
  // Leaving stops it after a normal end and an interruption alike.
  if (CharacterMovement* m = host->GetCharacterMovement(); m && m->GetCurrentState() != &m->statePogoJump)
    m->StartPogoJump();
  RunPowerUp();
}

void Character::CharacterStateMovePogoJump::OnExit() {
  if (CharacterMovement* m = host->GetCharacterMovement()) m->StopPogoJump();
  if (IsPowerUpRunning()) StopPowerUp();
}

// ---- finish ----

void Character::CharacterStateFinishPedestalDecision::OnEnter() {
  if (CharacterMovement* m = host->GetCharacterMovement();
      m && m->GetCurrentState() != &m->stateKinematicZeroVelocity)
    m->EnterZeroVelocityState();
  auto* pedestals = FinishPedestalManager::GetInstance();
  FinishPedestal* podium = pedestals ? pedestals->GetFinishPedestal() : nullptr;
  // Both branches leave at once, so this state only chooses: no podium, or a full one, sends the
  // racer straight to the turn.
  if (podium && podium->HasAvailablePlaces()) {
    host->ChangeState(&host->stateFinishPedestal);
  } else {
    host->ChangeState(&host->stateFinishRotateAround);
  }
}

void Character::CharacterStateFinishPedestal::OnEnter() {
  auto* pedestals = FinishPedestalManager::GetInstance();
  FinishPedestal* podium = pedestals ? pedestals->GetFinishPedestal() : nullptr;
  if (!podium) {
    host->ChangeState(&host->stateFinishRotateAround);
    return;
  }
  // Read before this racer is added: it is the place of this arrival.
  const eng::Transform* point = podium->GetNextAvailablePlacePoint();
  // Without a point the racer jumps on the spot, at its own position.
  const eng::Vector3 p = point ? point->GetPosition() : host->GetTransform()->GetPosition();
  podium->AddCharacterOnPedestal(host);
  RotateToPedestal(p);
  Character* c = host;
  MoveToPedestal(p, [c] { c->ChangeState(&c->stateFinishRotateAround); });
  host->onFinishedOnPedestalStartJump.Invoke();
}

void Character::CharacterStateFinishPedestal::RotateToPedestal(eng::Vector3 p) {
  const eng::Vector3 own = host->GetTransform()->GetPosition();
  const eng::Vector3 look{p.x - own.x, 0, p.z - own.z};
  // The look is flattened so that the racer stays upright. Straight above or below the place it is
  // all but zero and gives no direction, so the present rotation is kept.
  const eng::Quaternion target = look.SqrMagnitude() > 1e-12f ? eng::Quaternion::LookRotation(look, eng::Vector3::Up())
                                                               : host->GetTransform()->GetRotation();
  host->Sequence({host->Rotate(target, 0.2f * host->Settings().jumpTimeOnPedestal)});
}

void Character::CharacterStateFinishPedestal::MoveToPedestal(eng::Vector3 p, std::function<void()> onFinish) {
  const float t = host->Settings().jumpTimeOnPedestal;
  // Three sequences run side by side, each lasting t. For a place at height 2 and t = 1 s, the
  // racer reaches 2.35 after 0.5 s and lands at 2 after 1 s; the peak is measured from the place,
  // not from the take-off. The finish callback hangs on the height sequence, so it comes with the
  // landing.
  host->Sequence({host->MoveX(p.x, t)}).SetUpdate(eng::UpdateType::Fixed);
  host->Sequence({host->MoveZ(p.z, t)}).SetUpdate(eng::UpdateType::Fixed);
  host->Sequence({host->MoveY(p.y + kPedestalJumpHeight, 0.5f * t), host->MoveY(p.y, 0.5f * t),
                  host->OnFinish(std::move(onFinish))})
      .SetUpdate(eng::UpdateType::Fixed);
}

void Character::CharacterStateFinishRotateAround::OnEnter() {
  host->StopMovement();
  RotateAround();
  // Raised once the turn has been started, not when it is over; the turn itself takes
  // kRotateAroundTime.
  host->onFinishedRotateAround.Invoke();
}

void Character::CharacterStateFinishRotateAround::RotateAround() {
  auto* generation = GenerationManager::GetInstance();
  ILevelWithTiles* level = generation ? generation->TryGetSpawnedLevelWithTiles() : nullptr;
  const eng::Quaternion finish = level ? level->GetLevelFinishRotation() : eng::Quaternion::Identity();
  // Half a turn from the finish's heading: 90 degrees becomes 270. With no level, the half turn is
  // taken from identity.
  const eng::Quaternion target = finish * eng::Quaternion::AngleAxis(180, eng::Vector3::Up());
  host->Sequence({host->Rotate(target, kRotateAroundTime)}).SetUpdate(eng::UpdateType::Fixed);
}

}  // namespace Zarvik::Game
