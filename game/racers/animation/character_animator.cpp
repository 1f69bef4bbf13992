/*
 * Reacts to events bound once in OnCreated, and each handler writes straight to the animator.
 * Lasting conditions such as running, pogo, push and bombs are bools with a start and a stop
 * handler, while single moments such as a jump or a landing are triggers. Playback speed is the
 * state they share: a value set by one handler stays until another sets it, so a new handler has
 * to decide whether to keep or replace it. Without an animator the handlers do nothing.
 */
#include "game/racers/animation/character_animator.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/assets/operations.h"
#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "framework/events/callback.h"
#include "game/racers/character.h"
#include "game/racers/movement/character_movement.h"

namespace Zarvik::Game {

// The movement and character references are left out because OnCreated looks them up itself.
void CharacterAnimator::DescribeFields(eng::Fields<CharacterAnimator>& f) {
  f("animator", &CharacterAnimator::animator)("runAnimationsCount", &CharacterAnimator::runAnimationsCount)(
      "poseAnimationsCount", &CharacterAnimator::poseAnimationsCount)("animatorRunSpeed",
                                                                      &CharacterAnimator::animatorRunSpeed)(
      "animatorPoseSpeed", &CharacterAnimator::animatorPoseSpeed);
}

// Either component may be missing; its events are then simply not bound, and the other's still
// work.
void CharacterAnimator::OnCreated() {
  characterMovement = GetComponent<CharacterMovement>();
  character = GetComponent<Character>();
  if (CharacterMovement* m = characterMovement.Get()) {
    m->onReset.Add(Kestrin::Bind<&CharacterAnimator::OnReset>(this));
    m->onRagdollToMoveTransition.Add(Kestrin::Bind<&CharacterAnimator::OnRagdollToMoveTransition>(this));
    m->onStartMove.Add(Kestrin::Bind<&CharacterAnimator::OnStartMove>(this));
    m->onMove.Add(Kestrin::Bind<&CharacterAnimator::OnMove>(this));
    m->onStopMove.Add(Kestrin::Bind<&CharacterAnimator::OnStopMove>(this));
    m->onJumped.Add(Kestrin::Bind<&CharacterAnimator::OnJumped>(this));
    m->onFallen.Add(Kestrin::Bind<&CharacterAnimator::OnFallen>(this));
    m->onJetpack.Add(Kestrin::Bind<&CharacterAnimator::OnJetpack>(this));
    m->onStartPogoJump.Add(Kestrin::Bind<&CharacterAnimator::OnStartPogoJump>(this));
    m->onStopPogoJump.Add(Kestrin::Bind<&CharacterAnimator::OnStopPogoJump>(this));
    m->onGrounded.Add(Kestrin::Bind<&CharacterAnimator::OnGrounded>(this));
  }
  if (Character* c = character.Get()) {
    c->onFinishedOnPedestalStartJump.Add(Kestrin::Bind<&CharacterAnimator::OnFinishedOnPedestalStartJump>(this));
    c->onFinishedRotateAround.Add(Kestrin::Bind<&CharacterAnimator::OnFinishedRotateAround>(this));
    c->onStartDetectNearCharactersForPush.Add(
        Kestrin::Bind<&CharacterAnimator::OnStartDetectNearCharactersForPush>(this));
    c->onStopDetectNearCharactersForPush.Add(
        Kestrin::Bind<&CharacterAnimator::OnStopDetectNearCharactersForPush>(this));
    c->onStartThrowBombs.Add(Kestrin::Bind<&CharacterAnimator::OnStartThrowBombs>(this));
    c->onStopThrowBombs.Add(Kestrin::Bind<&CharacterAnimator::OnStopThrowBombs>(this));
  }
}

// Without a movement this is 0, which selects the x end of the speed ranges. The clamp keeps the
// speeds computed from it between x and y.
float CharacterAnimator::Speed01() const {
  const CharacterMovement* m = characterMovement.Get();
  return eng::Mathf::Clamp01(m ? m->GetSpeed01() : 0.0f);
}

// A count of 3 gives 0, 1 or 2, so the animator's variants must be numbered from 0. The default
// count of 1 always gives 0.
int CharacterAnimator::RandomVariant(int count) { return eng::Engine::Current()->GetRandom().Range(0, count); }

void CharacterAnimator::OnReset() {
  if (eng::Animator* a = animator.Get()) {
    // Drops the speed left by the last run or pose, so that it does not carry over the reset.
    a->SetSpeed(1);
    a->Rebind();
  }
}

// Getting up from a ragdoll takes the full reset, so a change to OnReset applies here too.
void CharacterAnimator::OnRagdollToMoveTransition() { OnReset(); }

void CharacterAnimator::OnStartMove() {
  eng::Animator* a = animator.Get();
  if (!a) return;
  // The variant is written before isRunning, so that it is already in place when the run begins.
  // It is drawn once per start and stays the same for the whole run.
  a->SetInteger(RunParameterHash, RandomVariant(runAnimationsCount));
  a->SetBool(IsRunningHash, true);
}

// Follows the input on every move event. With animatorRunSpeed (0.8, 1.2) and an input length of
// 0.5, the animation plays at speed 1.0.
void CharacterAnimator::OnMove() {
  if (eng::Animator* a = animator.Get()) a->SetSpeed(eng::Mathf::Lerp(animatorRunSpeed.x, animatorRunSpeed.y, Speed01()));
}

void CharacterAnimator::OnStopMove() {
  eng::Animator* a = animator.Get();
  if (!a) return;
  // The movement is still in Move while this runs, so the input of the moment of stopping is read.
  a->SetSpeed(eng::Mathf::Lerp(animatorPoseSpeed.x, animatorPoseSpeed.y, Speed01()));
  // As in OnStartMove, the variant is set before the flag that ends the run. The pose speed above
  // is set only here, so it stays fixed while the racer stands.
  a->SetInteger(PoseParameterHash, RandomVariant(poseAnimationsCount));
  a->SetBool(IsRunningHash, false);
}

// Speed goes back to 1, or the jump would play at whatever pace the run or pose had last.
void CharacterAnimator::OnJumped() {
  if (eng::Animator* a = animator.Get()) {
    a->SetSpeed(1);
    a->SetTrigger(JumpHash);
  }
}

void CharacterAnimator::OnFallen() {
  if (eng::Animator* a = animator.Get()) {
    a->SetSpeed(1);
    a->SetTrigger(FallHash);
  }
}

// Fires the same trigger as OnFallen and differs from it only in leaving the speed alone.
void CharacterAnimator::OnJetpack() {
  // A flight straight out of a run keeps the running speed.
  if (eng::Animator* a = animator.Get()) a->SetTrigger(FallHash);
}

void CharacterAnimator::OnStartPogoJump() {
  if (eng::Animator* a = animator.Get()) a->SetBool(PogoHash, true);
}

void CharacterAnimator::OnStopPogoJump() {
  if (eng::Animator* a = animator.Get()) a->SetBool(PogoHash, false);
}

// Leaves the speed as it is: after a jump that is the 1 set by OnJumped, until a move or a stop
// sets another.
void CharacterAnimator::OnGrounded() {
  if (eng::Animator* a = animator.Get()) a->SetTrigger(GroundedHash);
}

void CharacterAnimator::OnFinishedOnPedestalStartJump() {
  if (eng::Animator* a = animator.Get()) {
    a->SetSpeed(1);
    a->SetTrigger(FinishJumpHash);
  }
}

// Normal speed again, since the finish can follow directly on a run at another pace.
void CharacterAnimator::OnFinishedRotateAround() {
  if (eng::Animator* a = animator.Get()) {
    a->SetSpeed(1);
    a->SetTrigger(FinishRotateAroundHash);
  }
}

// The bool stays set for as long as the character looks for others to push; the push itself waits
// for OnHandPush below.
void CharacterAnimator::OnStartDetectNearCharactersForPush() {
  if (eng::Animator* a = animator.Get()) a->SetBool(PushHash, true);
}

void CharacterAnimator::OnStopDetectNearCharactersForPush() {
  if (eng::Animator* a = animator.Get()) a->SetBool(PushHash, false);
}

void CharacterAnimator::OnStartThrowBombs() {
  if (eng::Animator* a = animator.Get()) a->SetBool(BombHash, true);
}

void CharacterAnimator::OnStopThrowBombs() {
  if (eng::Animator* a = animator.Get()) a->SetBool(BombHash, false);
}

void CharacterAnimatorCallback::DescribeFields(eng::Fields<CharacterAnimatorCallback>& /*f*/) {}

// Content reaches the two methods by these names, so a renamed string no longer matches content
// that uses the old one.
void CharacterAnimatorCallback::DescribeOperations(eng::Operations<CharacterAnimatorCallback>& o) {
  o("OnHandPush", &CharacterAnimatorCallback::OnHandPush)("OnThrowBomb", &CharacterAnimatorCallback::OnThrowBomb);
}

void CharacterAnimatorCallback::OnCreated() {
  // The model may be unparented while the racer lies as a ragdoll, so the character is looked up once here.
  character = GetComponentInParent<Character>(true);
}

// Only passes on the moment; whether anyone is pushed is left to the character.
void CharacterAnimatorCallback::OnHandPush() {
  if (Character* c = character.Get()) c->TryPushOtherCharactersAnimationCallback();
}

void CharacterAnimatorCallback::OnThrowBomb() {
  if (Character* c = character.Get()) c->TryThrowBombAnimationCallback();
}

}  // namespace Zarvik::Game
