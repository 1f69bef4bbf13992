/*
 * Runs a fuel-race bot as a set of states that hand over to one another through the host's
 * ChangeState. Collecting fuel is the hub: it leaves for the called colour on a countdown tick or
 * for the next island when the fuel suffices, and both of those states return to it. The three
 * active states run the shared OnEnter first, which fetches the configuration and hooks the common
 * handlers, and undo their own hooks in OnExit. Walking happens in routines on the host, which
 * steer towards path corners frame by frame and have to be stopped when a state is left.
 */
#include "game/racers/bots/bot_trellon_states.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/static_reset.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "framework/utils/extensions.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/levels/colour_call/next_tile_content_select_manager.h"
#include "game/levels/i_level_with_tiles.h"
#include "game/levels/i_tile.h"
#include "game/levels/level_tile_islands_calculator.h"
#include "game/levels/tile_content.h"
#include "game/levels/trellon/jetpack_fuel_spawn_controller.h"
#include "game/racers/bot_settings_manager.h"
#include "game/racers/bots/bot_settings.h"
#include "game/racers/bots/bot_trellon_config.h"
#include "game/racers/bots/bots_navigation.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/character_respawn.h"
#include "game/racers/character/character_turn_controller.h"
#include "game/racers/character_jetpack_fuel.h"
#include "game/racers/jetpack/character_jetpack.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

using Kestrin::Bind;

