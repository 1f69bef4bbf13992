/*
 * Switches a background's scrolling on and off as the game moves through its stages, and keeps a
 * point at the player for that background to recycle at. Game events reach the controller's
 * handlers, which each pass their own flag to SetMoving; the reset event also puts the parts back.
 * On its first frame the controller hands the threshold point's transform to the background, which
 * from then on reads the position the threshold point writes every frame.
 */
#include "tools/moving_background/reusable_moving_background_2d_controller.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/player_manager.h"
#include "tools/moving_background/reusable_moving_background_2d.h"

namespace Tools {

using Zarvik::Game::GameEvents;

void ReusableMovingBackground2DController::DescribeFields(eng::Fields<ReusableMovingBackground2DController>& f) {
  f("moveOnStart", &ReusableMovingBackground2DController::moveOnStart)(
      "moveOnGame", &ReusableMovingBackground2DController::moveOnGame)(
      "moveOnGameSuccess", &ReusableMovingBackground2DController::moveOnGameSuccess)(
      "moveOnGameLose", &ReusableMovingBackground2DController::moveOnGameLose);
}

void ReusableMovingBackground2DController::OnCreated() {
  Base::OnCreated();
  // Stays empty when the object has no background, so each use checks it first.
  movingBackground2D = GetComponent<ReusableMovingBackground2D>();
  listening
      .Add(GameEvents::AfterGenerationPostReset,
           Kestrin::Bind<&ReusableMovingBackground2DController::OnAfterGenerationReset>(this))
      .Add(GameEvents::GameStarted, Kestrin::Bind<&ReusableMovingBackground2DController::OnGameStarted>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&ReusableMovingBackground2DController::OnGameSucceed>(this))
      .Add(GameEvents::GameLosed, Kestrin::Bind<&ReusableMovingBackground2DController::OnGameLosed>(this));
}

void ReusableMovingBackground2DController::OnDestroyed() {
  // The handlers are bound to this object, so they must be gone before it is.
  listening.Clear();
  Base::OnDestroyed();
}

void ReusableMovingBackground2DController::OnFirstFrame() {
  Base::OnFirstFrame();
  ReusableMovingBackground2D* background = movingBackground2D.Get();
  if (!background) return;
  // Overrides the background's own setting. If the scene has no threshold point, thresholdPoint
  // keeps its earlier value, and when that is empty too the background recycles at its own x.
  background->useThresholdPoint = true;
  if (auto* point = ReusableMovingBackground2DThresholdPoint::GetInstance())
    background->thresholdPoint = point->GetTransform();
  background->isMoving = moveOnStart;
  background->ResetBackground();
}

void ReusableMovingBackground2DController::SetMoving(bool moving) {
  if (auto* background = movingBackground2D.Get()) background->isMoving = moving;
}

void ReusableMovingBackground2DController::OnAfterGenerationReset() {
  SetMoving(moveOnStart);
  if (auto* background = movingBackground2D.Get()) background->ResetBackground();
}

void ReusableMovingBackground2DController::OnGameStarted() { SetMoving(moveOnGame); }
void ReusableMovingBackground2DController::OnGameSucceed() { SetMoving(moveOnGameSuccess); }
void ReusableMovingBackground2DController::OnGameLosed() { SetMoving(moveOnGameLose); }

void ReusableMovingBackground2DThresholdPoint::DescribeFields(eng::Fields<ReusableMovingBackground2DThresholdPoint>& f) {
  f("playerOffset", &ReusableMovingBackground2DThresholdPoint::playerOffset);
}

void ReusableMovingBackground2DThresholdPoint::OnFirstFrame() {
  BaseSingleton::OnFirstFrame();
  // Looked up just this once; while player is empty, OnFrame leaves the point where it stands.
  if (auto* players = Zarvik::Game::PlayerManager::GetInstance()) player = players->character;
}

void ReusableMovingBackground2DThresholdPoint::OnFrame() {
  BaseSingleton::OnFrame();
  // The offset is added along the world axes, so it does not turn with the racer.
  if (auto* racer = player.Get()) GetTransform()->SetPosition(racer->GetTransform()->GetPosition() + playerOffset);
}

}  // namespace Tools
