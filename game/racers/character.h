#pragma once
// One racer, player or bot: the only way to move, stop, reset, respawn, freeze, push, knock over or power
// up a racer. Controllers and course objects command it; it runs a state machine and tells its movement,
// jetpack, bat and bomb thrower what to do, and reports what happens through its event lists.
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/core/state_machine.h"
#include "framework/events/subscriptions.h"
#include "game/flow/game_settings.h"
#include "game/racers/character/callback_list.h"
#include "game/racers/movement/character_movement.h"

namespace eng {
class Animator;
class CapsuleCollider;
class Collider;
class RagdollPuppet;
class Rigidbody;
class Transform;
struct Contact;
}  // namespace eng

namespace Zarvik::Game {

class BaseballBat;
class BombThrower;
class CharacterGroundPoint;
class CharacterJetpack;

/// The track direction the racer follows. Turns come with the course's turn triggers; a reset points it
/// forward again.
class CharacterTurnController : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterTurnController)
  eng::Vector3 turnDirection = eng::Vector3::Forward();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnAfterGenerationPreReset();
  Kestrin::SubscriptionSet listening;
};

/// Where a racer comes back after a fall: the checkpoints reached in the current level.
class CharacterRespawn : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterRespawn)
  /// Checkpoints reached in the current level; there are none on the course yet, so 0.
  int GetRespawnZoneIndex() const { return 0; }
};

