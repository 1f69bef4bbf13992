/*
 * Runs a racer as a state machine: engine hooks and player or bot commands go to the current
 * state, which decides what they mean, while shared helpers here do the actual work. Movement,
 * jetpack, bat and bombs are sibling components looked up on demand, and a missing one is mostly
 * skipped. A push travels from one racer to another: the pusher picks a target and a force, the
 * target accepts only while in stateMove, then goes limp, follows its figure's bones, and returns
 * to stateMove by a timed sequence. Being hit by an obstacle takes the same route. States keep
 * their racer in `host` and report changes through its events, raised mostly after the change is
 * done.
 */
#include "game/racers/character.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/ragdoll/ragdoll_puppet.h"
#include "framework/events/callback.h"
#include "game/flow/ab_test_manager.h"
#include "game/flow/finish_pedestal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_layers.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_game_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/level_trellon_infos.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/character_tuning.h"
#include "game/racers/character/course_triggers.h"
#include "game/racers/character/state_name.h"
#include "game/racers/course/baseball_bat.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "game/racers/obstacles/obstacles.h"

namespace Zarvik::Game {

// ---- the character ----

void Character::DescribeFields(eng::Fields<Character>& f) {
  f("isPushableByCharacters", &Character::isPushableByCharacters)(
      "capsuleColliderShieldRadius", &Character::capsuleColliderShieldRadius)(
      "giantCapsuleCollider", &Character::giantCapsuleCollider)("ragdollTarget", &Character::ragdollTarget)(
      "ragdollPuppet", &Character::ragdollPuppet)("animator", &Character::animator)(
      "indicatorPivot", &Character::indicatorPivot)("jetpackPoint", &Character::jetpackPoint)(
      "runballCollider", &Character::runballCollider)("characterMovement", &Character::characterMovement)(
      "characterTurnController", &Character::characterTurnController);
}

const GameSettings::CharacterSettings& Character::Settings() const {
  // Fetched once and then kept as a pointer, so the tuning object must outlive the racer.
  // OnCreated calls this early, but a call made before that works too.
  if (!settings) settings = &CharacterTuning();
  return *settings;
}

void Character::OnCreated() {
  Base::OnCreated();
  // A reference set through the fields wins; the lookup only fills an empty one.
  if (!characterMovement) characterMovement = GetComponent<CharacterMovement>();
  if (!characterTurnController) characterTurnController = GetComponent<CharacterTurnController>();
  (void)Settings();
}

void Character::OnFirstFrame() {
  // The racer's own colliders pass through its figure's bones: attached, the bones ride inside them.
  eng::RagdollPuppet* puppet = ragdollPuppet.Get();
  // A racer without a ragdoll figure has no bones to exempt.
  if (!puppet) return;
  for (eng::Collider* c : GetGameObject()->GetComponents<eng::Collider>()) puppet->IgnoreCollisions(*c);
  // The giant capsule and the ball are separate references, so the loop over this object's own
  // colliders may not reach them.
  if (eng::CapsuleCollider* giant = giantCapsuleCollider.Get()) puppet->IgnoreCollisions(*giant);
  if (eng::Collider* ball = runballCollider.Get()) puppet->IgnoreCollisions(*ball);
}

CharacterMovement* Character::GetCharacterMovement() const {
  // The lookup covers callers that arrive before OnCreated has filled the field. It can still give
  // null, so callers check the result.
  if (CharacterMovement* m = characterMovement.Get()) return m;
  return GetComponent<CharacterMovement>();
}
CharacterTurnController* Character::GetCharacterTurnController() const {
  if (CharacterTurnController* t = characterTurnController.Get()) return t;
  return GetComponent<CharacterTurnController>();
}
CharacterGroundPoint* Character::GetCharacterGroundPoint() const { return GetComponent<CharacterGroundPoint>(); }
CharacterRespawn* Character::GetCharacterRespawn() const { return GetComponent<CharacterRespawn>(); }
CharacterJetpack* Character::GetJetpack() const { return GetComponent<CharacterJetpack>(); }
BaseballBat* Character::GetBaseballBat() const { return GetComponent<BaseballBat>(); }
BombThrower* Character::GetBombThrower() const { return GetComponent<BombThrower>(); }
eng::Rigidbody* Character::Body() const { return GetComponent<eng::Rigidbody>(); }
eng::Collider* Character::OwnCollider() const {
  // The capsule is preferred because a racer can carry several colliders. The ragdoll state
  // switches this collider to a trigger on entry and back on exit, so both calls have to find the
  // same one.
  if (auto* capsule = GetComponent<eng::CapsuleCollider>()) return capsule;
  return GetComponent<eng::Collider>();
}

eng::Transform* Character::GetPivotForTrackingIndicator() {
  // Falls back to the racer's own transform, so the indicator has something to track even when no
  // pivot is set.
  if (eng::Transform* pivot = indicatorPivot.Get()) return pivot;
  return GetTransform();
}

eng::Transform* Character::GetJetpackPivot() {
  if (eng::Transform* pivot = jetpackPoint.Get()) return pivot;
  return GetTransform();
}

// ---- engine hooks ----

void Character::OnFrame() {
  if (auto* s = machine.Current()) {
    // Taken before the update, so the text names the state that began this frame even if OnUpdate
    // switches to another.
    debugInfo = StateName(*s);
    s->OnUpdate();
  }
}

void Character::OnPhysicsStep() {
  if (auto* s = machine.Current()) s->OnFixedUpdate();
}

void Character::OnTriggerEntered(eng::Collider& other) {
  if (auto* s = machine.Current()) s->OnVolumeEntered(other);
}

void Character::OnContactStarted(const eng::Contact& contact) {
  if (auto* s = machine.Current()) s->OnContactStarted(contact);
}

// ---- commands ----

void Character::StopMovement() {
  // Talks to the movement component directly, past the state and the isFrozen gate, so it stops
  // the racer in whatever state it is.
  if (CharacterMovement* m = GetCharacterMovement()) m->SetIsMoving(false);
}

void Character::OnReset(eng::Vector3 position, eng::Quaternion rotation) {
  GetTransform()->SetPosition(position);
  GetTransform()->SetRotation(rotation);
  // Going through stateReset means stateStart is requested from a different state even when the
  // racer was already waiting in it. The clean-up itself sits in stateStart's OnEnter. The pose is
  // set first, so onReset listeners find the racer at its new place.
  ChangeState(&stateReset);
  ChangeState(&stateStart);
}

void Character::EnterMoveState() {
  // Movement is switched before the state, the reverse of the order used when respawning out of a
  // ragdoll.
  if (CharacterMovement* m = GetCharacterMovement()) m->EnterMoveState();
  ChangeState(&stateMove);
}

void Character::SetIsMoving(bool moving) {
  // While frozen, both starting and stopping requests are dropped. Freeze has already stopped the
  // movement without coming through here. Direction input is not gated, so a frozen racer can
  // still be given a heading.
  if (isFrozen) return;
  if (auto* s = machine.Current()) s->SetIsMoving(moving);
}

void Character::SetDirectionInput(eng::Vector3 direction) {
  if (auto* s = machine.Current()) s->SetDirectionInput(direction);
}

void Character::Respawn(eng::Vector3 position, eng::Quaternion rotation) {
  // The racer is placed before the state hears of the respawn, so whatever OnRespawned resets
  // starts from the new position.
  GetTransform()->SetPosition(position);
  GetTransform()->SetRotation(rotation);
  if (CharacterJetpack* j = GetJetpack()) {
    const auto* s = j->GetCurrentState();
    // A respawn costs jetpack fuel only if there is a jetpack in play: a hidden or empty one is
    // left alone, and so is one picked up to vanish when its fuel runs out.
    if (s != &j->stateHidden && s != &j->stateNoFuel && !j->isHideAfterRunOutOfFuel)
      j->DecreaseAllAvailableActivatedDuration();
  }
  if (auto* s = machine.Current()) {
    s->OnRespawned();
  } else {
    // Without a current state nobody else would count the respawn. With one, its OnRespawned does
    // the counting, so an override has to increment the counter itself, exactly once.
    ++respawnsCount;
  }
  onRespawned.Invoke();
}

void Character::Freeze() {
  isFrozen = true;
  // Stopping comes after the flag, so by the time onFrozen is raised the racer is halted and new
  // move requests are already refused.
  StopMovement();
  onFrozen.Invoke();
}

void Character::Unfreeze() {
  // Movement is not resumed here; the racer stays still until the next SetIsMoving(true) gets
  // through.
  isFrozen = false;
  onUnfrozen.Invoke();
}

void Character::TryPushOtherCharactersAnimationCallback() {
  if (auto* s = machine.Current()) s->TryPushNearCharactersAnimationCallback();
}

void Character::TryThrowBombAnimationCallback() {
  if (auto* s = machine.Current()) s->TryThrowBombAnimationCallback();
}

bool Character::TryPushRagdoll(eng::Vector3 pushDirection, float force) {
  // Only a racer in stateMove can be knocked over. That refuses one that is already down, waiting
  // at the start, finishing or falling out, and the false result tells the caller not to announce
  // a hit.
  if (machine.Current() != &stateMove) return false;
  // Direction and force must be stored before the state change, because the ragdoll's OnEnter
  // reads them to build the impulse.
  stateRagdoll.characterPushDirectionNormalized = pushDirection;
  stateRagdoll.pushForce = force;
  ChangeState(&stateRagdoll);
  return true;
}

// ---- queries ----

bool Character::IsInTrellon() const {
  // Outside a game (a tool, a test scene) racers push by the everyday rules rather than failing every step.
  auto* manager = Global::GlobalGameManager::GetInstance();
  if (!manager || !manager->IsGameState()) return false;
  // The IsGameState check above is what allows the game state to be dereferenced here.
  return manager->TryGetGameState()->GetGameModeType() == GameModeType::GameTrellon;
}

bool Character::IsPushInTrellonAvailable() const {
  // Each link may be missing: no generation manager, no spawned level, or a level without these
  // infos. Any gap counts as "not allowed".
  auto* generation = GenerationManager::GetInstance();
  ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  const auto* infos = level ? level->GetComponent<LevelTrellonInfos>() : nullptr;
  return infos && infos->canBotsPushPlayer;
}

bool Character::HasMoveFuelInJetpack(const Character& other) const {
  const CharacterJetpack* own = GetJetpack();
  const CharacterJetpack* theirs = other.GetJetpack();
  const float a = own ? own->availableActivatedDuration : 0.0f;
  const float b = theirs ? theirs->availableActivatedDuration : 0.0f;
  // A racer without a jetpack counts as having zero. The comparison is strict, so with 3 against 2
  // the first may push the second and not the other way round, and with equal fuel, 0 against 0
  // included, neither may push.
  return a > b;
}

bool Character::CanPushCharacters() const {
  const bool trellon = IsInTrellon();
  // In Trellon mode a level that allows pushes lifts the restriction on pushable racers, and fuel
  // decides instead. Where the level does not allow them, and outside Trellon, a racer marked as
  // pushable is a target and cannot push.
  if (trellon && !IsPushInTrellonAvailable() && isPushableByCharacters) return false;
  if (!trellon && isPushableByCharacters) return false;
  const BaseballBat* bat = GetBaseballBat();
  // Under this test variant a bat with at least one push left is needed on top of the rules above.
  if (ABTestManager::IsPushesOnlyByBaseballBat() && (!bat || bat->pushesCount <= 0)) return false;
  return true;
}

std::vector<Character*> Character::GetNearCharacters() {
  return IsInTrellon() ? GetNearCharactersTrellon() : GetNearCharactersDefault();
}

std::vector<Character*> Character::GetNearCharactersDefault() {
  return GetNearCharactersUtil([](const Character& other) { return other.isPushableByCharacters; });
}

std::vector<Character*> Character::GetNearCharactersTrellon() {
  // With pushes allowed, targets are the racers with less jetpack fuel, whether or not they are
  // marked pushable. Otherwise the everyday rule applies.
  if (IsPushInTrellonAvailable())
    return GetNearCharactersUtil([this](const Character& other) { return HasMoveFuelInJetpack(other); });
  return GetNearCharactersUtil([](const Character& other) { return other.isPushableByCharacters; });
}

template <class Predicate>
std::vector<Character*> Character::GetNearCharactersUtil(Predicate predicate) {
  const BaseballBat* bat = GetBaseballBat();
  // A bat that still has pushes brings its own detection shape; a spent bat counts as no bat.
  const auto& detection = bat && bat->pushesCount > 0 ? Settings().baseballBatCharactersDetection
                                                      : Settings().defaultCharactersDetection;
  const float s = GetTransform()->GetLocalScale().x;
  const float r = detection.detectCharactersRadius * s;
  const eng::Vector3 forward = GetTransform()->Forward();
  // The sphere starts one radius ahead, so its back edge touches the racer's position and nothing
  // behind is picked up. Sizes follow the racer's scale: a radius of 0.5 at scale 2 gives r = 1,
  // so the sweep starts 1 unit ahead with a sphere 1 unit in radius.
  const eng::Vector3 origin = GetTransform()->GetPosition() + forward * r;
  const auto hits = eng::Physics::SphereCastAll(origin, r, forward, detection.detectCharactersLength * s,
                                                static_cast<std::uint32_t>(Global::GameLayers::CharacterCapsule().GetLayerMask()));
  std::vector<Character*> result;
  for (const eng::RaycastHit& hit : hits) {
    // The racer component is looked up on the hit collider's own object, so a collider on a child
    // object would not be matched to its racer.
    Character* other = hit.collider ? hit.collider->GetComponent<Character>() : nullptr;
    // The sweep may meet the racer itself, and one already limp could not be pushed again.
    if (other && other != this && predicate(*other) && !other->IsRagdoll()) result.push_back(other);
  }
  return result;
}

// ---- course triggers, obstacles, pushes ----

bool Character::TryTriggerFinish(eng::Collider& other) {
  // The three TryTrigger methods return whether the volume was theirs, so the caller can stop at
  // the first match.
  if (!other.GetComponent<CharacterFinishTrigger>()) return false;
  auto* pedestals = FinishPedestalManager::GetInstance();
  // Without a pedestal manager, or on a level without a pedestal, the racer takes the plain
  // finish.
  if (pedestals && pedestals->HasPedestalOnLevel()) {
    ChangeState(&stateFinishPedestalDecision);
  } else {
    ChangeState(&stateFinishRotateAround);
  }
  return true;
}

bool Character::TryTriggerFallOutTrigger(eng::Collider& other) {
  if (!other.GetComponent<CharacterFallOutTrigger>()) return false;
  ChangeState(&stateFallOut);
  return true;
}

bool Character::TryTriggerSecondFloorTrigger(eng::Collider& other) {
  if (!other.GetComponent<CharacterSecondFloorTrigger>()) return false;
  // Entering the volume again during the jump does not restart it, yet the volume still counts as
  // handled.
  if (CharacterMovement* m = GetCharacterMovement(); m && !m->IsSecondFloorJumping()) m->EnterJumpSecondFloorState();
  return true;
}

bool Character::TryCollideWithObstacle(const eng::Contact& contact) {
  IObstacle* obstacle = contact.other ? contact.other->GetComponent<IObstacle>() : nullptr;
  if (!obstacle) return false;
  // The result says that the contact was an obstacle, not that a push happened, so an ineligible
  // racer or a refused push also returns true.
  if (!obstacle->IsCharacterEligibleForPush(*this)) return true;
  const eng::Vector3 point = contact.point;
  // The obstacle's reaction and the hit event follow only an accepted push, so a racer already
  // lying down does not set them off again.
  if (!TryPushRagdoll(obstacle->GetCharacterPushDirection(*this, point), obstacle->GetPushForce())) return true;
  obstacle->OnInteractedWithCharacter(*this);
  onHitByObstacle.Invoke(point);
  return true;
}

bool Character::TryPushOtherCharacterOnCollision(const eng::Contact& contact) {
  Character* other = contact.other ? contact.other->GetComponent<Character>() : nullptr;
  if (!other) return false;
  const eng::Vector3 forward = GetTransform()->Forward();
  const eng::Vector3 to = other->GetTransform()->GetPosition() - GetTransform()->GetPosition();
  // An angle needs two non-zero vectors; racers at the very same position count as straight ahead.
  // Below 90 degrees the other is in front: at 60 it gets pushed, at 120 the contact is recognised
  // but nobody is pushed.
  const float a = (forward.SqrMagnitude() == 0 || to.SqrMagnitude() == 0) ? 0.0f : eng::Vector3::Angle(forward, to);
  if (a < 90) TryPushOtherCharacter(*other);
  return true;
}

void Character::TryPushOtherCharacter(Character& other) {
  // The fuel rule is checked again here because this method can be reached without the near-racer
  // filter, as from a collision.
  if (IsInTrellon() && IsPushInTrellonAvailable() && !HasMoveFuelInJetpack(other)) return;
  const BaseballBat* bat = GetBaseballBat();
  const float force = bat && bat->pushesCount > 0 ? Settings().pushForceByBaseballBat : Settings().pushForceByCharacter;
  // The small upward part lifts the victim off the ground. With the other racer 1 unit ahead at
  // the same height, (0, 0.2, 1) normalises to about (0, 0.196, 0.981). A vector too short to
  // divide by its length becomes zero, which gives no push direction.
  eng::Vector3 d = other.GetTransform()->GetPosition() - GetTransform()->GetPosition() + eng::Vector3{0, 0.2f, 0};
  d = d.Magnitude() > 0.00001f ? d / d.Magnitude() : eng::Vector3{};
  if (!other.TryPushRagdoll(d, force)) return;
  const eng::Vector3 own = GetTransform()->GetPosition();
  // The effect point is halfway between the two racers and 1 unit up: for racers at x = 0 and x =
  // 2 on the ground it is (1, 1, 0). Both racers report this same point.
  const eng::Vector3 h = own + (other.GetTransform()->GetPosition() - own) * 0.5f + eng::Vector3{0, 1, 0};
  other.onHitByCharacter.Invoke(h);
  onHitAnotherCharacter.Invoke(h);
}

// ---- ragdoll attachment ----

void Character::AttachAnimator() {
  eng::Animator* a = animator.Get();
  if (!a) return;
  eng::Transform* t = a->GetTransform();
  // The local pose is cleared after parenting, since only then is it relative to the racer; the
  // figure snaps back to the racer's origin.
  t->SetParent(GetTransform(), true);
  t->SetLocalPosition({});
  t->SetLocalRotation(eng::Quaternion::Identity());
}

void Character::AttachRagdollPuppet() {
  if (eng::RagdollPuppet* p = ragdollPuppet.Get()) p->AttachTo(*GetTransform());
}

// ---- power-ups ----

bool Character::IsJetpackActivated() const {
  const CharacterJetpack* j = GetJetpack();
  return j && j->IsJetpackReadyForUse();
}

bool Character::TryPickUpJetpack(bool isHideAfterRunOutOfFuel, float maxDuration, float availableDuration) {
  if (CharacterJetpack* j = GetJetpack()) j->PickUpJetpack(isHideAfterRunOutOfFuel, maxDuration, availableDuration);
  return true;
}

void Character::AddFuel(float duration) {
  if (CharacterJetpack* j = GetJetpack()) j->IncreaseAvailableActivatedDuration(duration);
}

void Character::AddFuelDurationToJetpack(float duration) {
  // The fuel is added before the event, so listeners that read the jetpack see the new amount.
  AddFuel(duration);
  onPickUpFuelForJetpack.Invoke(duration);
}

void Character::AddFuelDurationToJetpackWithoutNotify(float duration) { AddFuel(duration); }

bool Character::CanPickUpBaseBallBat() const {
  const auto* s = machine.Current();
  const BombThrower* bombs = GetBombThrower();
  // Bat and bombs exclude each other: a racer still holding bombs gets no bat, and
  // TryPickUpBombThrower refuses one whose bat has pushes left. The bat can also be taken while
  // waiting at the start, bombs only in stateMove.
  return (s == &stateMove || s == &stateStart) && !(bombs && bombs->currentBombsCount > 0);
}

bool Character::TryPickUpBaseballBat(int pushesCount) {
  if (!CanPickUpBaseBallBat()) return false;
  BaseballBat* bat = GetBaseballBat();
  if (!bat) return false;
  // Read before the count is replaced, so the bat is activated only when it goes from spent to
  // loaded. Picking up another while pushes remain just sets the new number.
  const bool hadNone = bat->pushesCount <= 0;
  bat->SetPushesCount(pushesCount);
  if (hadNone) bat->ActivateBaseballBat();
  return true;
}

bool Character::TryPickUpBombThrower(int bombsCount) {
  const BaseballBat* bat = GetBaseballBat();
  BombThrower* bombs = GetBombThrower();
  if (machine.Current() != &stateMove || (bat && bat->pushesCount > 0) || !bombs) return false;
  if (bombs->currentBombsCount <= 0) {
    // The first bombs start the throwing and its event. With bombs in hand only the count is set,
    // and to the new number rather than a sum: picking up 3 with 1 left passes 3.
    stateMove.StartThrowBombs(bombsCount);
  } else {
    bombs->SetBombsCount(bombsCount);
  }
  return true;
}

// ---- states ----

void Character::CharacterState::OnRespawned() { ++host->respawnsCount; }

void Character::CharacterStateStart::OnEnter() {
  // Pending routines and sequences go first; a ragdoll recovery still waiting would otherwise fire
  // later and push the racer out of the start state.
  host->StopAllRoutines();
  host->KillSequences(false);
  host->GetTransform()->SetLocalScale({1, 1, 1});
  if (CharacterJetpack* j = host->GetJetpack()) j->ResetJetpack();
  if (BombThrower* bombs = host->GetBombThrower()) bombs->ResetBombThrower();
  if (BaseballBat* bat = host->GetBaseballBat()) bat->ResetBaseballBat();
  if (CharacterMovement* m = host->GetCharacterMovement()) m->OnReset();
  if (eng::Collider* ball = host->runballCollider.Get()) ball->SetEnabled(false);
  // Cleared directly instead of through Unfreeze, so a reset raises onReset but not onUnfrozen.
  host->isFrozen = false;
  host->respawnsCount = 0;
  // Raised last, so listeners find the power-ups, movement and counters already reset.
  host->onReset.Invoke();
}

void Character::CharacterStateStart::SetIsMoving(bool moving) {
  if (CharacterMovement* m = host->GetCharacterMovement()) m->SetIsMoving(moving);
}

void Character::CharacterStateStart::SetDirectionInput(eng::Vector3 direction) {
  if (CharacterMovement* m = host->GetCharacterMovement()) m->SetDirectionInput(direction);
}

void Character::CharacterStateMove::OnEnter() { isDetectingNearCharactersForPush = false; }

void Character::CharacterStateMove::OnExit() {
  // Leaving the state by any route closes what it had opened, so listeners of the two start events
  // get their stop events.
  TryStopDetectingNearCharactersToPush();
  TryStopThrowingBombs();
}

void Character::CharacterStateMove::OnFixedUpdate() {
  if (!host->CanPushCharacters()) return;
  const std::vector<Character*> near = host->GetNearCharacters();
  const BombThrower* bombs = host->GetBombThrower();
  // Bombs in hand suppress push detection even with targets near. The flag turns a check made each
  // physics step into single events: targets present for ten steps in a row raise the start event
  // once, at the first.
  if (!(bombs && bombs->currentBombsCount > 0) && !near.empty()) {
    if (!isDetectingNearCharactersForPush) {
      isDetectingNearCharactersForPush = true;
      host->onStartDetectNearCharactersForPush.Invoke();
    }
  } else {
    TryStopDetectingNearCharactersToPush();
  }
}

void Character::CharacterStateMove::OnContactStarted(const eng::Contact& contact) {
  if (contact.contactCount > 0) host->TryCollideWithObstacle(contact);
}

void Character::CharacterStateMove::OnVolumeEntered(eng::Collider& other) {
  // At most one volume kind is handled per entry. Finish and fall-out come first because they
  // leave this state, after which a second-floor jump would make no sense.
  if (host->TryTriggerFinish(other)) return;
  if (host->TryTriggerFallOutTrigger(other)) return;
  host->TryTriggerSecondFloorTrigger(other);
}

void Character::CharacterStateMove::OnRespawned() {
  ++host->respawnsCount;
  if (CharacterMovement* m = host->GetCharacterMovement()) {
    // Movement is cleared and then put back into its moving mode, since the racer stays in
    // stateMove and OnEnter does not run.
    m->OnReset();
    m->EnterMoveState();
  }
  TryStopThrowingBombs();
}

void Character::CharacterStateMove::TryPushNearCharactersAnimationCallback() {
  for (Character* other : host->GetNearCharacters()) host->TryPushOtherCharacter(*other);
  BaseballBat* bat = host->GetBaseballBat();
  // A swing costs one push however many racers it hits: 3 pushes and two targets leave 2. It is
  // taken after the loop, so the last push still uses the bat's reach and force for its targets.
  if (bat && bat->pushesCount > 0) bat->DecreasePushesCount();
}

void Character::CharacterStateMove::TryThrowBombAnimationCallback() {
  BombThrower* bombs = host->GetBombThrower();
  if (!bombs || !bombs->HasBombsToThrow()) return;
  bombs->ThrowBomb();
  // Checked again after the throw, so the last bomb ends the throwing at once.
  if (!bombs->HasBombsToThrow()) StopThrowingBombs();
}

void Character::CharacterStateMove::SetIsMoving(bool moving) {
  if (CharacterMovement* m = host->GetCharacterMovement()) m->SetIsMoving(moving);
}

void Character::CharacterStateMove::SetDirectionInput(eng::Vector3 direction) {
  if (CharacterMovement* m = host->GetCharacterMovement()) m->SetDirectionInput(direction);
}

void Character::CharacterStateMove::TryStopDetectingNearCharactersToPush() {
  if (!isDetectingNearCharactersForPush) return;
  isDetectingNearCharactersForPush = false;
  host->onStopDetectNearCharactersForPush.Invoke();
}

void Character::CharacterStateMove::StartDetectingNearCharacterToPush() {
  isDetectingNearCharactersForPush = true;
  host->onStartDetectNearCharactersForPush.Invoke();
}

void Character::CharacterStateMove::StopDetectingNearCharactersToPush() {
  isDetectingNearCharactersForPush = false;
  host->onStopDetectNearCharactersForPush.Invoke();
}

void Character::CharacterStateMove::StartThrowBombs(int bombsCount) {
  BombThrower* bombs = host->GetBombThrower();
  if (!bombs) return;
  // The count is set before throwing is initialised, so the thrower starts with its bombs in hand.
  bombs->SetBombsCount(bombsCount);
  bombs->InitThrowing();
  host->onStartThrowBombs.Invoke();
}

void Character::CharacterStateMove::TryStopThrowingBombs() {
  const BombThrower* bombs = host->GetBombThrower();
  // When the last bomb has been thrown the stop was already announced, and this check keeps a
  // later exit or respawn from announcing it again.
  if (bombs && bombs->HasBombsToThrow()) StopThrowingBombs();
}

void Character::CharacterStateMove::StopThrowingBombs() {
  if (BombThrower* bombs = host->GetBombThrower()) bombs->StopThrowing();
  host->onStopThrowBombs.Invoke();
}

void Character::CharacterStateRagdoll::OnEnter() {
  isRagdollPuppetActive = true;
  // As a kinematic trigger the racer's body no longer blocks or gets pushed while the bones do the
  // falling, but it can still enter the fall-out volume.
  if (eng::Collider* c = host->OwnCollider()) c->SetTrigger(true);
  if (eng::Rigidbody* body = host->Body()) body->SetKinematic(true);
  if (CharacterMovement* m = host->GetCharacterMovement()) {
    m->SetIsMoving(false);
    m->EnterRagdoll();
  }
  // The figure leaves the racer's hierarchy, because OnFixedUpdate moves the racer after the bones
  // and would drag a child along with it.
  if (eng::Animator* a = host->animator.Get()) a->GetTransform()->SetParent(nullptr, true);
  if (eng::RagdollPuppet* p = host->ragdollPuppet.Get()) p->Detach();
  ApplyPushForce();
  StartWaitForRagdollFinish();
  host->onRagdollEnter.Invoke();
}

void Character::CharacterStateRagdoll::ApplyPushForce() {
  // Held as Refs, not raw pointers, because the impulse comes later and a body may be gone by
  // then; such a body is skipped.
  std::vector<eng::Ref<eng::Rigidbody>> bodies;
  if (eng::RagdollPuppet* p = host->ragdollPuppet.Get())
    for (eng::Rigidbody* b : p->GetMuscleBodies()) bodies.emplace_back(b);
  const eng::Vector3 force = characterPushDirectionNormalized * pushForce;
  host->Sequence({host->Delay(0.01f), host->OnFinish([bodies, force] {
                    for (const auto& ref : bodies) {
                      eng::Rigidbody* b = ref.Get();
                      if (!b) continue;
                      // Leftover motion is cleared so that the impulse alone sets the speed. Each
                      // body gets the full force, not a share: with a force of 5 and ten bodies,
                      // the figure receives 50 in total.
                      b->SetVelocity({});
                      b->SetAngularVelocity({});
                      b->AddImpulse(force);
                    }
                  })})
      .SetUpdate(eng::UpdateType::Fixed);
}

void Character::CharacterStateRagdoll::StartWaitForRagdollFinish() {
  const auto& s = host->Settings();
  Character* c = host;
  // Recovery has two stages. With a ragdollTime of 2 and a transition of 0.5, the body is restored
  // and the figure reattached at 2 seconds, and stateMove returns at 2.5. In between the racer is
  // still in the ragdoll state, so it cannot be knocked over again.
  host->Sequence({host->Delay(s.ragdollTime), host->OnFinish([this, c] {
                    // Cleared first, so the racer stops following the bones before they are
                    // attached to it again.
                    isRagdollPuppetActive = false;
                    if (eng::Rigidbody* body = c->Body()) body->SetKinematic(false);
                    if (eng::Collider* col = c->OwnCollider()) col->SetTrigger(false);
                    c->AttachAnimator();
                    c->AttachRagdollPuppet();
                    if (CharacterMovement* m = c->GetCharacterMovement()) m->EnterRagdollToMoveTransition();
                  }),
                  host->Delay(s.ragdollTransitionToNormalStateTime), host->OnFinish([c] {
                    // This runs OnExit, which kills the very sequence this callback belongs to;
                    // the transition is therefore finished here in the same callback, not in a
                    // later step.
                    c->ChangeState(&c->stateMove);
                    if (CharacterMovement* m = c->GetCharacterMovement()) m->ExitRagdollToMoveTransition();
                  })})
      .SetId(RagdollSequenceId);
}

void Character::CharacterStateRagdoll::OnFixedUpdate() {
  // Keeps the racer where its figure has been thrown, so it stands up there and not where it was
  // hit.
  if (!isRagdollPuppetActive) return;
  if (eng::Transform* target = host->ragdollTarget.Get()) host->GetTransform()->SetPosition(target->GetPosition());
}

void Character::CharacterStateRagdoll::OnVolumeEntered(eng::Collider& other) {
  // Only the fall-out volume counts while limp; finish and second-floor volumes are ignored.
  if (other.GetComponent<CharacterFallOutTrigger>()) host->ChangeState(&host->stateFallOut);
}

void Character::CharacterStateRagdoll::OnRespawned() {
  ++host->respawnsCount;
  CharacterMovement* m = host->GetCharacterMovement();
  if (m) m->OnReset();
  // The state change comes between the two movement calls, so OnExit has restored the collider,
  // body and figure before movement enters its moving mode.
  host->ChangeState(&host->stateMove);
  if (m) m->EnterMoveState();
}

void Character::CharacterStateRagdoll::OnExit() {
  // Repeats the restoring done by the timed recovery, because a fall-out, respawn or reset can
  // leave this state before that has run. After a full recovery these steps set what is already
  // set.
  isRagdollPuppetActive = false;
  if (eng::Collider* c = host->OwnCollider()) c->SetTrigger(false);
  if (eng::Rigidbody* body = host->Body()) body->SetKinematic(false);
  host->AttachRagdollPuppet();
  host->AttachAnimator();
  // Stops a recovery still waiting, which would otherwise force stateMove on a racer that has
  // since gone elsewhere.
  host->KillSequence(RagdollSequenceId, false);
  host->onRagdollExit.Invoke();
}

void Character::CharacterStateStop::OnEnter() { host->StopMovement(); }

void Character::CharacterStateFallOut::OnEnter() {
  // The racer is halted before listeners hear of the fall.
  host->StopMovement();
  host->onFallOut.Invoke();
}

}  // namespace Zarvik::Game
