/*
 * Drives one bot racer through a level as a state machine. After each level reset the manager goes
 * to the disabled state and, if its index is among the racing bots, on to waiting for the
 * countdown; the end of the countdown picks a state by game mode. The mode states choose target
 * points, walk the racer there in routines run by the manager, and leave on events of the game or
 * of the racer. Each state hooks its handlers in OnEnter and must remove the same ones in OnExit.
 * The stepping, distance and teleport helpers are shared by the states through `host`.
 */
#include "game/racers/bots/bot_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/core/scene.h"
#include "framework/core/scriptable_manager.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/utils/extensions.h"
#include "game/flow/countdown_settings.h"
#include "game/flow/game_events.h"
#include "game/flow/game_settings.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/global_game_manager.h"
#include "game/levels/colour_call/next_tile_content_select_manager.h"
#include "game/levels/i_level.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_events.h"
#include "game/levels/touch_modes/level_tip_toe.h"
#include "game/levels/tile_content.h"
#include "game/racers/bot_settings_manager.h"
#include "game/racers/bots/bot_rules.h"
#include "game/racers/bots/bots_navigation.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/state_name.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

// Hands out the bot indices and also sets the spacing in which bots appear. Destroying a manager
// does not give its number back.
int BotManager::totalBotsCount = 0;

namespace {

// Each test starts a new run, so its bots are numbered from 0 again.
const bool kResetBotCount = eng::StaticResets::Add([] { BotManager::totalBotsCount = 0; });

// Throws without a game manager. Callers use the result without a null test, so call this while a
// game state is running; OnAfterGenerationReset asks IsGameState first.
Global::GlobalGameManager::GlobalGameManagerStateGame* RunningGameState() {
  auto* manager = Global::GlobalGameManager::GetInstance();
  if (!manager) throw std::logic_error("BUG! Trying to get Game State but currently is not game state.");
  return manager->TryGetGameState();
}

// Ignores height, so a racer in mid-jump above a point counts as being there: from (0, 5, 0) to
// (3, 0, 4) the distance is 5.
float HorizontalDistance(eng::Vector3 a, eng::Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

ILevel* SpawnedLevel() {
  auto* generation = GenerationManager::GetInstance();
  return generation ? generation->TryGetSpawnedLevel() : nullptr;
}

Character* PlayerCharacter() {
  auto* player = PlayerManager::GetInstance();
  return player ? player->GetCharacter() : nullptr;
}

// Follows the direction the racer's turn controller holds rather than the rotation of its
// transform, and falls back to straight forward without a controller.
eng::Quaternion TurnRotation(const Character& c) {
  const CharacterTurnController* turn = c.characterTurnController.Get();
  const eng::Vector3 dir = turn ? turn->turnDirection : eng::Vector3::Forward();
  return eng::Quaternion::LookRotation(dir);
}

float Random01() { return Extensions::GetRandom(eng::Vector2{0, 1}); }

NextTileContentSelectManager* ColourCall() { return NextTileContentSelectManager::GetInstance(); }

// The walking routines use this to decide whether to go on; without a select manager the answer is
// false and they end.
bool IsColourCallRunning() {
  auto* call = ColourCall();
  return call && call->IsCountdownRunning();
}

}  // namespace

void BotManager::DescribeFields(eng::Fields<BotManager>& f) { f("character", &BotManager::character); }

const BotSettings& BotManager::Settings() const {
  // Used until the waiting state has assigned the settings. Static, so that the reference outlives
  // the call.
  static const BotSettings defaults;
  return settings ? *settings : defaults;
}

void BotManager::OnCreated() {
  Base::OnCreated();
  (void)kResetBotCount;
  // Takes the old value, then counts up: the first manager created gets index 0.
  botIndex = totalBotsCount++;
  listening.Add(Global::GlobalEvents::ScenePreLoadedAfterSplash, Kestrin::Bind<&BotManager::OnDisableManager>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&BotManager::OnDisableManager>(this))
      .Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&BotManager::OnAfterGenerationReset>(this));
  // The navigation bakes each spawned level; it must listen before the first one.
  BotsNavigation::Instance();
  HookCharacter();
}

void BotManager::OnDestroyed() {
  // Goes first so that the current state's OnExit can take its handlers off the racer and the
  // events while this object is still whole.
  ChangeState(nullptr);
  listening.Clear();
  // Works on `hooked` and not on `character`, since the field may have been given another racer
  // after the handlers were added.
  if (Character* c = hooked.Get()) {
    c->onFinishedRotateAround.Remove(Kestrin::Bind<&BotManager::OnCharacterFinishedRotateAround>(this));
    c->onFallOut.Remove(Kestrin::Bind<&BotManager::OnCharacterFallOut>(this));
  }
  Base::OnDestroyed();
}

void BotManager::HookCharacter() {
  Character* c = character.Get();
  // Makes repeated calls harmless. This runs at creation and after each level reset, and a second
  // hook on the same racer would announce each fall twice.
  if (!c || hooked.Get() == c) return;
  hooked = c;
  c->onFinishedRotateAround.Add(Kestrin::Bind<&BotManager::OnCharacterFinishedRotateAround>(this));
  c->onFallOut.Add(Kestrin::Bind<&BotManager::OnCharacterFallOut>(this));
}

void BotManager::OnFrame() {
  if (auto* s = machine.Current()) {
    // Noted before the update, which may itself change the state.
    debugInfo = StateName(*s);
    s->OnUpdate();
  }
}

// The two handlers pass the racer's own events on to the game-wide ones, so that listeners need
// not know each bot.
void BotManager::OnCharacterFinishedRotateAround() { GameEvents::BotFinishRotateAround.Call(character.Get()); }
void BotManager::OnCharacterFallOut() { GameEvents::BotFallOut.Call(); }

void BotManager::OnAfterGenerationReset() {
  // A racer set after creation (a test scene, a tool) is hooked on its first level.
  HookCharacter();
  // Done for every bot, racing or not: it leaves the state of the previous level, and with it that
  // state's routines and handlers, before a new race is set up.
  ChangeState(&stateDisabled);
  // A level reset outside a game (a tool, a preview) races no bots.
  auto* game = Global::GlobalGameManager::GetInstance();
  if (!game || !game->IsGameState()) return;
  // With 3 bots racing, indices 0 to 2 go on to wait for the countdown and a manager with index 3
  // stays disabled.
  if (botIndex < RunningGameState()->GetBotsCount()) ChangeState(&stateWaitForCountdown);
}

