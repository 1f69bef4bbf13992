/*
 * Drives the player's racer through a race as a small state machine. Events open and close its
 * work: OnCountdownPreFinish sets racing for the modes it plays, OnStop clears it, and a new
 * colour call forces a fresh choice. Choose decides between standing and walking and fills path;
 * OnLateFrame then advances the phase and sends the input out through Steer. Idle waits for a
 * running call, Walk goes from corner to corner, and Stand counts standTimer down before the next
 * choice. The racer is looked up again at each use, so no pointer to it is kept.
 */
#include "tools/race_driver/autopilot.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/input/input_manager.h"
#include "game/flow/camera/camera_follower.h"
#include "game/flow/game_events.h"
#include "game/flow/generation_manager.h"
#include "game/flow/global_game_manager.h"
#include "game/levels/colour_call/next_tile_content_select_manager.h"
#include "game/racers/bots/bot_rules.h"
#include "game/racers/bots/bots_navigation.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/character_turn_controller.h"
#include "game/racers/player_manager.h"

namespace Tools {

using Zarvik::Game::Character;
using Zarvik::Game::GameEvents;
using Zarvik::Game::GameModeType;

namespace {

Zarvik::Game::NextTileContentSelectManager* ColourCall() {
  return Zarvik::Game::NextTileContentSelectManager::GetInstance();
}

}  // namespace

void Autopilot::DescribeFields(eng::Fields<Autopilot>& f) {
  f("probabilityToSelectRightTile", &Autopilot::probabilityToSelectRightTile)(
      "stopOffsetToTargetPoint", &Autopilot::stopOffsetToTargetPoint)("timeStandingOnTile", &Autopilot::timeStandingOnTile);
}

bool Autopilot::PlaysMode(GameModeType mode) {
  return mode == GameModeType::GameDefault || mode == GameModeType::GameDefaultTrivia;
}

void Autopilot::OnCreated() {
  Base::OnCreated();
  // Its own generator, seeded once from the run's: its choices do not shift the game's draws.
  if (auto* engine = eng::Engine::Current()) random.InitState(engine->GetRandom().NextU64());
  listening.Add(Kestrin::Events::CountdownPreFinish, Kestrin::Bind<&Autopilot::OnCountdownPreFinish>(this))
      .Add(GameEvents::BeforeGenerationReset, Kestrin::Bind<&Autopilot::OnStop>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&Autopilot::OnStop>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&Autopilot::OnStop>(this))
      .Add(GameEvents::GameLosed, Kestrin::Bind<&Autopilot::OnStop>(this))
      .Add(GameEvents::StartTrackNextTileWithContent, Kestrin::Bind<&Autopilot::OnCallStart>(this));
}

void Autopilot::OnDestroyed() {
  listening.Clear();
  Base::OnDestroyed();
}

Character* Autopilot::Player() const {
  auto* players = Zarvik::Game::PlayerManager::GetInstance();
  return players ? players->GetCharacter() : nullptr;
}

bool Autopilot::CallRunning() const {
  auto* call = ColourCall();
  return call && call->IsCountdownRunning();
}

void Autopilot::OnCountdownPreFinish() {
  auto* manager = Zarvik::Global::GlobalGameManager::GetInstance();
  // The order of the checks matters: the game state is asked for its mode only once there is a
  // manager and it reports being in that state.
  racing = manager && manager->IsGameState() && PlaysMode(manager->TryGetGameState()->GetGameModeType());
  // Idle lets the next OnLateFrame choose by itself if a call is already running.
  phase = Phase::Idle;
}

void Autopilot::OnStop() {
  // The stick is let go once, so a finger's own input is not held down after the race.
  if (racing) Steer({}, false);
  racing = false;
  phase = Phase::Idle;
  // corner can stay as it is, because Choose sets it to 0 whenever it fills path.
  path.clear();
}

void Autopilot::OnCallStart(const Zarvik::Game::TileContent* /*content*/) {
  if (racing) Choose();
}

void Autopilot::Choose() {
  Character* c = Player();
  phase = Phase::Idle;
  if (!c) return;
  ++choices;
  const eng::Vector3 p = c->GetTransform()->GetPosition();
  const auto* turn = c->GetCharacterTurnController();
  const eng::Vector3 track = turn ? turn->turnDirection : eng::Vector3::Forward();
  auto* generation = Zarvik::Game::GenerationManager::GetInstance();
  auto* call = ColourCall();
  const bool right = random.Value() <= probabilityToSelectRightTile;
  // Standing is prepared first, so the early return below leaves a complete state. The stand time
  // is drawn for a walk as well, which keeps it at two draws per choice here; the walk draws a new
  // one on arrival.
  phase = Phase::Stand;
  standTimer = random.Range(timeStandingOnTile.x, timeStandingOnTile.y);
  if (!right) return;
  const eng::Vector3 target = Zarvik::Game::BotRules::CorrectMovePoint(
      generation ? generation->TryGetSpawnedLevel() : nullptr, call ? call->TryGetNextContent() : nullptr, p, track,
      stopOffsetToTargetPoint);
  eng::Vector3 start = p;
  // The path starts at the height of the ground under the racer, not of its transform, which may
  // be in the air.
  if (const auto* ground = c->GetCharacterGroundPoint()) start.y = ground->GetGroundPositionY();
  auto found = Zarvik::Game::BotsNavigation::Instance()->TryCalculatePath(start, target);
  // No path on the mesh (a gap it does not bridge): straight at the target, as a player would hop.
  if (!found) found = std::vector<eng::Vector3>{target};
  path = std::move(*found);
  corner = 0;
  phase = Phase::Walk;
}

void Autopilot::Steer(eng::Vector3 worldDirection, bool press) {
  // The player's controller turns the stick by the rig's heading; the stick is that turn undone.
  eng::Vector3 stick = worldDirection;
  // With the rig's heading at 90 degrees, a world direction of +x is turned by -90 into +z:
  // horizontal 0, vertical 1, the stick pushed straight forward. Without a rig the stick equals
  // the world direction.
  if (auto* rig = Zarvik::Global::CameraFollower::GetInstance())
    stick = eng::Quaternion::Euler(0, -rig->GetTransform()->GetEulerAngles().y, 0) * worldDirection;
  Kestrin::InputManager::SetIsPointerDown(press);
  Kestrin::InputManager::SetHorizontal(stick.x);
  Kestrin::InputManager::SetVertical(stick.z);
  if (Character* c = Player()) {
    // The racer takes the world direction as it is; the rig's turn is undone only for the stick
    // values.
    c->SetDirectionInput(worldDirection);
    c->SetIsMoving(press);
  }
}

void Autopilot::OnLateFrame() {
  if (!racing) return;
  Character* c = Player();
  if (!c) return;
  // Fallen or knocked over: nothing to steer until it runs again, then it chooses afresh.
  if (c->IsFallOut() || c->IsRagdoll() || c->IsFinished()) {
    phase = Phase::Idle;
    return;
  }
  switch (phase) {
    case Phase::Idle:
      if (CallRunning()) Choose();
      // Choose may just have switched to Walk. Then the press is not released here, and the walk
      // begins on the next frame.
      if (phase != Phase::Walk) Steer({}, false);
      break;
    case Phase::Walk: {
      const eng::Vector3 p = c->GetTransform()->GetPosition();
      // A loop, since several close corners can be passed in one frame: with a stop offset of 0.3,
      // a corner 0.2 away is skipped and one 1.5 away becomes the next aim.
      while (corner < static_cast<int>(path.size()) &&
             Zarvik::Game::BotRules::HorizontalDistance(p, path[static_cast<std::size_t>(corner)]) < stopOffsetToTargetPoint)
        ++corner;
      // Past the last corner the racer has arrived; an empty path ends here at once.
      if (corner >= static_cast<int>(path.size())) {
        phase = Phase::Stand;
        standTimer = random.Range(timeStandingOnTile.x, timeStandingOnTile.y);
        Steer({}, false);
        break;
      }
      Steer(Zarvik::Game::BotRules::HorizontalDirection(p, path[static_cast<std::size_t>(corner)]), true);
      break;
    }
    case Phase::Stand:
      Steer({}, false);
      standTimer -= eng::Time::deltaTime();
      if (standTimer <= 0) {
        phase = Phase::Idle;
        // While the call runs, the new choice follows in the same frame. Otherwise the phase stays
        // Idle until a call is running again.
        if (CallRunning()) Choose();
      }
      break;
  }
}

}  // namespace Tools