namespace {

// A missing character or respawn component reads as zone 0, the same as a bot that is really in
// zone 0.
int ZoneIndex(const Character* c) {
  const CharacterRespawn* respawn = c ? c->GetCharacterRespawn() : nullptr;
  return respawn ? respawn->GetRespawnZoneIndex() : 0;
}

// Height is left out, so a corner above or below the bot can still count as reached.
float HorizontalDistance(eng::Vector3 a, eng::Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

eng::Vector3 TurnDirection(const Character& c) {
  const CharacterTurnController* turn = c.characterTurnController.Get();
  return turn ? turn->turnDirection : eng::Vector3::Forward();
}

// The cast of a null level gives null too, so callers need one check for no generation manager, no
// level and a level without tiles.
ILevelWithTiles* SpawnedTiledLevel() {
  auto* generation = GenerationManager::GetInstance();
  return generation ? dynamic_cast<ILevelWithTiles*>(generation->TryGetSpawnedLevel()) : nullptr;
}

CharacterJetpackFuel* SpawnerClosestFuel(int zoneIndex, eng::Vector3 position, int fuelIndex) {
  // No spawner (a level without one, or none built yet): no fuel, and the bot stands.
  JetpackFuelSpawnController* spawner = JetpackFuelSpawnController::GetInstance();
  return spawner ? spawner->TryGetClosestFuelAtIndexInZone(zoneIndex, position, fuelIndex) : nullptr;
}

}  // namespace

std::function<CharacterJetpackFuel*(int, eng::Vector3, int)> BotManagerStateGameTrellon::closestFuel = &SpawnerClosestFuel;

namespace {
// Puts the spawner lookup back on a static reset, so a replacement set by one test does not leak
// into what runs after it.
const bool kLookupReset = eng::StaticResets::Add([] { BotManagerStateGameTrellon::closestFuel = &SpawnerClosestFuel; });
}  // namespace

// ---- the manager's way in ----

BotTrellonStates& BotManager::TrellonStates() {
  // Built on first use and then kept, so the state addresses passed to ChangeState stay the same
  // from one call to the next.
  if (!trellonStates) trellonStates = std::make_shared<BotTrellonStates>(this);
  return *trellonStates;
}

BotManager::BotManagerState* BotManager::TrellonEntryState() { return &TrellonStates().stateGameTrellonCollectFuel; }

// ---- what the active states share ----

void BotManagerStateGameTrellon::OnEnter() {
  const auto* manager = BotSettingsManager::GetInstance();
  // Stays null without a settings manager or settings; AIconfig then falls back to its defaults.
  adaptiveConfig = manager && manager->settings ? &manager->settings->GetCurrentLevelBotTrellonConfigByBotIndex(host->botIndex)
                                                : nullptr;
  if (Character* c = Bot()) {
    // Remembers which character was hooked, so OnExit unhooks that one even if the host has
    // another by then. The derived states keep a separate reference of the same name for their own
    // handlers.
    hooked = c;
    c->onFinishedOnPedestalStartJump.Add(Bind<&BotManagerStateGameTrellon::OnFinishedOnPedestalStartJump>(this));
    c->onPickUpFuelForJetpack.Add(Bind<&BotManagerStateGameTrellon::OnPickUpFuelForJetpack>(this));
  }
  common.Add(GameEvents::GameLosed, Bind<&BotManagerStateGameTrellon::OnGameEnded>(this))
      .Add(GameEvents::GameSucceed, Bind<&BotManagerStateGameTrellon::OnGameEnded>(this));
}

void BotManagerStateGameTrellon::OnExit() {
  if (Character* c = hooked.Get()) {
    c->onFinishedOnPedestalStartJump.Remove(Bind<&BotManagerStateGameTrellon::OnFinishedOnPedestalStartJump>(this));
    c->onPickUpFuelForJetpack.Remove(Bind<&BotManagerStateGameTrellon::OnPickUpFuelForJetpack>(this));
  }
  hooked = nullptr;
  common.Clear();
}

// Compares the zones afresh on each call, so two calls in a row can give different configurations
// when a checkpoint is passed in between. With the bot in zone 2 and the player in zone 3,
// botBeforePlayer is used.
const BotTrellonConfig& BotManagerStateGameTrellon::AIconfig() const {
  // Static because a reference to it is returned and has to outlive the call.
  static const BotTrellonConfig defaults;
  if (!adaptiveConfig) return defaults;
  const auto* players = PlayerManager::GetInstance();
  const Character* player = players ? players->GetCharacter() : nullptr;
  const int bot = ZoneIndex(Bot());
  // Without a player the bot counts as level with it.
  return adaptiveConfig->GetConfig(bot, player ? ZoneIndex(player) : bot);
}

void BotManagerStateGameTrellon::OnFinishedOnPedestalStartJump() {
  host->ChangeState(&host->TrellonStates().stateGameTrellonBotFinishedOnPedestal);
}

// For a pick-up of 4 seconds, a multiplier of 1.5 adds 2 more, 0.5 takes 2 back, and 1 gives a
// bonus of 0 and skips the call.
void BotManagerStateGameTrellon::OnPickUpFuelForJetpack(float duration) {
  // The pick-up has added `duration` already; the rest of the multiplier comes silently, so it raises no
  // pick-up of its own (below 1 it takes fuel away again).
  const float bonus = duration * AIconfig().pickUpFuelMultiplier - duration;
  if (bonus != 0)
    if (Character* c = Bot()) c->AddFuelDurationToJetpackWithoutNotify(bonus);
}

// Winning and losing lead to the same state, which just makes the bot stand.
void BotManagerStateGameTrellon::OnGameEnded() { host->ChangeState(&host->TrellonStates().stateGameTrellonBotLose); }

std::optional<std::vector<eng::Vector3>> BotManagerStateGameTrellon::TryCalculateMovementPath(eng::Vector3 target) const {
  const Character* c = Bot();
  if (!c) return std::nullopt;
  eng::Vector3 start = c->GetTransform()->GetPosition();
  // Takes the height from the ground point where there is one, so a bot in mid-air does not start
  // its path at its airborne height.
  if (const CharacterGroundPoint* ground = c->GetCharacterGroundPoint()) start.y = ground->GetGroundPositionY();
  return BotsNavigation::Instance()->TryCalculatePath(start, target);
}

// Holds the path and the index by reference across frames, so the caller has to keep both alive,
// and the path unchanged, until the walk ends or is stopped. The states pass their own members for
// this.
eng::Routine BotManagerStateGameTrellon::MoveByPath(const std::vector<eng::Vector3>& path, int& index) {
  index = 0;
  while (index < static_cast<int>(path.size())) {
    Character* c = Bot();
    if (!c) co_return;
    const eng::Vector3 corner = path[static_cast<std::size_t>(index)];
    c->SetIsMoving(true);
    // Steers anew every frame, so a bot pushed off its line still heads for the corner.
    c->SetDirectionInput(host->GetNormalizedMoveDirection(corner));
    // With an offset of 0.3, a corner 0.2 away in x and 0.2 in z is about 0.28 away and counts as
    // reached. At most one corner is passed per frame.
    if (HorizontalDistance(c->GetTransform()->GetPosition(), corner) < AIconfig().stopOffsetToTargetPoint) ++index;
    co_await eng::NextFrame{};
  }
}

// ---- collecting fuel ----

void BotManagerStateGameTrellonCollectFuel::OnEnter() {
  BotManagerStateGameTrellon::OnEnter();
  if (Character* c = Bot()) {
    hooked = c;
    c->onRespawned.Add(Bind<&BotManagerStateGameTrellonCollectFuel::MakeMoveDecision>(this));
    c->onRagdollExit.Add(Bind<&BotManagerStateGameTrellonCollectFuel::MakeMoveDecision>(this));
    c->onRagdollEnter.Add(Bind<&BotManagerStateGameTrellonCollectFuel::TryStopMoveToFuelRoutine>(this));
  }
  listening.Add(GameEvents::TrackTikNextTileWithContent, Bind<&BotManagerStateGameTrellonCollectFuel::OnTik>(this))
      .Add(GameEvents::JetpackFuelRemovedInController, Bind<&BotManagerStateGameTrellonCollectFuel::OnFuelRemoved>(this))
      .Add(GameEvents::JetpackFuelSpawnedInController, Bind<&BotManagerStateGameTrellonCollectFuel::OnFuelSpawned>(this));
  // Comes last because it may change state at once: the configuration has to be fetched by then,
  // and the handlers hooked so that OnExit can remove them.
  MakeMoveDecision();
}

void BotManagerStateGameTrellonCollectFuel::OnExit() {
  BotManagerStateGameTrellon::OnExit();
  // Ends the fuel walk along with any other routine on the host; the handle is then merely
  // forgotten by ClearMoveToFuelData.
  host->StopAllRoutines();
  ClearMoveToFuelData();
  if (Character* c = hooked.Get()) {
    c->onRespawned.Remove(Bind<&BotManagerStateGameTrellonCollectFuel::MakeMoveDecision>(this));
    c->onRagdollExit.Remove(Bind<&BotManagerStateGameTrellonCollectFuel::MakeMoveDecision>(this));
    c->onRagdollEnter.Remove(Bind<&BotManagerStateGameTrellonCollectFuel::TryStopMoveToFuelRoutine>(this));
  }
  hooked = nullptr;
  listening.Clear();
}

void BotManagerStateGameTrellonCollectFuel::MakeMoveDecision() {
  const Character* c = Bot();
  const CharacterJetpack* jetpack = c ? c->GetJetpack() : nullptr;
  // No jetpack counts as 0 seconds of fuel, which rules out entries with a minimum above 0.
  const float fuel = jetpack ? jetpack->availableActivatedDuration : 0;
  if (AIconfig().CanMoveToNextStage(fuel)) {
    host->ChangeState(&host->TrellonStates().stateGameTrellonMoveToNextStage);
    // Without this return a fuel walk would start for a state that has just been left.
    return;
  }
  StartMoveToFuel();
}

void BotManagerStateGameTrellonCollectFuel::StartMoveToFuel() {
  TryStopMoveToFuelRoutine();
  // Marked before the first step, which may end the routine (no fuel) and clear the mark itself.
  moveToFuelRoutine = eng::RoutineHandle{};
  const eng::RoutineHandle handle = host->StartRoutine(MoveToFuelRoutine());
  // If the routine already finished inside StartRoutine, the mark is gone and its handle is
  // dropped, so no ended routine is taken for a running one.
  if (moveToFuelRoutine) moveToFuelRoutine = handle;
}

// Also clears the target and halts the bot when no routine is running, so it can be called at any
// time, as on entering a ragdoll.
void BotManagerStateGameTrellonCollectFuel::TryStopMoveToFuelRoutine() {
  if (moveToFuelRoutine) host->StopRoutine(*moveToFuelRoutine);
  ClearMoveToFuelData();
}

// Only forgets the routine and does not stop it: the routine calls this itself as its last step,
// and other callers stop it first.
void BotManagerStateGameTrellonCollectFuel::ClearMoveToFuelData() {
  targetFuel = nullptr;
  moveToFuelRoutine.reset();
  if (Character* c = Bot()) c->SetIsMoving(false);
}

CharacterJetpackFuel* BotManagerStateGameTrellonCollectFuel::TryGetTargetFuel() const {
  const Character* c = Bot();
  (void)kLookupReset;
  if (!c || !closestFuel) return nullptr;
  // The rank is drawn anew for each search, so the same bot may go for the nearest fuel once and
  // the second nearest the next time.
  return closestFuel(ZoneIndex(c), c->GetTransform()->GetPosition(), AIconfig().GetMoveToClosestFuelIndex());
}

eng::Routine BotManagerStateGameTrellonCollectFuel::MoveToFuelRoutine() {
  // Set before the delay, so if this fuel is removed while the bot still waits, OnFuelRemoved
  // already makes a new decision.
  targetFuel = TryGetTargetFuel();
  if (CharacterJetpackFuel* fuel = targetFuel.Get()) {
    auto path = TryCalculateMovementPath(fuel->GetTransform()->GetPosition());
    if (path) {
      moveToFuelPath = std::move(*path);
      // The path is worked out before this wait, from where the bot stood when it decided.
      co_await eng::WaitSeconds{AIconfig().GetDelayBeforeFuelPickUp()};
      co_await MoveByPath(moveToFuelPath, nextPointIndexInMoveToFuelPath);
    }
  }
  // Reached after the walk and also when there was no fuel or no path. The emptied target lets the
  // next spawned fuel trigger a new decision.
  ClearMoveToFuelData();
}

void BotManagerStateGameTrellonCollectFuel::OnTik(int tik) {
  // An entry for tick 3 with probability 0.4 is drawn only at tick 3 and sends the bot to the
  // colour when the draw is at most 0.4. If it fails, the bot goes on collecting.
  if (AIconfig().IsNeedToWaitForCountdown(tik)) host->ChangeState(&host->TrellonStates().stateGameTrellonMoveToCorrectTile);
}

void BotManagerStateGameTrellonCollectFuel::OnFuelRemoved(CharacterJetpackFuel* fuel) {
  // The null check keeps a null event from matching an empty target. Fuel the bot was not heading
  // for is ignored.
  if (fuel && targetFuel.Get() == fuel) MakeMoveDecision();
}

void BotManagerStateGameTrellonCollectFuel::OnFuelSpawned(CharacterJetpackFuel* /*fuel*/) {
  // A bot that already has a target keeps it, even if the new fuel is closer.
  if (!targetFuel) MakeMoveDecision();
}

// ---- standing on the called colour ----

void BotManagerStateGameTrellonMoveToCorrectTile::OnEnter() {
  BotManagerStateGameTrellon::OnEnter();
  if (Character* c = Bot()) {
    hooked = c;
    c->onRespawned.Add(Bind<&BotManagerStateGameTrellonMoveToCorrectTile::StartMoveToCorrectTile>(this));
    c->onRagdollExit.Add(Bind<&BotManagerStateGameTrellonMoveToCorrectTile::StartMoveToCorrectTile>(this));
    c->onRagdollEnter.Add(Bind<&BotManagerStateGameTrellonMoveToCorrectTile::TryStopMoveToCorrectTile>(this));
  }
  // This state does not listen for ticks or fuel, so the bot stays with the called colour until
  // the next call starts.
  listening.Add(GameEvents::StartTrackNextTileWithContent, Bind<&BotManagerStateGameTrellonMoveToCorrectTile::OnCallStarted>(this));
  StartMoveToCorrectTile();
}

void BotManagerStateGameTrellonMoveToCorrectTile::OnExit() {
  BotManagerStateGameTrellon::OnExit();
  // Stops just this state's own routine, by its handle, where the other two active states stop all
  // of the host's.
  TryStopMoveToCorrectTile();
  if (Character* c = hooked.Get()) {
    c->onRespawned.Remove(Bind<&BotManagerStateGameTrellonMoveToCorrectTile::StartMoveToCorrectTile>(this));
    c->onRagdollExit.Remove(Bind<&BotManagerStateGameTrellonMoveToCorrectTile::StartMoveToCorrectTile>(this));
    c->onRagdollEnter.Remove(Bind<&BotManagerStateGameTrellonMoveToCorrectTile::TryStopMoveToCorrectTile>(this));
  }
  hooked = nullptr;
  listening.Clear();
}

// Also runs after a respawn or a ragdoll, when the bot may be elsewhere, so the nearest tile and
// the path are found again from its new position.
void BotManagerStateGameTrellonMoveToCorrectTile::StartMoveToCorrectTile() {
  TryStopMoveToCorrectTile();
  // Same mark as in StartMoveToFuel: with no tile or no path the routine ends within StartRoutine
  // and empties it.
  moveToCorrectTileRoutine = eng::RoutineHandle{};
  const eng::RoutineHandle handle = host->StartRoutine(MoveToCorrectTileRoutine());
  if (moveToCorrectTileRoutine) moveToCorrectTileRoutine = handle;
}

void BotManagerStateGameTrellonMoveToCorrectTile::TryStopMoveToCorrectTile() {
  // Unlike the fuel version, this leaves the moving flag alone when no walk is running.
  if (!moveToCorrectTileRoutine) return;
  host->StopRoutine(*moveToCorrectTileRoutine);
  if (Character* c = Bot()) c->SetIsMoving(false);
  moveToCorrectTileRoutine.reset();
}

std::optional<eng::Vector3> BotManagerStateGameTrellonMoveToCorrectTile::GetCorrectTileMovePoint() const {
  const Character* c = Bot();
  auto* call = NextTileContentSelectManager::GetInstance();
  const TileContent* content = call ? call->TryGetNextContent() : nullptr;
  const ILevelWithTiles* level = SpawnedTiledLevel();
  if (!c || !content || !level) return std::nullopt;
  const eng::Vector3 p = c->GetTransform()->GetPosition();
  const ITile* nearest = nullptr;
  float nearestDistance = 0;
  for (const ITile* tile : level->TryGetTilesByContentHash(content->GetContentHash())) {
    const float d = eng::Vector3::Distance(p, tile->GetTransform()->GetPosition());
    // The first tile is taken whatever its distance, since nearestDistance starts at 0 and could
    // not be beaten. For distances 4, 2.5 and 2.5 the second tile wins.
    if (!nearest || d < nearestDistance) {
      nearest = tile;
      nearestDistance = d;
    }
  }
  if (!nearest) return std::nullopt;
  return nearest->GetTransform()->GetPosition();
}

eng::Routine BotManagerStateGameTrellonMoveToCorrectTile::MoveToCorrectTileRoutine() {
  if (const auto point = GetCorrectTileMovePoint()) {
    correctTilePoint = *point;
    if (auto path = TryCalculateMovementPath(correctTilePoint)) {
      moveToCorrectTilePath = std::move(*path);
      co_await MoveByPath(moveToCorrectTilePath, nextPointIndexInMoveToCorrectTilePath);
    }
  }
  // Without a tile or a path the bot stops where it is and waits for the next call.
  if (Character* c = Bot()) c->SetIsMoving(false);
  moveToCorrectTileRoutine.reset();
}

void BotManagerStateGameTrellonMoveToCorrectTile::OnCallStarted(const TileContent* /*content*/) {
  host->ChangeState(&host->TrellonStates().stateGameTrellonCollectFuel);
}

// ---- crossing to the next island ----

void BotManagerStateGameTrellonMoveToNextStage::OnEnter() {
  BotManagerStateGameTrellon::OnEnter();
  if (Character* c = Bot()) {
    hooked = c;
    c->onRespawned.Add(Bind<&BotManagerStateGameTrellonMoveToNextStage::OnStageReached>(this));
    if (CharacterRespawn* respawn = c->GetCharacterRespawn())
      respawn->onReachedCheckpoint.Add(Bind<&BotManagerStateGameTrellonMoveToNextStage::OnStageReached>(this));
  }
  // The handle is not kept, as OnExit stops every routine on the host.
  host->StartRoutine(MoveToNextStageRoutine());
}

void BotManagerStateGameTrellonMoveToNextStage::OnExit() {
  BotManagerStateGameTrellon::OnExit();
  // Leaving may cut the routine off during its first leg, before it can reset this itself.
  isMovingToLastTilePoint = false;
  host->StopAllRoutines();
  if (Character* c = hooked.Get()) {
    c->onRespawned.Remove(Bind<&BotManagerStateGameTrellonMoveToNextStage::OnStageReached>(this));
    if (CharacterRespawn* respawn = c->GetCharacterRespawn())
      respawn->onReachedCheckpoint.Remove(Bind<&BotManagerStateGameTrellonMoveToNextStage::OnStageReached>(this));
  }
  hooked = nullptr;
}

// Serves both a reached checkpoint and a respawn. Collecting fuel then decides again, looking for
// fuel in whatever zone the bot is in by that time.
void BotManagerStateGameTrellonMoveToNextStage::OnStageReached() {
  host->ChangeState(&host->TrellonStates().stateGameTrellonCollectFuel);
}

const ITile* BotManagerStateGameTrellonMoveToNextStage::TryGetLastTileOnIsland() const {
  const Character* c = Bot();
  const ILevelWithTiles* level = SpawnedTiledLevel();
  const LevelTileIslandsCalculator* islands = level ? level->GetTileIslandsCalculator() : nullptr;
  if (!c || !islands) return nullptr;
  const eng::Vector3 p = c->GetTransform()->GetPosition();
  const std::vector<ITile*>* island = islands->TryGetTilesIsland(p);
  if (!island) return nullptr;
  const eng::Quaternion r = eng::Quaternion::LookRotation(TurnDirection(*c));
  // Uses the bot's general settings here, not the fuel-race configuration that MoveByPath reads.
  // An offset of 0.3 would leave out tiles up to 0.6 ahead, and those behind, whose z is negative.
  const float ahead = 2 * host->Settings().stopOffsetToTargetPoint;
  std::vector<std::pair<float, const ITile*>> kept;
  for (const ITile* tile : *island) {
    const float z = Extensions::WorldToLocal(tile->GetTransform()->GetPosition(), p, r).z;
    // The filter tests the plain z and the jitter affects only the ranking: tiles at 10 and 9.9
    // may swap, while 10 and 9.7 cannot, as 9.9 still beats 9.8. Storing the jittered value keeps
    // the order consistent during the sort.
    if (z > ahead) kept.emplace_back(z + Extensions::GetRandom(eng::Vector2{-0.1f, 0.1f}), tile);
  }
  if (kept.empty()) return nullptr;
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return kept.back().second;
}

eng::Routine BotManagerStateGameTrellonMoveToNextStage::MoveToNextStageRoutine() {
  isMovingToLastTilePoint = true;
  co_await MoveToLastTileRoutine();
  isMovingToLastTilePoint = false;
  // Follows even when the first leg found no tile or no path, so the bot then runs straight ahead
  // from where it stands.
  co_await MoveForwardRoutine();
}

eng::Routine BotManagerStateGameTrellonMoveToNextStage::MoveToLastTileRoutine() {
  const ITile* tile = TryGetLastTileOnIsland();
  Character* c = Bot();
  if (!tile || !c) co_return;
  const CharacterTurnController* turn = c->characterTurnController.Get();
  const eng::Quaternion rotation = turn ? turn->GetTurnRotation() : eng::Quaternion::Identity();
  // Shifts the goal sideways by up to half a unit, so bots heading for the same tile do not all
  // aim at its centre.
  lastTilePoint = tile->GetTransform()->GetPosition() +
                  rotation * eng::Vector3::Right() * Extensions::GetRandom(eng::Vector2{-0.5f, 0.5f});
  auto path = TryCalculateMovementPath(lastTilePoint);
  if (!path) co_return;
  moveToLastTilePath = std::move(*path);
  co_await MoveByPath(moveToLastTilePath, nextPointIndexInMoveToLastTilePath);
}

eng::Routine BotManagerStateGameTrellonMoveToNextStage::MoveForwardRoutine() {
  // Off the island's edge along the track: the jetpack carries the bot over the gap while its fuel lasts, and
  // the next checkpoint or a respawn ends the state.
  while (true) {
    // The bot is looked up each frame, and a missing one only skips that frame. The loop has no
    // end of its own and runs until OnExit stops the host's routines.
    if (Character* c = Bot()) {
      c->SetIsMoving(true);
      // Read every frame, so the bot follows the turn direction when it changes during the
      // crossing.
      c->SetDirectionInput(TurnDirection(*c));
    }
    co_await eng::NextFrame{};
  }
}

// ---- the end ----

void BotManagerStateGameTrellonBotLose::OnEnter() {
  // This holds only because the active states stop their walks on exit; a running MoveByPath would
  // set the bot moving again on the next frame.
  if (Character* c = host->GetCharacter()) c->SetIsMoving(false);
}

}  // namespace Zarvik::Game
