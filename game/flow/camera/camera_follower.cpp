/*
 * Moves the camera through a set of states of which one is current. Mode events pick the state,
 * and the component forwards its frame and physics ticks to it: the lobby state moves the camera
 * per frame, the player and finish states per physics step. When a game ends, the player states
 * hand over to a finish or a stop state. The states are built once in OnCreated, reused for the
 * component's life, and act on the host's transform and settings.
 */
#include "game/flow/camera/camera_follower.h"

#include "engine/assets/fields.h"
#include "engine/camera_rig/damping.h"
#include "engine/core/static_reset.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/flow/camera/state_switch.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/flow/lobby_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_character.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"
#include "game/levels/i_level.h"
#include "game/levels/mode_events.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Global {

using eng::Quaternion;
using eng::Vector3;

// When set, this takes the place of the scene's world map. It is read as the lobby state is
// entered, so a change made during the lobby applies from the next entry.
const ICameraFollowerLobbyWorld* CameraFollower::s_lobbyWorld = nullptr;
namespace {

// The main scene's world map, read through its singletons at every call.
class SceneWorldMap : public ICameraFollowerLobbyWorld {
 public:
  // The getters below use these singletons without checks, so the lobby state picks this object
  // only if this returns true.
  static bool Present() {
    const Lobby::WorldMapManager* m = Lobby::WorldMapManager::GetInstance();
    return m && m->settings && Lobby::WorldMapCharacter::GetInstance();
  }
  Vector3 GetCharacterPosition() const override {
    return Lobby::WorldMapCharacter::GetInstance()->GetTransform()->GetPosition();
  }
  Vector3 GetPivotPosition() const override { return Lobby::WorldMapManager::GetInstance()->GetPivotPosition(); }
  Vector3 GetActiveLevelTilePosition() const override {
    const Lobby::WorldMapTile* tile = Lobby::WorldMapManager::GetInstance()->GetActiveLevelTile();
    // Without an active tile, focusing on the level falls back to the character's place.
    return tile ? tile->GetTransform()->GetPosition() : GetCharacterPosition();
  }
  float GetScrollDistanceTrigger() const override { return Map().scrollDistanceTrigger; }
  float GetCameraFollowSpeed() const override { return Map().cameraFollowSpeed; }
  float GetCameraFollowPlayerSpeed() const override { return Map().cameraFollowPlayerSpeed; }

 private:
  static const Lobby::WorldMapSettings& Map() { return *Lobby::WorldMapManager::GetInstance()->settings; }
};
const SceneWorldMap sceneWorldMap;

// Clears the injected world on a static reset, so that a pointer set earlier is not used again.
const bool lobbyWorldReset = eng::StaticResets::Add([] { CameraFollower::SetLobbyWorld(nullptr); });
}  // namespace

void CameraFollower::OnCreated() {
  BaseSingleton::OnCreated();
  (void)lobbyWorldReset;
  // Set before any state can run, because the player and finish states dereference it unchecked.
  settings = &Kestrin::ScriptableManager::GetSettingsAsset<MainCameraSettings>().gameSettings;
  // `currentState` is a plain pointer into these objects, so they must stay alive while it is set.
  stateIdle = std::make_unique<CameraFollowerStateIdle>(*this);
  stateLobby = std::make_unique<CameraFollowerStateLobby>(*this);
  stateGameDefaultFollowPlayer = std::make_unique<CameraFollowerStateGameDefaultFollowPlayer>(*this);
  stateGameDefaultFollowFinish = std::make_unique<CameraFollowerStateGameDefaultFollowFinish>(*this);
  stateGameFallioFollowPlayer = std::make_unique<CameraFollowerStateGameFallioFollowPlayer>(*this);
  stateGameFallioStop = std::make_unique<CameraFollowerStateGameFallioStop>(*this);
  ChangeState(stateIdle.get());
  using S = CameraFollower;
  // Arena, perfect match and Fallio share one player state, and the default, bonus, tip-toe,
  // trivia and Trellon modes share the other. Both follow the player in the same way and differ in
  // where a win or loss leads.
  listening.Add(Lobby::LobbyEvents::EnterLobbyStartState, Kestrin::Bind<&S::OnEnterLobbyState>(this))
      .Add(GameDefault::GameDefaultEvents::EnterGameDefaultState, Kestrin::Bind<&S::OnEnterDefaultGameState>(this))
      .Add(GameArena::GameArenaEvents::EnterGameArenaState, Kestrin::Bind<&S::OnEnterGameArenaState>(this))
      .Add(GameBonus::GameBonusEvents::EnterGameBonusState, Kestrin::Bind<&S::OnEnterDefaultGameState>(this))
      .Add(PerfectMatch::GamePerfectMatchEvents::EnterGamePerfectMatchState,
           Kestrin::Bind<&S::OnEnterGameArenaState>(this))
      .Add(TipToe::GameTipToeEvents::EnterGameTipToeState, Kestrin::Bind<&S::OnEnterDefaultGameState>(this))
      .Add(GameDefaultTrivia::GameDefaultTriviaEvents::EnterGameDefaultTriviaState,
           Kestrin::Bind<&S::OnEnterDefaultGameState>(this))
      .Add(GameFallio::GameFallioEvents::EnterGameFallioState, Kestrin::Bind<&S::OnEnterGameArenaState>(this))
      .Add(GameTrellon::GameTrellonEvents::EnterGameTrellonState, Kestrin::Bind<&S::OnEnterDefaultGameState>(this));
}

