#pragma once
// One racer, player or bot: the only way to move, stop, reset, respawn, freeze, push, knock over or power
// up a racer. Controllers and course objects command it; it runs a state machine and tells its movement,
// jetpack, bat and bomb thrower what to do, and reports what happens through its event lists.
#include <functional>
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
#include "engine/core/routine.h"
#include "game/racers/character/callback_list.h"
#include "game/racers/character/character_respawn.h"
#include "game/racers/character/character_turn_controller.h"
#include "game/skins/power_up_type.h"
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
  /// What the three timed power-up states share: a length, the time counted so far and the routine that
  /// runs them. The fields are written by pick-ups and extensions whether or not the state is current.
  class CharacterStatePowerUp : public CharacterState {
   public:
    CharacterStatePowerUp(Character* host, PowerUpType type) : CharacterState(host), type(type) {}
    void SetPowerUpDuration(float duration) { powerUpDuration = duration; }
    /// The time left grows by `extra` and the count starts again from a full bar.
    void AddPowerUpDuration(float extra);
    void RunPowerUp();
    void StopPowerUp();
    bool IsPowerUpRunning() const { return powerUpRoutine.IsRunning(); }
    /// PowerUpActivated, the growth (giant only), the active time reporting the share left before each
    /// frame and no last report, the shrinking (giant only), PowerUpDeactivated and back to Move.
    eng::Routine PowerUpRoutine();
    /// Seconds the giant takes to grow and to shrink; 0 for the others.
    virtual float ScaleTime() const { return 0; }
    virtual void SetGiantScale(float /*g*/) {}
    virtual void OnGrown() {}
    virtual void OnShrunk() {}
    // Shared by the three: the finish, fall-out and second floor as in Move, pushes on collision.
    void OnContactStarted(const eng::Contact& contact) override;
    void OnVolumeEntered(eng::Collider& other) override;
    void SetIsMoving(bool moving) override;
    void SetDirectionInput(eng::Vector3 direction) override;

    const PowerUpType type;
    float powerUpPassedDuration = 0;
    float powerUpDuration = 0;
    eng::RoutineHandle powerUpRoutine;

   protected:
    /// The routine's last step: the power-up reports its end and hands the racer back to Move.
    void FinishPowerUp();
  };
  class CharacterStateMoveGiant : public CharacterStatePowerUp {
   public:
    explicit CharacterStateMoveGiant(Character* host) : CharacterStatePowerUp(host, PowerUpType::giant) {}
    void OnEnter() override;
    void OnExit() override;
    void OnRespawned() override;
    float ScaleTime() const override { return 0.2f; }
    void SetGiantScale(float g) override;
    void OnGrown() override { host->onEnterGiantStateScaleFinished.Invoke(); }
    void OnShrunk() override { host->onExitGiantStateScaleFinished.Invoke(); }
    void ScaleToDefault();
    float capsuleColliderDefaultRadius = 0;
  };
  class CharacterStateMoveRunBall : public CharacterStatePowerUp {
   public:
    explicit CharacterStateMoveRunBall(Character* host) : CharacterStatePowerUp(host, PowerUpType::ball) {}
    void OnEnter() override;
    void OnExit() override;
    void OnRespawned() override;
  };
  class CharacterStateMovePogoJump : public CharacterStatePowerUp {
   public:
    explicit CharacterStateMovePogoJump(Character* host) : CharacterStatePowerUp(host, PowerUpType::pogo_jump) {}
    void OnEnter() override;
    void OnExit() override;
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
    void RotateAround();
  };
  class CharacterStateFinishPedestal : public CharacterState {
   public:
    using CharacterState::CharacterState;
    void OnEnter() override;
    void RotateToPedestal(eng::Vector3 p);
    void MoveToPedestal(eng::Vector3 p, std::function<void()> onFinish);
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

  // Timed power-ups: states of their own. The giant and the run ball start from every state but Ragdoll,
  // so they also bring a fallen, stopped or finished racer back into the race; the pogo only from Move.
  bool IsGiantActivated() const { return IsGiant(); }
  bool CanMakeGiant() const { return !IsRagdoll(); }
  bool TryMakeGiant(float duration);
  void AddDurationToGiant(float extra) { stateMoveGiant.AddPowerUpDuration(extra); }
  bool IsRunBallActivated() const { return machine.Current() == &stateMoveRunBall; }
  bool CanPickUpRunball() const { return !IsRagdoll(); }
  bool TryPickUpRunball(float duration);
  void AddDurationToRunBall(float extra) { stateMoveRunBall.AddPowerUpDuration(extra); }
  bool IsPogoJumpActivated() const { return machine.Current() == &statePogoJump; }
  bool CanPickUpPogoJump() const { return IsMove(); }
  bool TryPickUpPogoJump(float duration);
  void AddDurationToPogoJump(float extra) { statePogoJump.AddPowerUpDuration(extra); }
  bool IsFinished() const {
    const auto* s = machine.Current();
    return s == &stateFinishPedestalDecision || s == &stateFinishPedestal || s == &stateFinishRotateAround;
  }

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
