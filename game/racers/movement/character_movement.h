/*
 * Declares one component that owns its movement states as members and switches between them by
 * address. Commands either change the state directly or, like TryJump and StopPogoJump, choose one
 * from the ground test and the jetpack. Direction input and the moving flag are stored on the
 * component, so they survive a change of state, and the states read them when they compute
 * velocity. The states reach the body and the tuning through their host, while other code can
 * follow along through the callback lists.
 */
#pragma once
// The racer's locomotion: velocities, facing, the ground test and the states of running, jumping, falling,
// flying, hopping, lying and standing still at the finish. The Character tells it what to do.
#include <array>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/physics/physics.h"
#include "framework/core/base.h"
#include "framework/core/state_machine.h"
#include "game/flow/game_settings.h"
#include "game/racers/character/callback_list.h"

namespace Zarvik::Game {

class Character;
class CharacterGroundPoint;
class CharacterJetpack;

class CharacterMovement : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterMovement)

  class CharacterMovementState : public Kestrin::StateMachineState<CharacterMovement> {
   public:
    using StateMachineState::StateMachineState;
    // Runs once per physics step. States that leave it empty, such as the ragdoll ones, make no
    // velocity changes of their own.
    virtual void OnFixedUpdate() {}
    // Only idle and running act on this; the other states rely on isMoving being read later, for
    // example on landing.
    virtual void OnSetIsMoving(bool /*moving*/) {}
  };
  class CharacterMovementStateRotatingInPlace : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnUpdate() override;
    void OnFixedUpdate() override;
  };
  class CharacterMovementStateIdle : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnFixedUpdate() override;
    void OnSetIsMoving(bool moving) override;
    void ResetVelocity();
  };
  class CharacterMovementStateMove : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnSetIsMoving(bool moving) override;
    // Refreshed on each entry and may be null, in which case the racer runs at the normal speed.
    Character* character = nullptr;
  };
  class CharacterMovementStateFall : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
  };
  // Also the base of the second-floor jump, which shares its timing, steering, landing test and
  // switch to the jetpack.
  class CharacterMovementStateJump : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    virtual float GetJumpForce();
    float GetGameModeJumpSpeed();
    void TryRunTipToeDecreaseSpeed();
    void TryStopTipToeDecreaseSpeed();
    void IsGrounded();
    void OnJetpackFuelBecomeAvailable();
    // Seconds since take-off, counted in frames by OnUpdate but compared in the physics step.
    float jumpTime = 0;
    // The forward speed in use. It is a field rather than a tuning lookup because the tip-toe
    // tween changes it during the jump.
    float jumpSpeed = 0;
  };
  class CharacterMovementStateJumpSecondFloor : public CharacterMovementStateJump {
   public:
    using CharacterMovementStateJump::CharacterMovementStateJump;
    void OnEnter() override;
    void OnExit() override;
    float GetJumpForce() override;
  };
  class CharacterMovementStateJetpack : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void MoveToGroundPositionByY();
    void OnRanOutOfFuel();
    // Null when the object has no such component; the flight then aims at a height of 0.1.
    CharacterGroundPoint* groundPoint = nullptr;
  };
  class CharacterMovementStatePogoJump : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    bool CanJump();
    void Jump();
    float jumpTime = 0;
  };
  // Never stays current after a normal entry: it raises onGrounded and moves on to running or idle
  // in the same call.
  class CharacterMovementStateGrounded : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
  };
  class CharacterMovementStateRagdoll : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
  };
  class CharacterMovementStateRagdollToMoveTransition : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
  };
  class CharacterMovementStateKinematicZeroVelocity : public CharacterMovementState {
   public:
    using CharacterMovementState::CharacterMovementState;
    void OnEnter() override;
    void OnExit() override;
    void OnFixedUpdate() override;
  };

  static constexpr const char* TipToeJumpSpeedSequenceID = "t.t.s";

  // The probe is a sphere cast down from this far above the racer's position. By default its
  // centre travels from 0.5 above the position to 0.1 below it, with a radius of 0.55 for a
  // capsule of 0.5 at scale 1.
  float groundCheckOffset = 0.5f;
  float groundCheckRadiusMultiplier = 1.1f;
  float groundCheckLength = 0.6f;
  // A bit mask of layers. The default of 0 selects none, so the ground tests need it to be set
  // through the fields.
  int groundLayerMask = 0;
  eng::Ref<CharacterJetpack> jetpack;
  // What was last asked for, not what the racer is doing: it can be true during a jump or while
  // lying down.
  bool isMoving = false;
  // Its direction turns the racer and its length scales the speed. Nothing here normalises it, so
  // a vector longer than 1 runs faster than the tuned speed.
  eng::Vector3 input{};
  std::string debugInfo;

  CallbackList<> onReset, onRagdoll, onRagdollToMoveTransition, onStartMove, onMove, onStopMove, onJumped,
      onSecondFloorStartJump, onSecondFloorFinishJump, onFallen, onJetpack, onStartPogoJump, onStopPogoJump,
      onGrounded, onEnterZeroVelocityState;

  // Queries.
  bool IsMoving() const { return isMoving; }
  // False during a second-floor jump, which is a separate state object with its own query.
  bool IsJumping() const { return machine.Current() == &stateJump; }
  bool IsSecondFloorJumping() const { return machine.Current() == &stateJumpSecondFloor; }
  /// How hard the racer runs: the input's length while running, else 0; not clamped.
  float GetSpeed01() const;
  float GetDefaultMoveSpeed() const { return Settings().moveSpeed; }
  bool IsGroundedRaycast();
  bool IsGroundedRaycast(eng::Vector3 characterPosition);
  bool TryGetIsGroundedRaycastPositionY(float& positionY);
  float GetGroundRaycastPositionY();
  CharacterMovementState* GetCurrentState() const { return machine.Current(); }

  // Commands, given by the Character.
  void SetDirectionInput(eng::Vector3 direction) { input = direction; }
  void SetIsMoving(bool moving);
  // Enters idle, not running. From there SetIsMoving(true) has to be called, even if the flag is
  // already true, to start the run.
  void EnterMoveState() { ChangeState(&stateIdle); }
  void TryJump();
  void EnterJumpSecondFloorState() { ChangeState(&stateJumpSecondFloor); }
  void StartPogoJump() { ChangeState(&statePogoJump); }
  void StopPogoJump();
  void EnterRagdoll() { ChangeState(&stateRagdoll); }
  void EnterRagdollToMoveTransition() { ChangeState(&stateRagdollToMoveTransition); }
  void ExitRagdollToMoveTransition();
  void EnterZeroVelocityState() { ChangeState(&stateKinematicZeroVelocity); }
  void OnReset();
  // Expects one of this component's own states, as a state acts on the host it was built with.
  void ChangeState(CharacterMovementState* state) { machine.ChangeState(state); }

  // Body work of the states.
  void UpdateRigidbodyVelocity(float speed);
  void UpdateRigidbodyVelocityWithZeroGravity(float speed);
  void UpdateTransformRotation();
  void ApplyJumpVelocityUp(float jumpVelocity);
  void ResetAngularVelocity();
  /// A stand-in's speed for callers without a running racer (screens, cameras in tests).
  void SetSpeed01(float speed) { speed01Override = speed; }

  // Each state keeps a pointer to this component, so a copied or moved component would have states
  // driving the original. They live as long as the component, and the machine, declared later, is
  // destroyed before them.
  CharacterMovementStateRotatingInPlace stateRotatingInPlace{this};
  CharacterMovementStateIdle stateIdle{this};
  CharacterMovementStateMove stateMove{this};
  CharacterMovementStateFall stateFall{this};
  CharacterMovementStateJump stateJump{this};
  CharacterMovementStateJumpSecondFloor stateJumpSecondFloor{this};
  CharacterMovementStateJetpack stateJetpack{this};
  CharacterMovementStatePogoJump statePogoJump{this};
  CharacterMovementStateGrounded stateGrounded{this};
  CharacterMovementStateRagdoll stateRagdoll{this};
  CharacterMovementStateRagdollToMoveTransition stateRagdollToMoveTransition{this};
  CharacterMovementStateKinematicZeroVelocity stateKinematicZeroVelocity{this};

  static void DescribeFields(eng::Fields<CharacterMovement>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  const GameSettings::CharacterSettings& Settings() const;
  eng::Rigidbody* Body() const;
  float CapsuleRadius() const;
  CharacterJetpack* Jetpack() const;
  bool JetpackReady() const;
  void SetVerticalVelocity(float vy);

  Kestrin::StateMachine<CharacterMovement, CharacterMovementState> machine;
  mutable const GameSettings::CharacterSettings* settings = nullptr;
  std::array<eng::RaycastHit, 1> results{};
  // Negative means no override, which leaves GetSpeed01 to report the real run.
  float speed01Override = -1;
};

}  // namespace Zarvik::Game