// ---- shared operations ----

eng::Vector3 BotManager::GetNormalizedMoveDirection(eng::Vector3 target) const {
  const eng::Vector3 p = GetTransform()->GetPosition();
  const Character* c = character.Get();
  // Measured from the racer. The manager's own transform does not walk along; it marks the start
  // and serves here as a fallback.
  const eng::Vector3 from = c ? c->GetTransform()->GetPosition() : p;
  // Height is dropped, so the racer steers in the plane: from (1, 0, 1) to (4, 7, 5) the
  // difference is (3, 0, 4), its length 5 and the result (0.6, 0, 0.8).
  eng::Vector3 v{target.x - from.x, 0, target.z - from.z};
  const float m = v.Magnitude();
  // Too close to the target there is no direction to speak of; a zero vector is returned instead
  // of dividing by almost nothing.
  return m > 0.00001f ? eng::Vector3{v.x / m, 0, v.z / m} : eng::Vector3{0, 0, 0};
}

// One frame of walking. True means that the caller should call again next frame, false that the
// path is used up or there is no racer. The racer is left moving at the end, so the caller has to
// stop it.
bool BotManager::StepAlongPath(const std::vector<eng::Vector3>& path, int& index) {
  Character* c = character.Get();
  if (!c || index >= static_cast<int>(path.size())) return false;
  const eng::Vector3 corner = path[static_cast<std::size_t>(index)];
  c->SetIsMoving(true);
  c->SetDirectionInput(GetNormalizedMoveDirection(corner));
  // The index moves on after the steering, so the next corner takes effect in the next frame.
  // Reaching the last corner still returns true, and the call after it returns false.
  if (HorizontalDistance(c->GetTransform()->GetPosition(), corner) < Settings().stopOffsetToTargetPoint) ++index;
  return true;
}

// Like StepAlongPath for a single point without a path, but the distance is tested first: a racer
// already within the stop offset gets no input at all. Here too the caller stops the racer.
bool BotManager::StepTowardPoint(eng::Vector3 point) {
  Character* c = character.Get();
  if (!c || HorizontalDistance(c->GetTransform()->GetPosition(), point) <= Settings().stopOffsetToTargetPoint) return false;
  c->SetIsMoving(true);
  c->SetDirectionInput(GetNormalizedMoveDirection(point));
  return true;
}

// "After" means closer to the finish than the player by at least the given margin. With a margin
// of 5, a bot 20 from the finish is after a player at 30 (25 <= 30) but not after one at 24.
bool BotManager::IsCharacterAfterPlayer(float relativeDistanceToPlayer) const {
  ILevel* level = SpawnedLevel();
  const Character* player = PlayerCharacter();
  const Character* c = character.Get();
  // Without a level, player or racer the answer is true, which keeps IsTeleportNeeded false when
  // there is nothing to compare.
  if (!level || !player || !c) return true;
  const eng::Vector3 finish = level->GetLevelFinishPosition();
  return HorizontalDistance(c->GetTransform()->GetPosition(), finish) + relativeDistanceToPlayer <=
         HorizontalDistance(player->GetTransform()->GetPosition(), finish);
}

bool BotManager::IsCharacterNearFinish() const {
  ILevel* level = SpawnedLevel();
  const Character* c = character.Get();
  if (!level || !c) return false;
  return HorizontalDistance(c->GetTransform()->GetPosition(), level->GetLevelFinishPosition()) <= Settings().distanceToFinish;
}

eng::Routine BotManager::CheckTeleportationRoutine() {
  // Read once as the routine starts; settings changed later do not alter the period of a running
  // check.
  const float period = Settings().teleportSettings.checkTeleportTimePeriod;
  while (true) {
    // The wait comes first, so a bot is not teleported at the moment its race begins. The loop has
    // no end of its own and is ended by StopAllRoutines when the state is left.
    co_await eng::WaitSeconds{period};
    TryToTeleport();
  }
}

bool BotManager::IsTeleportNeeded() const {
  // With a setting of -10 and the player 30 from the finish, a bot at 38 stays (28 <= 30), while
  // one at 45 is moved up (35 > 30).
  return !IsCharacterAfterPlayer(Settings().teleportSettings.checkTeleportDistanceRelativeToPlayer);
}

void BotManager::TryToTeleport() {
  // When no usable point turns up below, nothing happens and the next period tries again.
  if (!IsTeleportNeeded()) return;
  if (auto point = TryGetTeleportationPoint())
    if (Character* c = character.Get()) c->Respawn(point->position, point->rotation);
}

std::optional<BotManager::TeleportPoint> BotManager::TryGetTeleportationPoint() const {
  eng::Vector3 p;
  if (!TryGetNavMeshPointRelativeToPlayer(p)) return std::nullopt;
  Character* c = character.Get();
  CharacterMovement* movement = c ? c->GetCharacterMovement() : nullptr;
  // A point on the navigation mesh is not enough: the racer's own ground test has to pass there as
  // well.
  if (!movement || !movement->IsGroundedRaycast(p)) return std::nullopt;
  const Character* player = PlayerCharacter();
  // The bot arrives facing the way the player is turned.
  return TeleportPoint{p, player ? TurnRotation(*player) : eng::Quaternion::Identity()};
}

bool BotManager::TryGetNavMeshPointRelativeToPlayer(eng::Vector3& point) const {
  // Cleared first, so the output is defined even when false is returned.
  point = {0, 0, 0};
  const auto& t = Settings().teleportSettings;
  const Character* player = PlayerCharacter();
  if (!player || t.teleportOffsets.empty()) return false;
  // One random offset is tried per call, taken in the player's turned frame so that it keeps its
  // side of the player when the track bends. The result is then snapped to the mesh within the
  // given radius.
  const eng::Vector3 offset = Extensions::GetRandomElement(t.teleportOffsets);
  const eng::Vector3 world = Extensions::LocalToWorld(offset, player->GetTransform()->GetPosition(), TurnRotation(*player));
  auto found = BotsNavigation::Instance()->FindNearest(world, t.findTeleportPointRadius);
  if (!found) return false;
  point = *found;
  return true;
}

// ---- states without rules of their own ----

