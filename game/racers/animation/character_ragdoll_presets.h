#pragma once
// One set of ragdoll puppet settings per kind of motion, applied when the movement or the character reports
// that motion; the finish locks its preset until the next reset, and a giant-size change rests the puppet
// for two frames.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "framework/core/base.h"

namespace Zarvik::Game {

class CharacterRagdollPresets : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterRagdollPresets)

  struct PuppetMuscleSettings {
    int muscleIndex = 0;
    float pinWeight = 1;
    static void DescribeFields(eng::Fields<PuppetMuscleSettings>& f);
  };

  struct PuppetState {
    float blendTime = 0;
    float pinWeight = 1;
    float musclesWeight = 1;
    bool angularLimits = true;
    bool internalCollisions = false;
    eng::RagdollMode mode = eng::RagdollMode::Kinematic;
    /// Applied in order, so a later entry for the same muscle wins.
    std::vector<PuppetMuscleSettings> muscles;
    static void DescribeFields(eng::Fields<PuppetState>& f);
  };

  eng::Ref<eng::RagdollPuppet> ragdollPuppet;
  PuppetState moveState, poseState, airState, jetpackState, pogoJumpState, stateRagdoll, stateBeforeMove,
      stateFinish;
  bool canEnterOtherState = true;
  /// The preset applied last; none at first.
  const PuppetState* currentState = nullptr;

  void ChangePuppetState(const PuppetState& state);

  void OnReset();
  void OnRagdoll() { ChangePuppetState(stateRagdoll); }
  void OnRagdollToMoveTransition() { ChangePuppetState(stateBeforeMove); }
  void OnStartMove() { ChangePuppetState(moveState); }
  void OnStopMove() { ChangePuppetState(poseState); }
  void OnAir() { ChangePuppetState(airState); }
  void OnJetpack() { ChangePuppetState(jetpackState); }
  void OnStartPogoJump() { ChangePuppetState(pogoJumpState); }
  void OnGrounded() { ChangePuppetState(poseState); }
  void OnEnterZeroVelocityState() { OnFinished(); }
  void OnFinished();
  void FixGiantScale();

  static void DescribeFields(eng::Fields<CharacterRagdollPresets>& f);

 protected:
  void OnCreated() override;

 private:
  static eng::Routine FixGiantScaleRoutine(CharacterRagdollPresets* self);
};

}  // namespace Zarvik::Game
