/*
 * Routes each motion event to one of the preset members, and ChangePuppetState writes that preset
 * to the puppet. Two fields decide whether it gets through: currentState drops a repeat of the
 * preset applied last, and canEnterOtherState drops every change after a finish. The giant-size
 * fix works beside the presets, switching the puppet off and then restoring the mode it found.
 */
#include "game/racers/animation/character_ragdoll_presets.h"

#include "engine/assets/fields.h"
#include "framework/events/callback.h"
#include "game/racers/character.h"
#include "game/racers/movement/character_movement.h"

namespace Zarvik::Game {

void CharacterRagdollPresets::PuppetMuscleSettings::DescribeFields(eng::Fields<PuppetMuscleSettings>& f) {
  f("muscleIndex", &PuppetMuscleSettings::muscleIndex)("pinWeight", &PuppetMuscleSettings::pinWeight);
}

void CharacterRagdollPresets::PuppetState::DescribeFields(eng::Fields<PuppetState>& f) {
  f("blendTime", &PuppetState::blendTime)("pinWeight", &PuppetState::pinWeight)(
      "musclesWeight", &PuppetState::musclesWeight)("angularLimits", &PuppetState::angularLimits)(
      "internalCollisions", &PuppetState::internalCollisions)("mode", &PuppetState::mode)("muscles",
                                                                                         &PuppetState::muscles);
}

void CharacterRagdollPresets::DescribeFields(eng::Fields<CharacterRagdollPresets>& f) {
  using P = CharacterRagdollPresets;
  f("ragdollPuppet", &P::ragdollPuppet)("moveState", &P::moveState)("poseState", &P::poseState)(
      "airState", &P::airState)("jetpackState", &P::jetpackState)("pogoJumpState", &P::pogoJumpState)(
      "stateRagdoll", &P::stateRagdoll)("stateBeforeMove", &P::stateBeforeMove)("stateFinish", &P::stateFinish);
}

// Several events share a preset. Jumping and falling both use airState, and landing and stopping
// both use poseState, so a stop reported right after a landing changes nothing.
void CharacterRagdollPresets::OnCreated() {
  using P = CharacterRagdollPresets;
  if (auto* m = GetComponent<CharacterMovement>()) {
    m->onReset.Add(Kestrin::Bind<&P::OnReset>(this));
    m->onRagdoll.Add(Kestrin::Bind<&P::OnRagdoll>(this));
    m->onRagdollToMoveTransition.Add(Kestrin::Bind<&P::OnRagdollToMoveTransition>(this));
    m->onStartMove.Add(Kestrin::Bind<&P::OnStartMove>(this));
    m->onStopMove.Add(Kestrin::Bind<&P::OnStopMove>(this));
    m->onJumped.Add(Kestrin::Bind<&P::OnAir>(this));
    m->onFallen.Add(Kestrin::Bind<&P::OnAir>(this));
    m->onJetpack.Add(Kestrin::Bind<&P::OnJetpack>(this));
    m->onStartPogoJump.Add(Kestrin::Bind<&P::OnStartPogoJump>(this));
    m->onGrounded.Add(Kestrin::Bind<&P::OnGrounded>(this));
    m->onEnterZeroVelocityState.Add(Kestrin::Bind<&P::OnEnterZeroVelocityState>(this));
  }
  if (auto* c = GetComponent<Character>()) {
    c->onEnterGiantStateScaleFinished.Add(Kestrin::Bind<&P::FixGiantScale>(this));
    c->onExitGiantStateScaleFinished.Add(Kestrin::Bind<&P::FixGiantScale>(this));
    c->onFinishedRotateAround.Add(Kestrin::Bind<&P::OnFinished>(this));
    c->onFinishedOnPedestalStartJump.Add(Kestrin::Bind<&P::OnFinished>(this));
  }
}

// Presets are compared by address, not by content, so two members with equal values still count as
// different. The address is kept in currentState, so the argument must outlive the call, as the
// members do; a temporary would leave it dangling. A repeated or locked-out preset returns before
// the routines are stopped, so a running giant-size fix then completes.
void CharacterRagdollPresets::ChangePuppetState(const PuppetState& state) {
  if (&state == currentState || !canEnterOtherState) return;
  // A giant-size fix still resting the puppet ends here without putting its old mode back.
  StopAllRoutines();
  currentState = &state;
  eng::RagdollPuppet* p = ragdollPuppet.Get();
  if (!p) return;
  // The blend time first, so that the mode change blends over it.
  p->SetBlendTime(state.blendTime);
  p->SetMode(state.mode);
  p->SetPinWeight(state.pinWeight);
  p->SetMuscleWeight(state.musclesWeight);
  p->SetAngularLimits(state.angularLimits);
  p->SetInternalCollisions(state.internalCollisions);
  // Overrides for single muscles come last, after the weights for the whole puppet.
  for (const PuppetMuscleSettings& m : state.muscles) p->SetMusclePinWeight(m.muscleIndex, m.pinWeight);
}

// Lifts the lock that OnFinished sets; nothing else does.
void CharacterRagdollPresets::OnReset() {
  canEnterOtherState = true;
  // currentState stays: the same preset reported next is not applied again.
  if (eng::RagdollPuppet* p = ragdollPuppet.Get()) {
    // With no blend time the puppet switches off at once instead of fading out.
    p->SetBlendTime(0);
    p->SetMode(eng::RagdollMode::Disabled);
  }
}

// The preset goes in before the lock, since ChangePuppetState would otherwise refuse it. A second
// finish event, such as the turn after the pedestal jump, finds the lock set and changes nothing.
// Entering the zero velocity state ends here too, so it locks the presets in the same way.
void CharacterRagdollPresets::OnFinished() {
  ChangePuppetState(stateFinish);
  canEnterOtherState = false;
}

void CharacterRagdollPresets::FixGiantScale() { StartRoutine(FixGiantScaleRoutine(this)); }

eng::Routine CharacterRagdollPresets::FixGiantScaleRoutine(CharacterRagdollPresets* self) {
  eng::RagdollPuppet* p = self->ragdollPuppet.Get();
  if (!p) co_return;
  // Mode and blend time are read from the puppet rather than from currentState, because a reset
  // may have disabled the puppet since that preset was applied.
  const eng::RagdollMode mode = p->GetMode();
  const float blendTime = p->GetBlendTime();
  p->SetBlendTime(0);
  p->SetMode(eng::RagdollMode::Disabled);
  co_await eng::NextFrame{};
  co_await eng::NextFrame{};
  // The puppet may have been destroyed during the two frames, so the reference is resolved again
  // before use.
  if ((p = self->ragdollPuppet.Get()) == nullptr) co_return;
  // Blend time goes back before the mode, so that the return to the old mode blends over the saved
  // time and not over 0.
  p->SetBlendTime(blendTime);
  p->SetMode(mode);
}

}  // namespace Zarvik::Game