void BotManager::BotManagerStateDisabled::OnEnter() {
  Character* c = host->GetCharacter();
  if (!c) return;
  // The racer may be hidden since an earlier level. It is shown for the moment of the call so that
  // EnterDisabledCharacter runs on an active object, then hidden again.
  c->GetGameObject()->SetActive(true);
  c->EnterDisabledCharacter();
  c->GetGameObject()->SetActive(false);
}

void BotManager::BotManagerStateStop::OnEnter() {
  if (Character* c = host->GetCharacter()) c->EnterStopState();
}

void BotManager::BotManagerStateMoveOnly::OnEnter() {
  if (Character* c = host->GetCharacter()) c->EnterMoveState();
}

void BotManager::BotManagerStateStandStill::OnEnter() {
  // Just clears the movement; unlike the stop and move-only states, this one puts the racer into
  // no state of its own.
  if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
}

// ---- waiting for the countdown ----

void BotManager::BotManagerStateWaitForCountdown::OnEnter() {
  // Looked up on each entry, because the answer belongs to the current level. Without a manager
  // the earlier settings, or the defaults, stay in use.
  if (auto* manager = BotSettingsManager::GetInstance())
    host->settings = &manager->GetBotSettingsByBotIndex(host->botIndex);
  // The countdown events are global and outlive the state, so OnExit has to remove both handlers,
  // or a later countdown would call into a state that is no longer current.
  Kestrin::Events::CountdownStart += Kestrin::Bind<&BotManagerStateWaitForCountdown::OnCountdownStart>(this);
  Kestrin::Events::CountdownPreFinish += Kestrin::Bind<&BotManagerStateWaitForCountdown::OnCountdownFinish>(this);
}

void BotManager::BotManagerStateWaitForCountdown::OnExit() {
  Kestrin::Events::CountdownStart -= Kestrin::Bind<&BotManagerStateWaitForCountdown::OnCountdownStart>(this);
  Kestrin::Events::CountdownPreFinish -= Kestrin::Bind<&BotManagerStateWaitForCountdown::OnCountdownFinish>(this);
  // A bot not shown yet stays hidden.
  host->KillSequence(WaitCountdownSequenceId, false);
}

void BotManager::BotManagerStateWaitForCountdown::OnCountdownStart() {
  float preDelay = 0;
  try {
    preDelay = Kestrin::ScriptableManager::GetSettingsAsset<Fennick::CountdownSettings>().countdownTikTimePreDelay;
  } catch (const std::out_of_range&) {
    // Without the asset, the value of a default-constructed settings object is used.
    preDelay = Fennick::CountdownSettings{}.countdownTikTimePreDelay;
  }
  // The manager count is kept at 1 or more because the delay is divided by it.
  const int n = BotManager::totalBotsCount > 0 ? BotManager::totalBotsCount : 1;
  // Spreads the bots' appearance over the pre-delay, highest index first. With 3 managers and a
  // pre-delay of 1.5, bot 2 appears after 0.5, bot 1 after 1.0 and bot 0 after 1.5.
  const float delay = preDelay * static_cast<float>(n - host->botIndex) / static_cast<float>(n);
  // The id is what OnExit uses to cancel an appearance that is still pending.
  host->Sequence({host->Delay(delay), host->OnFinish([this] { ActivateBot(); })}).SetId(WaitCountdownSequenceId);
}

bool BotManager::BotManagerStateWaitForCountdown::IsNeedToActivateJetpackOnTrellon() const {
  return RunningGameState()->GetGameModeType() == GameModeType::GameTrellon;
}

void BotManager::BotManagerStateWaitForCountdown::ActivateBot() {
  Character* c = host->GetCharacter();
  if (!c) return;
  c->GetGameObject()->SetActive(true);
  // The manager's own transform is the start pose, the same one the content check tests against
  // the navigation mesh. The racer is made active before it is reset.
  c->OnReset(host->GetTransform()->GetPosition(), host->GetTransform()->GetRotation());
  if (IsNeedToActivateJetpackOnTrellon()) {
    const float max = Kestrin::ScriptableManager::GetSettingsAsset<GameSettings>().gameTrellonSettings.maxJetpackDuration;
    c->TryPickUpJetpack(false, max, 0);
  }
  // Comes last, so listeners find the racer already placed and, in the fuel race, after its
  // jetpack pick-up.
  host->onBotShown.Invoke();
}

void BotManager::BotManagerStateWaitForCountdown::OnCountdownFinish() {
  switch (RunningGameState()->GetGameModeType()) {
    case GameModeType::GameDefault:
    case GameModeType::GameDefaultTrivia:
      host->ChangeState(&host->stateGameDefault);
      return;
    case GameModeType::GameArena:
    // Perfect match has no state of its own and shares the arena's rules.
    case GameModeType::GamePerfectMatch:
      host->ChangeState(&host->stateGameArena);
      return;
    case GameModeType::GameTipToe:
      host->ChangeState(&host->stateGameTipToe);
      return;
    case GameModeType::GameFallio:
      host->ChangeState(&host->stateGameFallio);
      return;
    case GameModeType::GameTrellon:
      // The other mode states reached from here call EnterMoveState in their own OnEnter; for the
      // fuel race it is done before the entry state is chosen.
      if (Character* c = host->GetCharacter()) c->EnterMoveState();
      host->ChangeState(host->TrellonEntryState());
      return;
    default:
      // A mode without a bot state must not get this far with racing bots, so it fails loudly
      // instead of leaving the bot waiting.
      throw Kestrin::NotImplementedException();
  }
}

// ---- the tiles race ----

void BotManager::BotManagerStateGameDefault::OnEnter() {
  // Runs beside the walking routine and has no handle of its own. Walking does not start here: it
  // begins with the first call, a respawn or the end of a ragdoll.
  host->StartRoutine(host->CheckTeleportationRoutine());
  Character* c = host->GetCharacter();
  if (c) {
    c->EnterMoveState();
    c->onFinishedOnPedestalStartJump.Add(Kestrin::Bind<&BotManagerStateGameDefault::OnBotFinishedOnPedestalStartJump>(this));
    c->onRespawned.Add(Kestrin::Bind<&BotManagerStateGameDefault::StartMovement>(this));
    c->onRagdollEnter.Add(Kestrin::Bind<&BotManagerStateGameDefault::OnRagdollEnter>(this));
    c->onRagdollExit.Add(Kestrin::Bind<&BotManagerStateGameDefault::StartMovement>(this));
    if (CharacterMovement* m = c->GetCharacterMovement()) {
      m->onSecondFloorStartJump.Add(Kestrin::Bind<&BotManagerStateGameDefault::OnSecondFloorStartJump>(this));
      m->onSecondFloorFinishJump.Add(Kestrin::Bind<&BotManagerStateGameDefault::OnSecondFloorFinishJump>(this));
    }
  }
  listening.Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&BotManagerStateGameDefault::OnStartTrackNextTileWithContent>(this))
      .Add(GameEvents::FinishTrackNextTileWithContent, Kestrin::Bind<&BotManagerStateGameDefault::OnFinishTrackNextTileWithContent>(this))
      .Add(GameEvents::GameLosed, Kestrin::Bind<&BotManagerStateGameDefault::OnGameEnded>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&BotManagerStateGameDefault::OnGameEnded>(this));
}

