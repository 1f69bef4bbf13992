/*
 * Moves one board through three states picked by events of the mode hubs: a reset puts it beside
 * the player, a start makes it trail the player, and a win or a loss sends it off. ChangeState
 * alone swaps the running state, and each physics step is forwarded to that state. Only the follow
 * state works per step; the other two act once, on entry.
 */
#include "game/flow/info_screens/info_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "game/flow/camera/camera_follower.h"
#include "game/levels/mode_events.h"
#include "game/racers/character.h"
#include "game/racers/character/character_ground_point.h"
#include "game/racers/character/character_turn_controller.h"
#include "game/racers/player_manager.h"

namespace Zarvik::Game {

namespace {

Character* Player() {
  // Null without a manager as well as without a character; both callers check for it and then do
  // not place the board.
  auto* players = PlayerManager::GetInstance();
  return players ? players->GetCharacter() : nullptr;
}

// The course's turn at the racer; straight along +z where the racer has no turn controller.
eng::Quaternion TurnRotationAt(const Character* racer) {
  const CharacterTurnController* turn = racer ? racer->GetCharacterTurnController() : nullptr;
  return turn ? turn->GetTurnRotation() : eng::Quaternion::Identity();
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

void InfoScreen::DescribeFields(eng::Fields<InfoScreen>& f) {
  f("rotationToCameraViewLerp", &InfoScreen::rotationToCameraViewLerp)(
      "followPlayerLerp", &InfoScreen::followPlayerLerp);
}

void InfoScreen::OnCreated() {
  Base::OnCreated();
  // The states are made before the subscriptions, since the bound handlers hand their pointers to
  // ChangeState. None is entered here: currentState stays null, and physics steps do nothing,
  // until a hub event picks one.
  stateStart = std::make_unique<InfoScreenStateStart>(*this);
  stateFollowPlayer = std::make_unique<InfoScreenStateFollowPlayer>(*this);
  stateFlyOut = std::make_unique<InfoScreenStateFlyOut>(*this);
  auto start = Kestrin::Bind<&InfoScreen::EnterStartState>(this);
  auto follow = Kestrin::Bind<&InfoScreen::FollowPlayer>(this);
  auto fly = Kestrin::Bind<&InfoScreen::FlyOut>(this);
  using namespace Zarvik;
  modeEvents.Add(GameDefault::GameDefaultEvents::GameDefaultReset, start)
      .Add(GameArena::GameArenaEvents::GameArenaReset, start)
      .Add(GameBonus::GameBonusEvents::GameBonusReset, start)
      .Add(GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaReset, start)
      .Add(GameTrellon::GameTrellonEvents::GameTrellonReset, start)
      .Add(GameDefault::GameDefaultEvents::GameDefaultStarted, follow)
      .Add(GameArena::GameArenaEvents::GameArenaStarted, follow)
      .Add(GameBonus::GameBonusEvents::GameBonusStarted, follow)
      .Add(GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaStarted, follow)
      .Add(GameTrellon::GameTrellonEvents::GameTrellonStarted, follow)
      .Add(GameDefault::GameDefaultEvents::GameDefaultSucceed, fly)
      .Add(GameArena::GameArenaEvents::GameArenaSucceed, fly)
      .Add(GameBonus::GameBonusEvents::GameBonusSucceed, fly)
      .Add(GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaSucceed, fly)
      .Add(GameTrellon::GameTrellonEvents::GameTrellonSucceed, fly)
      .Add(GameDefault::GameDefaultEvents::GameDefaultLosed, fly)
      .Add(GameArena::GameArenaEvents::GameArenaLosed, fly)
      .Add(GameBonus::GameBonusEvents::GameBonusLosed, fly)
      .Add(GameDefaultTrivia::GameDefaultTriviaEvents::GameDefaultTriviaLosed, fly)
      .Add(GameTrellon::GameTrellonEvents::GameTrellonLosed, fly);
}

void InfoScreen::ChangeState(InfoScreenState* state) {
  // A repeated event must not re-enter its state: a second fly-out entry would aim another 40
  // units on from wherever the board is by then.
  if (state == currentState) return;
  if (currentState) currentState->OnExit();
  currentState = state;
  if (currentState) currentState->OnEnter();
}

void InfoScreen::OnPhysicsStep() {
  if (currentState) currentState->OnFixedUpdate();
}

float InfoScreen::ClampFollowHeight(float playerHeight, float groundHeight) {
  // With the ground at -1, a player at 0.5 gives -1 but a player at -0.5 gives 0. The bounds are
  // crossed there, which std::clamp does not allow.
  if (playerHeight < 0) return 0;
  if (playerHeight > groundHeight) return groundHeight;
  return playerHeight;
}

void InfoScreen::InfoScreenStateStart::OnEnter() {
  // The offset is not turned with the player or the course: a player at (3, 1, 5) puts the board
  // at (13, 1, 5).
  if (Character* player = Player())
    host.GetTransform()->SetPosition(player->GetTransform()->GetPosition() + InfoScreen::kStartOffset);
}

void InfoScreen::InfoScreenStateFollowPlayer::OnEnter() {
  // These pointers are looked up on entry only and kept raw, so they must stay valid for as long
  // as the state runs.
  character = Player();
  targetPosition = character ? character->GetTransform() : nullptr;
  characterGroundPoint = character ? character->GetCharacterGroundPoint() : nullptr;
  auto* follower = Global::CameraFollower::GetInstance();
  targetRotation = follower ? follower->GetTransform() : nullptr;
  // A fly-out still under way would otherwise go on moving the board against the per-step follow.
  host.KillSequences(false);
}

void InfoScreen::InfoScreenStateFollowPlayer::OnFixedUpdate() {
  if (!targetPosition) return;
  const float step = eng::Time::fixedDeltaTime();
  eng::Transform* board = host.GetTransform();
  // The rates are turned with the course, so that each keeps its meaning after a bend: (4, 1, 2)
  // becomes (2, 1, 4) after a quarter turn about y. The turn can make a component negative, which
  // Clamp01 would cut to 0 and so freeze that axis; hence the absolute values.
  const eng::Vector3 turned = TurnRotationAt(character) * host.followPlayerLerp;
  const eng::Vector3 rates{std::fabs(turned.x), std::fabs(turned.y), std::fabs(turned.z)};
  eng::Vector3 target = targetPosition->GetPosition();
  // Without a ground point the player's own height stands in for the ground, which leaves only the
  // lower bound of 0 in force.
  const float ground = characterGroundPoint ? characterGroundPoint->GetGroundPositionY() : target.y;
  target.y = ClampFollowHeight(target.y, ground);
  eng::Vector3 position = board->GetPosition();
  position.x += (target.x - position.x) * Clamp01(rates.x * step);
  position.y += (target.y - position.y) * Clamp01(rates.y * step);
  position.z += (target.z - position.z) * Clamp01(rates.z * step);
  board->SetPosition(position);
  if (targetRotation)
    board->SetRotation(eng::Quaternion::Lerp(board->GetRotation(), targetRotation->GetRotation(),
                                             host.rotationToCameraViewLerp * step));
}

void InfoScreen::InfoScreenStateFlyOut::OnEnter() {
  eng::Transform* board = host.GetTransform();
  // The goal is fixed once, from the pose on entry, and lies along the board's own x: a board
  // turned half round about y flies 40 units towards world -x.
  host.Sequence({host.Move(board->GetPosition() + board->GetRotation() * InfoScreen::kFlyOutOffset, InfoScreen::kFlyOutTime)});
}

}  // namespace Zarvik::Game