void CameraFollower::OnDestroyed() {
  // The mode events are dropped first so that none can select a new state during teardown. OnExit
  // then releases the handlers that the current state bound for itself.
  listening.Clear();
  if (currentState) currentState->OnExit();
  currentState = nullptr;
}

void CameraFollower::OnPhysicsStep() {
  if (currentState) currentState->OnFixedUpdate();
}

void CameraFollower::OnFrame() {
  if (!currentState) return;
  debugInfo = currentState->Name();
  currentState->OnUpdate();
}

void CameraFollower::ChangeState(CameraFollowerState* state) { Global::SwitchState(currentState, state); }

void CameraFollower::OnEnterLobbyState() { ChangeState(stateLobby.get()); }
void CameraFollower::OnEnterDefaultGameState() { ChangeState(stateGameDefaultFollowPlayer.get()); }
void CameraFollower::OnEnterGameArenaState() { ChangeState(stateGameFallioFollowPlayer.get()); }

void CameraFollower::DescribeFields(eng::Fields<CameraFollower>& f) { f("debugInfo", &CameraFollower::debugInfo); }

// --- lobby ---

CameraFollower::LobbyStep CameraFollower::StepLobby(Vector3 current, Vector3 character, Vector3 pivot,
                                                    float scrollDistance, const ICameraFollowerLobbyWorld& world,
                                                    float dt) {
  // A scroll distance equal to the trigger already counts as scrolling. The camera then eases
  // toward the pivot, and the returned flag says that it is not following the character.
  if (scrollDistance >= world.GetScrollDistanceTrigger())
    return {eng::SmoothTowards(current, pivot, world.GetCameraFollowSpeed(), dt), false};
  // Here the speed is constant and the step stops at the target: at speed 5 and a frame of 0.02 s,
  // the camera moves at most 0.1 units and does not overshoot.
  return {Vector3::MoveTowards(current, character, world.GetCameraFollowPlayerSpeed() * dt), true};
}

void CameraFollower::CameraFollowerStateLobby::OnEnter() {
  // An injected world wins over the scene's map. With neither, `world` stays null and the camera
  // holds its position in the lobby.
  world = s_lobbyWorld ? s_lobbyWorld : SceneWorldMap::Present() ? &sceneWorldMap : nullptr;
  using S = CameraFollowerStateLobby;
  listening.Add(Lobby::LobbyWorldMapEvents::MapScrollDistanceChange, Kestrin::Bind<&S::OnScrollDistanceChange>(this))
      .Add(Lobby::LobbyWorldMapEvents::FocusOnActualTileInstant, Kestrin::Bind<&S::FocusOnActiveTileInstant>(this));
  eng::Transform* t = host.GetTransform();
  if (world) t->SetPosition(world->GetCharacterPosition());
  // Clears the rotation that following a player or the finish may have left on the camera.
  t->SetEulerAngles(Vector3{});
  // Taken after the camera is placed, so the jump on entry is not reported as a CameraMove.
  cachedCameraPosition = t->GetPosition();
}

void CameraFollower::CameraFollowerStateLobby::OnExit() { listening.Clear(); }

// Only stored here; the next frame compares it with the trigger and chooses between pivot and
// character.
void CameraFollower::CameraFollowerStateLobby::OnScrollDistanceChange(float distance) { currentScrollDistance = distance; }

void CameraFollower::CameraFollowerStateLobby::FocusOnActiveTileInstant() {
  // The cached position is left alone on purpose of the comparison in OnUpdate, which then sees
  // the jump and reports it through CameraMove.
  if (world) host.GetTransform()->SetPosition(world->GetActiveLevelTilePosition());
}

void CameraFollower::CameraFollowerStateLobby::OnUpdate() {
  if (!world) return;
  eng::Transform* t = host.GetTransform();
  const LobbyStep step = StepLobby(t->GetPosition(), world->GetCharacterPosition(), world->GetPivotPosition(),
                                   currentScrollDistance, *world, eng::Time::deltaTime());
  t->SetPosition(step.position);
  // Sent on each frame spent following the character, so a scroll below the trigger is ended while
  // the camera returns.
  if (step.followsCharacter) Lobby::LobbyWorldMapEvents::ForceBreakScrolling.Call();
  const Vector3 previous = cachedCameraPosition;
  // The cache advances each frame whether or not an event is sent, so the 0.01 threshold applies
  // to a single frame's movement and not to a running total.
  cachedCameraPosition = t->GetPosition();
  if (Vector3::Distance(previous, cachedCameraPosition) > 0.01f)
    Lobby::LobbyWorldMapEvents::CameraMove.Call(cachedCameraPosition);
}