void BotManager::BotManagerStateGameDefault::OnExit() {
  // Ends the teleport check and the walk together. The handle below must be cleared as well, or
  // TryStopMovement would take the old routine for a live one on the next entry.
  host->StopAllRoutines();
  moveRoutine.reset();
  movementPath.reset();
  if (Character* c = host->GetCharacter()) {
    c->onFinishedOnPedestalStartJump.Remove(Kestrin::Bind<&BotManagerStateGameDefault::OnBotFinishedOnPedestalStartJump>(this));
    c->onRespawned.Remove(Kestrin::Bind<&BotManagerStateGameDefault::StartMovement>(this));
    c->onRagdollEnter.Remove(Kestrin::Bind<&BotManagerStateGameDefault::OnRagdollEnter>(this));
    c->onRagdollExit.Remove(Kestrin::Bind<&BotManagerStateGameDefault::StartMovement>(this));
    if (CharacterMovement* m = c->GetCharacterMovement()) {
      m->onSecondFloorStartJump.Remove(Kestrin::Bind<&BotManagerStateGameDefault::OnSecondFloorStartJump>(this));
      m->onSecondFloorFinishJump.Remove(Kestrin::Bind<&BotManagerStateGameDefault::OnSecondFloorFinishJump>(this));
    }
  }
  listening.Clear();
}

void BotManager::BotManagerStateGameDefault::StartMovement() {
  // Stops the old walk first, so that two routines never steer the racer at once.
  TryStopMovement();
  moveRoutine = host->StartRoutine(MoveToNextPointRoutine());
}

// Stops the walk alone, by its handle, and lets the teleport check run on. The handle stays set
// when a routine ends by itself, so StopRoutine may be given one that has already finished.
void BotManager::BotManagerStateGameDefault::TryStopMovement() {
  if (!moveRoutine) return;
  host->StopRoutine(*moveRoutine);
  if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
  movementPath.reset();
  moveRoutine.reset();
}

// The order is the priority: close to the finish, the nearFinish values apply whether the bot
// leads or trails. The choice is made anew on each call, so the standing time may come from
// another entry than the decision before it.
const BotSettings::MovementSettings& BotManager::BotManagerStateGameDefault::GetCurrentMovementSettings() const {
  const BotSettings& s = host->Settings();
  if (host->IsCharacterNearFinish()) return s.nearFinish;
  if (host->IsCharacterAfterPlayer(s.relativeDistanceAfterPlayer)) return s.afterPlayer;
  return s.beforePlayer;
}

eng::Vector3 BotManager::BotManagerStateGameDefault::CalculateNextPointToMove(bool& isMoveToCorrectPoint) {
  const float r = Random01();
  // With a probability of 0.7, a draw of 0.65 heads for the right tile and one of 0.8 for a wrong
  // one.
  isMoveToCorrectPoint = r <= GetCurrentMovementSettings().probabilityToSelectRightTile;
  return isMoveToCorrectPoint ? GetCorrectMovePoint() : GetRandomIncorrectNearMovePoint();
}

eng::Vector3 BotManager::BotManagerStateGameDefault::GetCorrectMovePoint() const {
  const Character* c = host->GetCharacter();
  const eng::Vector3 p = c ? c->GetTransform()->GetPosition() : host->GetTransform()->GetPosition();
  const CharacterTurnController* turn = c ? c->characterTurnController.Get() : nullptr;
  // Before the level's first call (a decision after a respawn or a ragdoll), or for a content no tile
  // carries, there is no tile to look up: no candidate.
  auto* call = ColourCall();
  const TileContent* content = call && c ? call->TryGetNextContent() : nullptr;
  return BotRules::CorrectMovePoint(SpawnedLevel(), content, p, turn ? turn->turnDirection : eng::Vector3::Forward(),
                                    host->Settings().stopOffsetToTargetPoint);
}

eng::Vector3 BotManager::BotManagerStateGameDefault::GetRandomIncorrectNearMovePoint() {
  Character* c = host->GetCharacter();
  const eng::Vector3 p = c ? c->GetTransform()->GetPosition() : host->GetTransform()->GetPosition();
  auto* call = ColourCall();
  const TileContent* content = call ? call->TryGetNextContent() : nullptr;
  const float radius = GetCurrentMovementSettings().findNearTilesRadiusSpherecast;
  const int layer = eng::Layers::NameToLayer("NotInteractable");
  // A project without that layer gives a negative index. The mask is then 0, the query is skipped
  // and the fallback at the end is used.
  const std::uint32_t mask = layer >= 0 ? 1u << layer : 0u;
  const int count = mask ? eng::Physics::OverlapSphereNonAlloc(p, radius, nearTileColliders, mask) : 0;
  std::vector<eng::Collider*> candidates;
  // The buffer is reused between queries, so entries from `count` on may be left over from an
  // earlier one.
  for (int i = 0; i < count; ++i) {
    eng::Collider* col = nearTileColliders[static_cast<std::size_t>(i)];
    if (!col) continue;
    // The collider may sit on a child of the tile, so the tile is looked for upwards.
    const ITile* tile = col->GetComponentInParent<ITile>();
    if (!tile) continue;
    // Without a called content every tile counts as a wrong one.
    if (content && tile->GetContentHash() == content->GetContentHash()) continue;
    candidates.push_back(col);
  }
  if (!candidates.empty()) return Extensions::GetRandomElement(candidates)->GetTransform()->GetPosition();
  const eng::Vector3 forward = c ? c->GetTransform()->Forward() : eng::Vector3::Forward();
  // No wrong tile in reach: take a point one unit ahead of the racer, at height 0.
  return eng::Vector3{p.x, 0, p.z} + forward;
}

