/*
 * Drives the racer's rigidbody through a state machine in which one state at a time sets velocity,
 * facing and the next transition. Frames go to the current state's OnUpdate, mostly for turning
 * and timers, and physics steps to its OnFixedUpdate, for velocity and the ground test. Losing the
 * ground leads from idle or running through TryJump into a jetpack flight or a jump, and landing
 * leads through the grounded state back to running or idle. States raise events while they enter
 * or run, and a handler may change the state there and then, so code after such a call checks that
 * its state is still current.
 */
#include "game/racers/movement/character_movement.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/racers/character/state_name.h"
#include "framework/events/callback.h"
#include "game/flow/generation_manager.h"
#include "game/levels/i_level.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/character_tuning.h"
#include "game/racers/jetpack/character_jetpack.h"

namespace Zarvik::Game {

namespace {

/// The spawned level's mode, when a level stands.
bool SpawnedLevelMode(GameModeType& mode) {
  // On false the mode is left untouched, so callers must test the result before they read it.
  auto* generation = GenerationManager::GetInstance();
  ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  if (!level) return false;
  mode = level->GetGameMode();
  return true;
}

}  // namespace

void CharacterMovement::DescribeFields(eng::Fields<CharacterMovement>& f) {
  f("groundCheckOffset", &CharacterMovement::groundCheckOffset)(
      "groundCheckRadiusMultiplier", &CharacterMovement::groundCheckRadiusMultiplier)(
      "groundCheckLength", &CharacterMovement::groundCheckLength)("groundLayerMask", &CharacterMovement::groundLayerMask)(
      "jetpack", &CharacterMovement::jetpack);
}

const GameSettings::CharacterSettings& CharacterMovement::Settings() const {
  // Looked up on first use and kept, so a query such as GetDefaultMoveSpeed works before OnCreated
  // has run. Only the address is stored, so the tuning object has to outlive this component.
  if (!settings) settings = &CharacterTuning();
  return *settings;
}

void CharacterMovement::OnCreated() {
  Base::OnCreated();
  // A jetpack assigned through the fields wins; the component on the same object is only the
  // fallback.
  if (!jetpack) jetpack = GetComponent<CharacterJetpack>();
  (void)Settings();
  ChangeState(&stateIdle);
}

eng::Rigidbody* CharacterMovement::Body() const { return GetComponent<eng::Rigidbody>(); }

float CharacterMovement::CapsuleRadius() const {
  const auto* capsule = GetComponent<eng::CapsuleCollider>();
  // Half a unit stands in when the racer has no capsule, so the ground tests still have a radius
  // to work with.
  return capsule ? capsule->GetRadius() : 0.5f;
}

CharacterJetpack* CharacterMovement::Jetpack() const {
  if (CharacterJetpack* j = jetpack.Get()) return j;
  return GetComponent<CharacterJetpack>();
}

bool CharacterMovement::JetpackReady() const {
  const CharacterJetpack* j = Jetpack();
  return j && j->IsJetpackReadyForUse();
}

void CharacterMovement::OnFrame() {
  if (auto* s = machine.Current()) {
    // The name is taken before OnUpdate, which may change the state, so it shows the state the
    // frame began with.
    debugInfo = StateName(*s);
    s->OnUpdate();
  }
}

void CharacterMovement::OnPhysicsStep() {
  if (auto* s = machine.Current()) s->OnFixedUpdate();
}

float CharacterMovement::GetSpeed01() const {
  // Zero is a valid override; only a negative value means that none is set. Without one, jumping,
  // falling and flying all report 0, because only stateMove counts as running.
  if (speed01Override >= 0) return speed01Override;
  return machine.Current() == &stateMove ? input.Magnitude() : 0.0f;
}

// ---- ground ----

bool CharacterMovement::IsGroundedRaycast() { return IsGroundedRaycast(GetTransform()->GetPosition()); }

bool CharacterMovement::IsGroundedRaycast(eng::Vector3 characterPosition) {
  const eng::Vector3 origin = characterPosition + eng::Vector3::Up() * groundCheckOffset;
  const float radius = GetTransform()->GetLocalScale().x * (CapsuleRadius() * groundCheckRadiusMultiplier);
  // The buffer holds a single hit, which is enough because only the presence of ground matters
  // here, not which collider was found.
  const int hits = eng::Physics::SphereCastNonAlloc(origin, radius, eng::Vector3::Down(), std::span(results),
                                                    groundCheckLength, static_cast<std::uint32_t>(groundLayerMask));
  return hits > 0;
}

// Gives the height of the ground as well as the yes or no. On a miss positionY becomes 0, which
// could also be a real height, so only the return value tells the two apart.
bool CharacterMovement::TryGetIsGroundedRaycastPositionY(float& positionY) {
  const eng::Vector3 origin = GetTransform()->GetPosition() + eng::Vector3::Up() * groundCheckOffset;
  eng::RaycastHit hit;
  if (eng::Physics::SphereCast(origin, CapsuleRadius() * groundCheckRadiusMultiplier, eng::Vector3::Down(), hit,
                               groundCheckLength, static_cast<std::uint32_t>(groundLayerMask))) {
    positionY = hit.point.y;
    return true;
  }
  positionY = 0;
  return false;
}

float CharacterMovement::GetGroundRaycastPositionY() {
  const eng::Vector3 origin = GetTransform()->GetPosition() + eng::Vector3::Up() * groundCheckOffset;
  eng::RaycastHit hit;
  // Reaches 100 units instead of groundCheckLength, so it finds ground far below a racer in the
  // air.
  if (eng::Physics::SphereCast(origin, CapsuleRadius() * groundCheckRadiusMultiplier, eng::Vector3::Down(), hit, 100,
                               static_cast<std::uint32_t>(groundLayerMask)))
    return hit.point.y;
  // Stands for no ground in reach. Callers must expect this value, which as a height lies far
  // below the racer.
  return -100000;
}

// ---- commands ----

void CharacterMovement::SetIsMoving(bool moving) {
  // The flag is stored before the state hears of it and is kept even when the state ignores the
  // call. That is how a change made in mid-air still counts on landing. Repeated values are passed
  // on too, so sending true again to an idle racer starts the run.
  isMoving = moving;
  if (auto* s = machine.Current()) s->OnSetIsMoving(moving);
}

void CharacterMovement::TryJump() {
  // A ready jetpack takes precedence over a jump. Idle and running also come here when the ground
  // is lost, so stepping off an edge starts a flight or a jump, not the fall state.
  if (JetpackReady()) {
    ChangeState(&stateJetpack);
  } else {
    ChangeState(&stateJump);
  }
}

void CharacterMovement::StopPogoJump() {
  if (IsGroundedRaycast()) {
    ChangeState(&stateIdle);
  } else {
    TryJump();
  }
}

void CharacterMovement::ExitRagdollToMoveTransition() {
  if (IsGroundedRaycast()) {
    ChangeState(&stateIdle);
  } else if (!JetpackReady()) {
    // Without a jetpack the racer drops from where it is, where StopPogoJump would give it a new
    // upward push through TryJump.
    ChangeState(&stateFall);
  } else {
    ChangeState(&stateJetpack);
  }
}

void CharacterMovement::OnReset() {
  isMoving = false;
  input = {};
  if (auto* body = Body()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  // Rotating in place ignores SetIsMoving, so the racer stays put until another command, such as
  // EnterMoveState, changes the state. Listeners of onReset run last and find the motion cleared
  // and the new state set.
  ChangeState(&stateRotatingInPlace);
  onReset.Invoke();
}

// ---- body ----

void CharacterMovement::UpdateRigidbodyVelocity(float speed) {
  eng::Rigidbody* body = Body();
  if (!body) return;
  // The racer moves where it faces, not where the input points, so its path curves while
  // UpdateTransformRotation is still turning it. The input adds only its length: at speed 6 an
  // input of length 0.5 gives 3.
  const eng::Vector3 f = GetTransform()->Forward();
  const float m = isMoving ? input.Magnitude() : 0.0f;
  // The vertical part is carried over, otherwise each physics step would wipe out gravity and the
  // push of a jump.
  body->SetVelocity({f.x * speed * m, body->GetVelocity().y, f.z * speed * m});
}

void CharacterMovement::UpdateRigidbodyVelocityWithZeroGravity(float speed) {
  eng::Rigidbody* body = Body();
  if (!body) return;
  const eng::Vector3 f = GetTransform()->Forward();
  const float m = isMoving ? input.Magnitude() : 0.0f;
  // Zeroing the vertical part at each step keeps gravity from building up during flight; the
  // height is then steered by MoveToGroundPositionByY.
  body->SetVelocity({f.x * speed * m, 0, f.z * speed * m});
}

void CharacterMovement::UpdateTransformRotation() {
  eng::Transform* t = GetTransform();
  const eng::Quaternion old = t->GetRotation();
  eng::Quaternion target;
  // Compares the squared length, so the input has to be longer than about 0.22 to turn the racer.
  // Below that the racer keeps its heading and only straightens up, since a near-zero vector gives
  // no dependable direction.
  if (input.SqrMagnitude() > 0.05f) {
    target = eng::Quaternion::LookRotation(input);
  } else {
    target = eng::Quaternion::Euler(0, t->GetEulerAngles().y, 0);
  }
  // Covers only a share of the remaining turn on each call: a rotationLerp of 10 with a step of
  // 0.02 closes a fifth of it.
  t->SetRotation(eng::Quaternion::Lerp(old, target, Settings().rotationLerp * eng::Time::fixedDeltaTime()));
}

void CharacterMovement::SetVerticalVelocity(float vy) {
  eng::Rigidbody* body = Body();
  if (!body) return;
  eng::Vector3 v = body->GetVelocity();
  v.y = vy;
  body->SetVelocity(v);
}

void CharacterMovement::ApplyJumpVelocityUp(float jumpVelocity) { SetVerticalVelocity(jumpVelocity); }

void CharacterMovement::ResetAngularVelocity() {
  if (auto* body = Body()) body->SetAngularVelocity({});
}

// ---- states ----

void CharacterMovement::CharacterMovementStateRotatingInPlace::OnUpdate() { host->UpdateTransformRotation(); }

// Clears the vertical speed as well and makes no ground test, so a waiting racer neither falls nor
// slides.
void CharacterMovement::CharacterMovementStateRotatingInPlace::OnFixedUpdate() {
  if (auto* body = host->Body()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

void CharacterMovement::CharacterMovementStateIdle::ResetVelocity() {
  if (auto* body = host->Body()) {
    // Stops sideways motion but leaves the vertical speed, so gravity still settles the racer on
    // the ground.
    body->SetVelocity({0, body->GetVelocity().y, 0});
    body->SetAngularVelocity({});
  }
}

void CharacterMovement::CharacterMovementStateIdle::OnFixedUpdate() {
  ResetVelocity();
  // Comes last because TryJump leaves this state and sets up the motion of the next one.
  if (!host->IsGroundedRaycast()) host->TryJump();
}

void CharacterMovement::CharacterMovementStateIdle::OnSetIsMoving(bool moving) {
  if (moving) host->ChangeState(&host->stateMove);
}

void CharacterMovement::CharacterMovementStateMove::OnEnter() {
  character = host->GetComponent<Character>();
  host->onStartMove.Invoke();
}

void CharacterMovement::CharacterMovementStateMove::OnExit() { host->onStopMove.Invoke(); }

void CharacterMovement::CharacterMovementStateMove::OnUpdate() { host->UpdateTransformRotation(); }

void CharacterMovement::CharacterMovementStateMove::OnFixedUpdate() {
  // Asked at each physics step, so growing or shrinking in mid-run changes the speed without
  // entering the state again.
  const bool giant = character && character->IsGiant();
  host->UpdateRigidbodyVelocity(giant ? host->Settings().moveSpeedGiant : host->Settings().moveSpeed);
  host->ResetAngularVelocity();
  host->onMove.Invoke();
  // A handler may have moved the racer on already.
  if (host->machine.Current() == this && !host->IsGroundedRaycast()) host->TryJump();
}

void CharacterMovement::CharacterMovementStateMove::OnSetIsMoving(bool moving) {
  if (!moving) host->ChangeState(&host->stateIdle);
}

void CharacterMovement::CharacterMovementStateFall::OnEnter() { host->onFallen.Invoke(); }

void CharacterMovement::CharacterMovementStateFall::OnUpdate() { host->UpdateTransformRotation(); }

void CharacterMovement::CharacterMovementStateFall::OnFixedUpdate() {
  host->UpdateRigidbodyVelocity(host->Settings().fallMoveSpeed);
  host->ResetAngularVelocity();
  // Needs no delay before the ground test, unlike the jump, because a fall starts without an
  // upward push.
  if (host->IsGroundedRaycast()) host->ChangeState(&host->stateGrounded);
}

// Despite the name this is a velocity: OnEnter writes it straight into the body's vertical speed.
// The second-floor jump overrides it to rise differently with the same logic.
float CharacterMovement::CharacterMovementStateJump::GetJumpForce() { return host->Settings().jumpUpSpeed; }

float CharacterMovement::CharacterMovementStateJump::GetGameModeJumpSpeed() {
  GameModeType mode{};
  // With no level spawned the normal jump speed applies.
  if (SpawnedLevelMode(mode) && mode == GameModeType::GameTipToe) return host->Settings().jumpTipToeSpeedFrom;
  return host->Settings().jumpMoveSpeed;
}

void CharacterMovement::CharacterMovementStateJump::TryRunTipToeDecreaseSpeed() {
  GameModeType mode{};
  if (!SpawnedLevelMode(mode) || mode != GameModeType::GameTipToe) return;
  const auto& s = host->Settings();
  jumpSpeed = s.jumpTipToeSpeedFrom;
  // The tween writes jumpSpeed over time and OnFixedUpdate picks it up, so a tip-toe jump changes
  // its forward speed while in the air. The callbacks hold this state, and OnExit kills the
  // sequence so that it does not run on into another state.
  eng::Tween tween = eng::Engine::Current()->Tweens().To(
      [this] { return jumpSpeed; }, [this](float v) { jumpSpeed = v; }, s.jumpTipToeSpeedTo, s.jumpTipToeSpeedDuration);
  host->Sequence({tween}).SetId(TipToeJumpSpeedSequenceID);
}

void CharacterMovement::CharacterMovementStateJump::TryStopTipToeDecreaseSpeed() {
  host->KillSequence(TipToeJumpSpeedSequenceID, false);
}

void CharacterMovement::CharacterMovementStateJump::OnEnter() {
  jumpTime = 0;
  jumpSpeed = GetGameModeJumpSpeed();
  // Set before onJumped, so handlers find the racer already rising and may still change its speed.
  host->SetVerticalVelocity(GetJumpForce());
  host->onJumped.Invoke();
  TryRunTipToeDecreaseSpeed();
  // A handler of the jump may already have moved the racer on.
  if (host->machine.Current() != this) return;
  // Fuel that arrives in mid-air switches the jump to flight. The listener is added only while
  // this state is current, since OnExit removes it and would not run again for a state already
  // left.
  if (CharacterJetpack* j = host->Jetpack())
    j->onFuelBecomeAvailable.Add(Kestrin::Bind<&CharacterMovementStateJump::OnJetpackFuelBecomeAvailable>(this));
}

void CharacterMovement::CharacterMovementStateJump::OnExit() {
  host->KillSequence(TipToeJumpSpeedSequenceID, false);
  if (CharacterJetpack* j = host->Jetpack())
    j->onFuelBecomeAvailable.Remove(Kestrin::Bind<&CharacterMovementStateJump::OnJetpackFuelBecomeAvailable>(this));
}

void CharacterMovement::CharacterMovementStateJump::OnUpdate() {
  jumpTime += eng::Time::deltaTime();
  host->UpdateTransformRotation();
}

void CharacterMovement::CharacterMovementStateJump::IsGrounded() {
  // Right after take-off the ground probe can still touch the floor, which would end the jump at
  // once, so landing counts only after a delay. With a delay of 0.2 seconds, a jumpTime of 0.18
  // skips the test and 0.21 makes it.
  if (jumpTime > host->Settings().jumpNotCheckGroundTime && host->IsGroundedRaycast())
    host->ChangeState(&host->stateGrounded);
}

void CharacterMovement::CharacterMovementStateJump::OnFixedUpdate() {
  host->UpdateRigidbodyVelocity(jumpSpeed);
  host->ResetAngularVelocity();
  IsGrounded();
}

void CharacterMovement::CharacterMovementStateJump::OnJetpackFuelBecomeAvailable() {
  host->ChangeState(&host->stateJetpack);
}

float CharacterMovement::CharacterMovementStateJumpSecondFloor::GetJumpForce() {
  return host->Settings().jumpUpSpeedSecondFloor;
}

void CharacterMovement::CharacterMovementStateJumpSecondFloor::OnEnter() {
  CharacterMovementStateJump::OnEnter();
  // The base entry raises onJumped and may already have led to another state; the start is then
  // not announced.
  if (host->machine.Current() == this) host->onSecondFloorStartJump.Invoke();
}

void CharacterMovement::CharacterMovementStateJumpSecondFloor::OnExit() {
  CharacterMovementStateJump::OnExit();
  host->onSecondFloorFinishJump.Invoke();
}

void CharacterMovement::CharacterMovementStateJetpack::OnEnter() {
  // Looked up before onJetpack is raised, so it belongs to this entry even if a handler changes
  // the state.
  groundPoint = host->GetComponent<CharacterGroundPoint>();
  host->onJetpack.Invoke();
  if (host->machine.Current() != this) return;
  CharacterJetpack* j = host->Jetpack();
  if (!j) return;
  // Listen before the burn starts: an empty tank runs out inside that call, and the racer must then jump
  // instead of flying on without fuel.
  j->onRanOutOfFuel.Add(Kestrin::Bind<&CharacterMovementStateJetpack::OnRanOutOfFuel>(this));
  j->StartUseJetpack();
}

void CharacterMovement::CharacterMovementStateJetpack::OnExit() {
  if (CharacterJetpack* j = host->Jetpack()) {
    // Being in OnExit, this ends the burn on each way out of flight, whether by landing, ragdoll,
    // reset or an empty tank.
    j->StopUseJetpack();
    j->onRanOutOfFuel.Remove(Kestrin::Bind<&CharacterMovementStateJetpack::OnRanOutOfFuel>(this));
  }
}

void CharacterMovement::CharacterMovementStateJetpack::MoveToGroundPositionByY() {
  eng::Transform* t = host->GetTransform();
  eng::Vector3 p = t->GetPosition();
  const float target = (groundPoint ? groundPoint->GetGroundPositionY() : 0.0f) + 0.1f;
  // Closes a share of the gap that grows with the frame time. With the target at 0.1, a height of
  // 2.1 and a frame of 0.02 seconds, the share is 0.1 and the height becomes 1.9. The clamp makes
  // a frame longer than 0.2 seconds land on the target instead of overshooting it.
  p.y = p.y + (target - p.y) * std::clamp(5 * eng::Time::deltaTime(), 0.0f, 1.0f);
  t->SetPosition(p);
}

void CharacterMovement::CharacterMovementStateJetpack::OnUpdate() {
  MoveToGroundPositionByY();
  host->UpdateTransformRotation();
}

void CharacterMovement::CharacterMovementStateJetpack::OnFixedUpdate() {
  host->UpdateRigidbodyVelocityWithZeroGravity(host->Settings().jetpackMoveSpeed);
  host->ResetAngularVelocity();
  if (host->IsGroundedRaycast()) host->ChangeState(&host->stateGrounded);
}

// Goes straight to the jump, so the racer gets a fresh upward push where the flight ended.
void CharacterMovement::CharacterMovementStateJetpack::OnRanOutOfFuel() { host->ChangeState(&host->stateJump); }

void CharacterMovement::CharacterMovementStatePogoJump::OnEnter() {
  // Starting at the full delay lets the first hop happen on the first physics step that finds the
  // ground close enough.
  jumpTime = host->Settings().jumpNotCheckGroundTime;
  host->onStartPogoJump.Invoke();
}

void CharacterMovement::CharacterMovementStatePogoJump::OnExit() { host->onStopPogoJump.Invoke(); }

void CharacterMovement::CharacterMovementStatePogoJump::OnUpdate() {
  jumpTime += eng::Time::deltaTime();
  host->UpdateTransformRotation();
}

bool CharacterMovement::CharacterMovementStatePogoJump::CanJump() {
  float y = 0;
  if (!host->TryGetIsGroundedRaycastPositionY(y)) return false;
  // The probe reaches further than a hop should start from, so the ground must also lie within 0.1
  // of the racer's own height. With ground at 1.0, a racer at 1.05 may hop and one at 1.15 may
  // not.
  return std::fabs(y - host->GetTransform()->GetPosition().y) < 0.1f &&
         jumpTime >= host->Settings().jumpNotCheckGroundTime;
}

// Replaces the vertical speed instead of adding to it, so a hop is equally strong however fast the
// racer came down.
void CharacterMovement::CharacterMovementStatePogoJump::Jump() { host->SetVerticalVelocity(host->Settings().pogoJumpJumpSpeed); }

void CharacterMovement::CharacterMovementStatePogoJump::OnFixedUpdate() {
  host->UpdateRigidbodyVelocity(host->Settings().pogoJumpSpeed);
  host->ResetAngularVelocity();
  if (CanJump()) Jump();
}

void CharacterMovement::CharacterMovementStateGrounded::OnEnter() {
  host->onGrounded.Invoke();
  if (host->machine.Current() != this) return;
  // A passing state: it is left within its own entry. The flag kept by SetIsMoving during the
  // flight decides between running on and standing.
  host->ChangeState(host->isMoving ? static_cast<CharacterMovementState*>(&host->stateMove) : &host->stateIdle);
}

// Only announces itself. With no update or physics override, this state writes neither velocity
// nor rotation and leaves the body to others.
void CharacterMovement::CharacterMovementStateRagdoll::OnEnter() { host->onRagdoll.Invoke(); }

void CharacterMovement::CharacterMovementStateRagdollToMoveTransition::OnEnter() {
  host->onRagdollToMoveTransition.Invoke();
}

void CharacterMovement::CharacterMovementStateKinematicZeroVelocity::OnEnter() {
  // Made kinematic before the event, so listeners already find the body out of reach of forces;
  // OnExit hands it back to physics.
  if (auto* body = host->Body()) body->SetKinematic(true);
  host->onEnterZeroVelocityState.Invoke();
}

void CharacterMovement::CharacterMovementStateKinematicZeroVelocity::OnExit() {
  if (auto* body = host->Body()) body->SetKinematic(false);
}

void CharacterMovement::CharacterMovementStateKinematicZeroVelocity::OnFixedUpdate() {
  if (auto* body = host->Body()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

}  // namespace Zarvik::Game