// --- following the player ---

void CameraFollower::CameraFollowerStateFollowGamePlayer::OnEnter() {
  // Looked up once per entry and possibly null, which OnFixedUpdate checks. The game manager
  // itself must already exist.
  stateGame = GlobalGameManager::GetInstance()->TryGetGameState();
  using S = CameraFollowerStateFollowGamePlayer;
  listening.Add(Game::GameEvents::AfterGenerationPostReset, Kestrin::Bind<&S::OnPostReset>(this));
  // The handlers are virtual: this class detects the outcome, and the derived state decides which
  // state comes next.
  outcome.Add(Game::GameEvents::GameSucceed, Kestrin::Bind<&S::OnGameSucceed>(this))
      .Add(Game::GameEvents::GameLosed, Kestrin::Bind<&S::OnGameLosed>(this));
}

void CameraFollower::CameraFollowerStateFollowGamePlayer::OnExit() {
  listening.Clear();
  outcome.Clear();
}

void CameraFollower::CameraFollowerStateFollowGamePlayer::OnPostReset() {
  Game::PlayerManager* players = Game::PlayerManager::GetInstance();
  Game::Character* player = players ? players->character.Get() : nullptr;
  // The target is chosen after generation, not on entry. If there is no player it becomes null,
  // and the physics steps then leave the camera where it is.
  target = player ? player->GetTransform() : nullptr;
  if (!target) return;
  eng::Transform* t = host.GetTransform();
  // Placed directly on the player, so a new run does not begin with the camera gliding over from
  // its previous position.
  t->SetPosition(target->GetPosition());
  t->SetRotation(Quaternion::Identity());
}

void CameraFollower::CameraFollowerStateFollowGamePlayer::OnFixedUpdate() {
  // Until the game starts, the camera rests where the reset put it.
  if (!stateGame || !stateGame->IsGameStarted() || !target) return;
  const MainCameraSettings::CameraGameSettings& s = *host.settings;
  const float dt = eng::Time::deltaTime();
  eng::Transform* t = host.GetTransform();
  t->SetPosition(eng::SmoothTowards(t->GetPosition(), target->GetPosition(), s.positionLerp, dt));
  // Used when the player has no turn controller, which amounts to a straight track.
  Vector3 track = Vector3::Forward();
  Game::PlayerManager* players = Game::PlayerManager::GetInstance();
  if (Game::Character* player = players ? players->character.Get() : nullptr)
    if (const Game::CharacterTurnController* turn = player->characterTurnController.Get()) track = turn->turnDirection;
  // The extra rotation is applied to the track's direction, not to a fixed axis, so the camera
  // keeps the same angle to the track through its turns.
  const Vector3 desired = Quaternion::AngleAxis(s.additionalGameRotation, Vector3::Up()) * track;
  t->SetRotation(eng::SmoothForwardTowards(t->GetRotation(), desired, s.rotationLerp, dt));
}

// A win and a loss both send the camera to the finish.
void CameraFollower::CameraFollowerStateGameDefaultFollowPlayer::OnGameSucceed() {
  host.ChangeState(host.stateGameDefaultFollowFinish.get());
}
void CameraFollower::CameraFollowerStateGameDefaultFollowPlayer::OnGameLosed() {
  host.ChangeState(host.stateGameDefaultFollowFinish.get());
}
// In these modes either outcome leads to the stop state instead of the finish.
void CameraFollower::CameraFollowerStateGameFallioFollowPlayer::OnGameSucceed() {
  host.ChangeState(host.stateGameFallioStop.get());
}
void CameraFollower::CameraFollowerStateGameFallioFollowPlayer::OnGameLosed() {
  host.ChangeState(host.stateGameFallioStop.get());
}

// --- following the finish ---

void CameraFollower::CameraFollowerStateGameDefaultFollowFinish::OnFixedUpdate() {
  Game::GenerationManager* generation = Game::GenerationManager::GetInstance();
  Game::ILevel* level = generation ? generation->TryGetSpawnedLevel() : nullptr;
  // The level is fetched anew on each step, so the camera simply waits while none is spawned.
  if (!level) return;
  const MainCameraSettings::CameraGameSettings& s = *host.settings;
  const float dt = eng::Time::deltaTime();
  eng::Transform* t = host.GetTransform();
  // This position rate applies after a win as well as after a loss, since both lead to this state.
  // The rotation keeps the rate used while following the player.
  t->SetPosition(eng::SmoothTowards(t->GetPosition(), level->GetLevelFinishPosition(), s.positionLoseLerp, dt));
  t->SetRotation(eng::SmoothTowards(t->GetRotation(), level->GetLevelFinishRotation(), s.rotationLerp, dt));
}

}  // namespace Zarvik::Global