// False means that the bot stands out this pass. A wrong target is always walked to; for a right
// one the bot may hold back when it would not get there before the countdown ends.
bool BotManager::BotManagerStateGameDefault::IsNeedToMoveByPath(const std::vector<eng::Vector3>& path,
                                                                 bool isMoveToCorrectPoint) const {
  if (!isMoveToCorrectPoint) return true;
  const BotSettings::MovementSettings& m = GetCurrentMovementSettings();
  if (Random01() > m.probabilityToFinishRunToRightTileBeforeCountdown) return true;
  const Character* c = host->GetCharacter();
  const CharacterMovement* movement = c ? c->GetCharacterMovement() : nullptr;
  const float speed = movement ? movement->GetDefaultMoveSpeed() : 0;
  // Without a positive speed the arrival time below has no meaning, so the bot stays.
  if (speed <= 0) return false;
  // The jump distance need not be walked. A path of 12 with a jump distance of 2 at speed 5 takes
  // 2 seconds: the bot goes with 3 seconds left and stays with 1.5.
  const float t = (Extensions::CalculateDistance(path) - host->Settings().jumpPassDistance) / speed;
  auto* call = ColourCall();
  return call && t <= call->GetTimeToCountdownFinish();
}

std::optional<std::vector<eng::Vector3>> BotManager::BotManagerStateGameDefault::TryCalculateMovementPath(eng::Vector3 target) const {
  const Character* c = host->GetCharacter();
  if (!c) return std::nullopt;
  eng::Vector3 start = c->GetTransform()->GetPosition();
  // Takes the height of the ground under the racer, so a path asked for in mid-jump still starts
  // near the mesh.
  if (const CharacterGroundPoint* ground = c->GetCharacterGroundPoint()) start.y = ground->GetGroundPositionY();
  return BotsNavigation::Instance()->TryCalculatePath(start, target);
}

// Each pass picks a target, finds a path, perhaps walks it, stands for a while and repeats. It
// ends after a stand or a failed path once the call is over; the next call starts a new one
// through StartMovement.
eng::Routine BotManager::BotManagerStateGameDefault::MoveToNextPointRoutine() {
  // One decision per pass; the routine decides again itself while the call runs.
  while (true) {
    bool isMoveToCorrectPoint = false;
    nextPoint = CalculateNextPointToMove(isMoveToCorrectPoint);
    movementPath = TryCalculateMovementPath(nextPoint);
    if (!movementPath) {
      // The pause keeps a target without a path from being retried again and again within the same
      // frame.
      co_await eng::WaitSeconds{host->Settings().navMeshErrorWaitTime};
      if (!IsColourCallRunning()) co_return;
      continue;
    }
    if (IsNeedToMoveByPath(*movementPath, isMoveToCorrectPoint)) {
      nextPointIndexInPath = 0;
      while (movementPath && host->StepAlongPath(*movementPath, nextPointIndexInPath)) co_await eng::NextFrame{};
    }
    Character* c = host->GetCharacter();
    // Fetched after the walk, which may have lasted many frames. StepAlongPath leaves the racer
    // moving, so it is stopped here.
    if (c) c->SetIsMoving(false);
    co_await eng::WaitSeconds{Extensions::GetRandom(GetCurrentMovementSettings().timeStandingOnTile)};
    if (!IsColourCallRunning()) co_return;
  }
}

void BotManager::BotManagerStateGameDefault::OnStartTrackNextTileWithContent(const TileContent* /*content*/) { StartMovement(); }

void BotManager::BotManagerStateGameDefault::OnFinishTrackNextTileWithContent(const TileContent* /*content*/) {
  // A walk under way goes on; its routine stops deciding after the stand.
  const Character* c = host->GetCharacter();
  const CharacterMovement* m = c ? c->GetCharacterMovement() : nullptr;
  if (m && m->IsMoving()) return;
  // A bot that is standing would otherwise finish its wait; stopping it now leaves the handle
  // clear for the next call.
  TryStopMovement();
}

void BotManager::BotManagerStateGameDefault::OnSecondFloorStartJump() {
  TryStopMovement();
  Character* c = host->GetCharacter();
  if (!c) return;
  // Has to follow TryStopMovement, which clears the moving flag. The routine is gone, so the racer
  // carries on through the jump along its turn direction.
  c->SetIsMoving(true);
  const CharacterTurnController* turn = c->characterTurnController.Get();
  c->SetDirectionInput(turn ? turn->turnDirection : eng::Vector3::Forward());
}

void BotManager::BotManagerStateGameDefault::OnSecondFloorFinishJump() {
  // Between calls there is nothing to choose; the next StartTrackNextTileWithContent sets the bot
  // off again.
  if (IsColourCallRunning()) StartMovement();
}

// Won or lost makes no difference: either way the level is decided and the bot runs for the
// podium.
void BotManager::BotManagerStateGameDefault::OnGameEnded() { host->ChangeState(&host->stateGameDefaultBotLose); }

void BotManager::BotManagerStateGameDefault::OnBotFinishedOnPedestalStartJump() {
  host->ChangeState(&host->stateGameDefaultBotFinishedOnPedestal);
}

// ---- after the level is decided ----

void BotManager::BotManagerStateGameDefaultBotLose::OnEnter() {
  // The run to the podium starts at once, without waiting for a call, and from here on the tile
  // countdown no longer matters.
  StartMovement();
  if (Character* c = host->GetCharacter()) {
    c->onFinishedOnPedestalStartJump.Add(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::OnBotFinishedOnPedestalStartJump>(this));
    c->onRespawned.Add(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::StartMovement>(this));
    c->onRagdollEnter.Add(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::StopMovement>(this));
    c->onRagdollExit.Add(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::StartMovement>(this));
  }
  listening.Add(GameEvents::FinishPedestalLimitReached, Kestrin::Bind<&BotManagerStateGameDefaultBotLose::OnFinishPedestalLimitReached>(this));
}