class Character : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(Character)

  class CharacterState : public Kestrin::StateMachineState<Character> {
   public:
    using StateMachineState::StateMachineState;
    virtual void OnFixedUpdate() {}
    virtual void OnContactStarted(const eng::Contact& /*contact*/) {}
    virtual void OnVolumeEntered(eng::Collider& /*other*/) {}
    virtual void OnRespawned();
    virtual void TryPushNearCharactersAnimationCallback() {}
    virtual void TryThrowBombAnimationCallback() {}
    virtual void SetIsMoving(bool /*moving*/) {}
    virtual void SetDirectionInput(eng::Vector3 /*direction*/) {}
    virtual void OnDrawEditorGizmos() {}
  };
  class CharacterStateDisabled : public CharacterState {
   public:
    using CharacterState::CharacterState;
  };
  class CharacterStateReset : public CharacterState {
   public:
    using CharacterState::CharacterState;
  };
  class CharacterStateStart : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
    void SetIsMoving(bool moving) override;
    void SetDirectionInput(eng::Vector3 direction) override;
  };
  class CharacterStateMove : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
    void OnExit() override;
    void OnFixedUpdate() override;
    void OnContactStarted(const eng::Contact& contact) override;
    void OnVolumeEntered(eng::Collider& other) override;
    void OnRespawned() override;
    void TryPushNearCharactersAnimationCallback() override;
    void TryThrowBombAnimationCallback() override;
    void SetIsMoving(bool moving) override;
    void SetDirectionInput(eng::Vector3 direction) override;
    void TryStopDetectingNearCharactersToPush();
    void StartDetectingNearCharacterToPush();
    void StopDetectingNearCharactersToPush();
    void StartThrowBombs(int bombsCount);
    void TryStopThrowingBombs();
    void StopThrowingBombs();
    bool isDetectingNearCharactersForPush = false;
  };
  // The power-up and finish states come with their own work; until then they only hold the racer.
  class CharacterStateMoveGiant : public CharacterState {
   public:
    using CharacterState::CharacterState;
  };
  class CharacterStateMoveRunBall : public CharacterState {
   public:
    using CharacterState::CharacterState;
  };
  class CharacterStateMovePogoJump : public CharacterState {
   public:
    using CharacterState::CharacterState;
  };
  class CharacterStateRagdoll : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
    void OnExit() override;
    void OnFixedUpdate() override;
    void OnVolumeEntered(eng::Collider& other) override;
    void OnRespawned() override;
    void SetPushNormalizedDirection(eng::Vector3 direction) { characterPushDirectionNormalized = direction; }
    void SetPushForce(float force) { pushForce = force; }
    void ApplyPushForce();
    void StartWaitForRagdollFinish();
    bool isRagdollPuppetActive = false;
    float pushForce = 0;
    eng::Vector3 characterPushDirectionNormalized{};
  };
  class CharacterStateStop : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
  };
  class CharacterStateFallOut : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
  };
  class CharacterStateFinishPedestalDecision : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
  };
  class CharacterStateFinishRotateAround : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
  };
  class CharacterStateFinishPedestal : public CharacterState {
   public:
    using CharacterState::CharacterState;
  };

  static constexpr const char* RagdollSequenceId = "rd";

  // Set on the racer template.
  bool isPushableByCharacters = false;
  float capsuleColliderShieldRadius = 0.5f;
  eng::Ref<eng::CapsuleCollider> giantCapsuleCollider;
  eng::Ref<eng::Transform> ragdollTarget;
  eng::Ref<eng::RagdollPuppet> ragdollPuppet;
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::Transform> indicatorPivot;
  eng::Ref<eng::Transform> jetpackPoint;
  eng::Ref<eng::Collider> runballCollider;

  int respawnsCount = 0;
  bool isFrozen = false;
  /// The components beside the character; found on the racer's object when not set.
  eng::Ref<CharacterMovement> characterMovement;
  eng::Ref<CharacterTurnController> characterTurnController;
  std::string debugInfo;

  CallbackList<> onReset, onRespawned, onRagdollEnter, onRagdollExit, onFrozen, onUnfrozen, onStartThrowBombs,
      onStopThrowBombs, onEnterGiantState, onEnterGiantStateScaleFinished, onExitGiantState,
      onExitGiantStateScaleFinished, onEnterRunballState, onExitRunballState;
  CallbackList<eng::Vector3> onHitAnotherCharacter, onHitByCharacter, onHitByObstacle;
  CallbackList<> onStartDetectNearCharactersForPush, onStopDetectNearCharactersForPush, onFallOut,
      onFinishedRotateAround, onFinishedOnPedestalStartJump;
  CallbackList<float> onPickUpFuelForJetpack;

  // Commands.
  void OnReset(eng::Vector3 position, eng::Quaternion rotation);
  void EnterDisabledCharacter() { ChangeState(&stateDisabled); }
  void EnterMoveState();
  void EnterStopState() { ChangeState(&stateStop); }
  void EnterRotateAroundState() { ChangeState(&stateFinishRotateAround); }
  void SetIsMoving(bool moving);
  void SetDirectionInput(eng::Vector3 direction);
  void Respawn(eng::Vector3 position, eng::Quaternion rotation);
  void Freeze();
  void Unfreeze();
  void TryPushOtherCharactersAnimationCallback();
  void TryThrowBombAnimationCallback();
  bool TryPushRagdoll(eng::Vector3 pushDirection, float force);

  // Queries.
  int GetRespawnsCount() const { return respawnsCount; }
  bool IsGiant() const { return machine.Current() == &stateMoveGiant; }
  bool IsRagdoll() const { return machine.Current() == &stateRagdoll; }
  bool IsFallOut() const { return machine.Current() == &stateFallOut; }
  bool IsMove() const { return machine.Current() == &stateMove; }
  eng::Transform* GetPivotForTrackingIndicator();
  eng::Transform* GetJetpackPivot();
  CharacterMovement* GetCharacterMovement() const;
  CharacterTurnController* GetCharacterTurnController() const;
  CharacterGroundPoint* GetCharacterGroundPoint() const;
  CharacterRespawn* GetCharacterRespawn() const;
  CharacterJetpack* GetJetpack() const;
  BaseballBat* GetBaseballBat() const;
  BombThrower* GetBombThrower() const;
  float CapsuleColliderGiantRadius() const { return capsuleColliderShieldRadius; }
  bool IsInTrellon() const;
  bool IsPushInTrellonAvailable() const;
  bool HasMoveFuelInJetpack(const Character& other) const;
  bool CanPushCharacters() const;
  std::vector<Character*> GetNearCharacters();
  CharacterState* GetCurrentState() const { return machine.Current(); }

  // Operations of the states.
  void ChangeState(CharacterState* state) { machine.ChangeState(state); }
  bool TryTriggerFinish(eng::Collider& other);
  bool TryTriggerFallOutTrigger(eng::Collider& other);
  bool TryTriggerSecondFloorTrigger(eng::Collider& other);
  bool TryCollideWithObstacle(const eng::Contact& contact);
  bool TryPushOtherCharacterOnCollision(const eng::Contact& contact);
  void TryPushOtherCharacter(Character& other);
  std::vector<Character*> GetNearCharactersDefault();
  std::vector<Character*> GetNearCharactersTrellon();
  template <class Predicate>
  std::vector<Character*> GetNearCharactersUtil(Predicate predicate);
  void AttachAnimator();
  void AttachRagdollPuppet();

  // Power-ups held by the racer's components.
  bool IsJetpackActivated() const;
  bool CanPickUpJetpack() const { return true; }
  bool TryPickUpJetpack(bool isHideAfterRunOutOfFuel, float maxDuration, float availableDuration);
  void AddFuelDurationToJetpack(float duration);
  void AddFuelDurationToJetpackWithoutNotify(float duration);
  bool CanPickUpBaseBallBat() const;
  bool TryPickUpBaseballBat(int pushesCount);
  bool TryPickUpBombThrower(int bombsCount);

  CharacterStateDisabled stateDisabled{this};
  CharacterStateReset stateReset{this};
  CharacterStateStart stateStart{this};
  CharacterStateMove stateMove{this};
  CharacterStateMoveGiant stateMoveGiant{this};
  CharacterStateMoveRunBall stateMoveRunBall{this};
  CharacterStateMovePogoJump statePogoJump{this};
  CharacterStateRagdoll stateRagdoll{this};
  CharacterStateStop stateStop{this};
  CharacterStateFallOut stateFallOut{this};
  CharacterStateFinishPedestalDecision stateFinishPedestalDecision{this};
  CharacterStateFinishRotateAround stateFinishRotateAround{this};
  CharacterStateFinishPedestal stateFinishPedestal{this};

  static void DescribeFields(eng::Fields<Character>& f);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEntered(eng::Collider& other) override;
  void OnContactStarted(const eng::Contact& contact) override;

 private:
  const GameSettings::CharacterSettings& Settings() const;
  eng::Rigidbody* Body() const;
  eng::Collider* OwnCollider() const;
  /// Movement told to stop running.
  void StopMovement();
  void AddFuel(float duration);

  Kestrin::StateMachine<Character, CharacterState> machine;
  mutable const GameSettings::CharacterSettings* settings = nullptr;
};

}  // namespace Zarvik::Game