void BotManager::BotManagerStateGameDefaultBotLose::OnExit() {
  // Leaves no walk behind that could steer the racer in the stop or podium state.
  host->StopAllRoutines();
  if (Character* c = host->GetCharacter()) {
    c->onFinishedOnPedestalStartJump.Remove(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::OnBotFinishedOnPedestalStartJump>(this));
    c->onRespawned.Remove(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::StartMovement>(this));
    c->onRagdollEnter.Remove(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::StopMovement>(this));
    c->onRagdollExit.Remove(Kestrin::Bind<&BotManagerStateGameDefaultBotLose::StartMovement>(this));
  }
  listening.Clear();
}

void BotManager::BotManagerStateGameDefaultBotLose::StartMovement() {
  StopMovement();
  host->StartRoutine(MoveToNextPointRoutine());
}

void BotManager::BotManagerStateGameDefaultBotLose::StopMovement() {
  // Stopping everything is fine in this state, as the walk is the one routine it starts; the
  // teleport check ended with the previous state.
  host->StopAllRoutines();
  if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
}

eng::Vector3 BotManager::BotManagerStateGameDefaultBotLose::CalculateNextPointToMove() const {
  ILevel* level = SpawnedLevel();
  // Without a level the target is the bot's own start.
  if (!level) return host->GetTransform()->GetPosition();
  // Aims past the finish, along its facing, so that the racer crosses it and does not halt within
  // the stop offset before it. CheckLevelBots tests for a path to such a point.
  return level->GetLevelFinishPosition() + level->GetLevelFinishRotation() * eng::Vector3::Forward() * 1.5f;
}

// A single run, with no loop. If no path is found the routine waits and ends, and a respawn or the
// end of a ragdoll starts the next attempt.
eng::Routine BotManager::BotManagerStateGameDefaultBotLose::MoveToNextPointRoutine() {
  nextPoint = CalculateNextPointToMove();
  Character* c = host->GetCharacter();
  if (!c) co_return;
  eng::Vector3 start = c->GetTransform()->GetPosition();
  // The search starts at height 0 and not at the racer's own height; CheckLevelBots does the same,
  // so keep the two alike.
  start.y = 0;
  movementPath = BotsNavigation::Instance()->TryCalculatePath(start, nextPoint);
  nextPointIndexInPath = 0;
  if (!movementPath) {
    co_await eng::WaitSeconds{host->Settings().navMeshErrorWaitTime};
    co_return;
  }
  while (movementPath && host->StepAlongPath(*movementPath, nextPointIndexInPath)) co_await eng::NextFrame{};
  c->SetIsMoving(false);
}

void BotManager::BotManagerStateGameDefaultBotLose::OnFinishPedestalLimitReached() { host->ChangeState(&host->stateStop); }

void BotManager::BotManagerStateGameDefaultBotLose::OnBotFinishedOnPedestalStartJump() {
  host->ChangeState(&host->stateGameDefaultBotFinishedOnPedestal);
}

// ---- the arena ----

void BotManager::BotManagerStateGameArena::OnEnter() {
  if (Character* c = host->GetCharacter()) {
    c->EnterMoveState();
    c->onRagdollEnter.Add(Kestrin::Bind<&BotManagerStateGameArena::StopMovement>(this));
    c->onRagdollExit.Add(Kestrin::Bind<&BotManagerStateGameArena::StartMovement>(this));
    c->onFallOut.Add(Kestrin::Bind<&BotManagerStateGameArena::OnBotFallOut>(this));
  }
  // The player's loss changes nothing here: the arena bot plays on. Its first move comes with the first
  // call or memorise tick.
  listening.Add(PerfectMatch::GamePerfectMatchEvents::MemoriseTimeLeftTik, Kestrin::Bind<&BotManagerStateGameArena::OnMemoriseTimeLeftTik>(this))
      .Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&BotManagerStateGameArena::OnStartTrackNextTileWithContent>(this))
      .Add(GameEvents::FinishTrackNextTileWithContent, Kestrin::Bind<&BotManagerStateGameArena::OnFinishTrackNextTileWithContent>(this));
}

void BotManager::BotManagerStateGameArena::OnExit() {
  // The arena keeps no handle to its walk, so leaving the state stops all of the manager's
  // routines.
  host->StopAllRoutines();
  movementPath.reset();
  if (Character* c = host->GetCharacter()) {
    c->onRagdollEnter.Remove(Kestrin::Bind<&BotManagerStateGameArena::StopMovement>(this));
    c->onRagdollExit.Remove(Kestrin::Bind<&BotManagerStateGameArena::StartMovement>(this));
    c->onFallOut.Remove(Kestrin::Bind<&BotManagerStateGameArena::OnBotFallOut>(this));
  }
  listening.Clear();
}

void BotManager::BotManagerStateGameArena::StartMovement() {
  StopMovement();
  host->StartRoutine(MoveToNextPointRoutine());
}

void BotManager::BotManagerStateGameArena::StopMovement() {
  // The arena starts no teleport check, so no other routine of this state is lost by stopping them
  // all.
  host->StopAllRoutines();
  if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
}

eng::Vector3 BotManager::BotManagerStateGameArena::CalculateNextPointToMove() {
  const float r = Random01();
  auto* level = dynamic_cast<ILevelWithTiles*>(SpawnedLevel());
  const Character* c = host->GetCharacter();
  const eng::Vector3 here = c ? c->GetTransform()->GetPosition() : host->GetTransform()->GetPosition();
  // A level that is not built of tiles offers no target; the bot stays where it is.
  if (!level) return here;
  if (r < GetCurrentMovementSettings().probabilityToSelectRightTile) {
    // Before the first call, or for a content no tile carries, any tile will do.
    auto* call = ColourCall();
    const TileContent* content = call ? call->TryGetNextContent() : nullptr;
    if (content) {
      const auto& called = level->TryGetTilesByContentHash(content->GetContentHash());
      // Several tiles may carry the called content, and any of them is right. An empty list falls
      // through to the choice among all tiles.
      if (!called.empty()) return Extensions::GetRandomElement(called)->GetTransform()->GetPosition();
    }
  }
  // Also the way taken by a failed draw. The called tile is not left out, so a "wrong" pick may
  // still land on it.
  const auto& all = level->GetAllTiles();
  return all.empty() ? here : Extensions::GetRandomElement(all)->GetTransform()->GetPosition();
}

std::optional<std::vector<eng::Vector3>> BotManager::BotManagerStateGameArena::CalculateMovementPath(eng::Vector3 target) const {
  const Character* c = host->GetCharacter();
  if (!c) return std::nullopt;
  eng::Vector3 start = c->GetTransform()->GetPosition();
  // The path starts at height 0, whereas the tiles race takes the height of the ground under the
  // racer.
  start.y = 0;
  return BotsNavigation::Instance()->TryCalculatePath(start, target);
}

// Unlike the tiles race, the bot does not weigh whether it can arrive in time: it walks each path
// it finds. When no call is running, one pass is made and the routine ends.
eng::Routine BotManager::BotManagerStateGameArena::MoveToNextPointRoutine() {
  // One choice per pass; a new choice follows while the call runs.
  while (true) {
    nextPoint = CalculateNextPointToMove();
    movementPath = CalculateMovementPath(nextPoint);
    nextPointIndexInPath = 0;
    if (!movementPath) {
      co_await eng::WaitSeconds{host->Settings().navMeshErrorWaitTime};
    } else {
      while (movementPath && host->StepAlongPath(*movementPath, nextPointIndexInPath)) co_await eng::NextFrame{};
      if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
      co_await eng::WaitSeconds{Extensions::GetRandom(GetCurrentMovementSettings().timeStandingOnTile)};
    }
    if (!IsColourCallRunning()) co_return;
    if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
  }
}

void BotManager::BotManagerStateGameArena::OnFinishTrackNextTileWithContent(const TileContent* /*content*/) {
  // A walk under way goes on; the routine ends after the stand.
  const Character* c = host->GetCharacter();
  const CharacterMovement* m = c ? c->GetCharacterMovement() : nullptr;
  // Returning here keeps the routine alive; it sees by itself that the call is over once the walk
  // and the stand are done.
  if (m && m->IsMoving()) return;
  StopMovement();
}

// The fall ends the arena for this bot: leaving the state removes the handlers that could set it
// walking again.
void BotManager::BotManagerStateGameArena::OnBotFallOut() { host->ChangeState(&host->stateGameArenaBotFallOff); }

// ---- falling floors ----

void BotManager::BotManagerStateGameFallio::OnEnter() {
  // The first hop is chosen before the racer enters its move state, as it always was.
  StartMovement();
  if (Character* c = host->GetCharacter()) {
    c->EnterMoveState();
    c->onRespawned.Add(Kestrin::Bind<&BotManagerStateGameFallio::StartMovement>(this));
    c->onRagdollEnter.Add(Kestrin::Bind<&BotManagerStateGameFallio::TryStopMovement>(this));
    c->onRagdollExit.Add(Kestrin::Bind<&BotManagerStateGameFallio::StartMovement>(this));
    // A fall is treated like the end of the game: all three handlers lead to the stopped state.
    c->onFallOut.Add(Kestrin::Bind<&BotManagerStateGameFallio::OnStopped>(this));
  }
  listening.Add(GameEvents::GameLosed, Kestrin::Bind<&BotManagerStateGameFallio::OnStopped>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&BotManagerStateGameFallio::OnStopped>(this));
}

void BotManager::BotManagerStateGameFallio::OnExit() {
  // The handle is cleared next for the same reason as in the tiles race: the routine it names is
  // gone.
  host->StopAllRoutines();
  moveRoutine.reset();
  if (Character* c = host->GetCharacter()) {
    c->onRespawned.Remove(Kestrin::Bind<&BotManagerStateGameFallio::StartMovement>(this));
    c->onRagdollEnter.Remove(Kestrin::Bind<&BotManagerStateGameFallio::TryStopMovement>(this));
    c->onRagdollExit.Remove(Kestrin::Bind<&BotManagerStateGameFallio::StartMovement>(this));
    c->onFallOut.Remove(Kestrin::Bind<&BotManagerStateGameFallio::OnStopped>(this));
  }
  listening.Clear();
}

void BotManager::BotManagerStateGameFallio::StartMovement() {
  // A respawn or the end of a ragdoll may arrive while a walk is still running; the old one has to
  // end before the new one steers.
  TryStopMovement();
  moveRoutine = host->StartRoutine(MoveToNextPointRoutine());
}

void BotManager::BotManagerStateGameFallio::TryStopMovement() {
  if (!moveRoutine) return;
  host->StopRoutine(*moveRoutine);
  if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
  moveRoutine.reset();
}

eng::Vector3 BotManager::BotManagerStateGameFallio::CalculateNextPointToMove() {
  const float r = Random01();
  // With a probability of 0.8, a draw of 0.5 looks for a tile not yet stepped on and one of 0.9
  // for a tile that already was.
  return GetNearTile(r > host->Settings().fallioSettings.probabilityToStandOnRightTile);
}

// Picks the nearest tile in the wanted state, touched or untouched, among those the sphere query
// finds. Tiles that are not ITileCharacterInteractable are passed over.
eng::Vector3 BotManager::BotManagerStateGameFallio::GetNearTile(bool isInteractedWithCharacter) {
  Character* c = host->GetCharacter();
  const eng::Vector3 p = c ? c->GetTransform()->GetPosition() : host->GetTransform()->GetPosition();
  const int layer = eng::Layers::NameToLayer("NotInteractable");
  const std::uint32_t mask = layer >= 0 ? 1u << layer : 0u;
  const int count = mask ? eng::Physics::OverlapSphereNonAlloc(p, host->Settings().fallioSettings.spherecastRadius, nearTileColliders, mask) : 0;
  const eng::Collider* nearest = nullptr;
  float nearestDistance = 0;
  for (int i = 0; i < count; ++i) {
    eng::Collider* col = nearTileColliders[static_cast<std::size_t>(i)];
    if (!col) continue;
    const auto* tile = col->GetComponentInParent<ITileCharacterInteractable>();
    if (!tile || tile->IsInteracted() != isInteractedWithCharacter) continue;
    const float distance = eng::Vector3::Distance(p, col->GetTransform()->GetPosition());
    // Strictly nearer: ties keep the query's order.
    if (!nearest || distance < nearestDistance) {
      nearest = col;
      nearestDistance = distance;
    }
  }
  if (nearest) return nearest->GetTransform()->GetPosition();
  // No such tile in reach: hop one unit ahead. Unlike the fallback of the tiles race, the racer's
  // height is kept, as the floors lie above one another.
  return p + (c ? c->GetTransform()->Forward() : eng::Vector3::Forward());
}

eng::Routine BotManager::BotManagerStateGameFallio::MoveToNextPointRoutine() {
  // Hops for as long as the state lasts.
  while (true) {
    nextPoint = CalculateNextPointToMove();
    while (host->StepTowardPoint(nextPoint)) co_await eng::NextFrame{};
    if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
    // The range is read on each pass, so every stand between hops draws its own length.
    co_await eng::WaitSeconds{Extensions::GetRandom(host->Settings().fallioSettings.thinkTime)};
  }
}

// Changing the state ends the walk through OnExit, so nothing has to be stopped here.
void BotManager::BotManagerStateGameFallio::OnStopped() { host->ChangeState(&host->stateGameFallioBotStopped); }

// ---- tip-toe ----

void BotManager::BotManagerStateGameTipToe::OnEnter() {
  // The first step is chosen before the racer enters its move state, as it always was.
  StartMovement();
  if (Character* c = host->GetCharacter()) {
    c->EnterMoveState();
    c->onRespawned.Add(Kestrin::Bind<&BotManagerStateGameTipToe::StartMovement>(this));
    c->onRagdollEnter.Add(Kestrin::Bind<&BotManagerStateGameTipToe::TryStopMovement>(this));
    c->onRagdollExit.Add(Kestrin::Bind<&BotManagerStateGameTipToe::StartMovement>(this));
    c->onFinishedOnPedestalStartJump.Add(Kestrin::Bind<&BotManagerStateGameTipToe::OnBotFinishedOnPedestalStartJump>(this));
  }
  // The player's win or loss does not stop a tip-toe bot: only the podium does.
  listening.Add(GameEvents::FinishPedestalLimitReached, Kestrin::Bind<&BotManagerStateGameTipToe::OnFinishPedestalLimitReached>(this));
}

void BotManager::BotManagerStateGameTipToe::OnExit() {
  // The endless walk below is ended here or by TryStopMovement; it does not return by itself.
  host->StopAllRoutines();
  moveRoutine.reset();
  if (Character* c = host->GetCharacter()) {
    c->onRespawned.Remove(Kestrin::Bind<&BotManagerStateGameTipToe::StartMovement>(this));
    c->onRagdollEnter.Remove(Kestrin::Bind<&BotManagerStateGameTipToe::TryStopMovement>(this));
    c->onRagdollExit.Remove(Kestrin::Bind<&BotManagerStateGameTipToe::StartMovement>(this));
    c->onFinishedOnPedestalStartJump.Remove(Kestrin::Bind<&BotManagerStateGameTipToe::OnBotFinishedOnPedestalStartJump>(this));
  }
  listening.Clear();
}

void BotManager::BotManagerStateGameTipToe::StartMovement() {
  TryStopMovement();
  moveRoutine = host->StartRoutine(MoveToNextPointRoutine());
}

void BotManager::BotManagerStateGameTipToe::TryStopMovement() {
  if (!moveRoutine) return;
  host->StopRoutine(*moveRoutine);
  if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
  moveRoutine.reset();
}

// Takes the nearest tile ahead that is not a breakable one already stepped on, and failing that
// heads past the finish. The tiles come from the level's own list, so no physics query or search
// radius limits the choice.
eng::Vector3 BotManager::BotManagerStateGameTipToe::CalculateNextPointToMove() const {
  const Character* c = host->GetCharacter();
  const eng::Vector3 p = c ? c->GetTransform()->GetPosition() : host->GetTransform()->GetPosition();
  ILevel* spawned = SpawnedLevel();
  const eng::Vector3 finish = spawned ? spawned->GetLevelFinishPosition() : p;
  const eng::Vector3 toFinish = finish - p;
  const float finishDistance = toFinish.Magnitude();
  // A racer exactly at the finish has no direction to it; the zero vector then makes the fallback
  // below the finish itself.
  const eng::Vector3 d = finishDistance > 0.00001f ? toFinish * (1.0f / finishDistance) : eng::Vector3{0, 0, 0};
  // Only the tip-toe level enters this state; on any other the bot heads past the finish.
  if (const auto* level = dynamic_cast<const LevelTipToe*>(spawned); level && c) {
    const eng::Quaternion r = TurnRotation(*c);
    // Leaves out the tile under the racer and those behind it. With a stop offset of 0.2 a tile
    // must lie more than 0.4 ahead; a closer one could count as reached at once and hold the bot
    // in place.
    const float ahead = 2 * host->Settings().stopOffsetToTargetPoint;
    struct Candidate {
      const ITile* tile;
      float distance;
    };
    std::vector<Candidate> candidates;
    for (const ITile* tile : level->GetAllTiles()) {
      const eng::Vector3 at = tile->GetTransform()->GetPosition();
      if (Extensions::WorldToLocal(at, p, r).z <= ahead) continue;
      candidates.push_back({tile, eng::Vector3::Distance(p, at)});
    }
    // Stable, so tiles at equal distance keep the level's order and the choice can be repeated.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& k : candidates) {
      const auto* breakable = dynamic_cast<const ITileBreakable*>(k.tile);
      // A tile that cannot break is always accepted, a breakable one just while nothing has
      // stepped on it.
      if (!breakable || !breakable->IsInteracted()) return k.tile->GetTransform()->GetPosition();
    }
  }
  // Goes on 1.5 beyond the finish on the line from the racer: with the finish 3 away, the target
  // is 4.5 away. The run to the podium in the tiles race uses the finish's facing instead.
  return finish + d * 1.5f;
}

eng::Routine BotManager::BotManagerStateGameTipToe::MoveToNextPointRoutine() {
  // Steps for as long as the state lasts.
  while (true) {
    nextPoint = CalculateNextPointToMove();
    while (host->StepTowardPoint(nextPoint)) co_await eng::NextFrame{};
    if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
    // Thinks after each step, then chooses again from the new position, so tiles touched by others
    // in the meantime are taken into account.
    co_await eng::WaitSeconds{Extensions::GetRandom(host->Settings().tipToeMovementSettings.thinkTime)};
  }
}

void BotManager::BotManagerStateGameTipToe::OnBotFinishedOnPedestalStartJump() {
  host->ChangeState(&host->stateGameTipToeBotFinished);
}

// Reached when the podium is full before this bot gets there. The other way out is the bot's own
// jump onto the podium, handled above.
void BotManager::BotManagerStateGameTipToe::OnFinishPedestalLimitReached() { host->ChangeState(&host->stateGameTipToeBotLose); }

}  // namespace Zarvik::Game
