/*
 * Moves the map's character between level tiles and drives its walk and dance animations. A walk
 * is a chain of tweens, each started by the completion of the one before: turn to the tile, move,
 * turn back to the camera. The start event goes out before the chain and the stop event at its
 * very end, so listeners can keep the scroll locked in between. Throughout the move the
 * character's z is published, which lets the map's location follow it.
 */
#include "game/flow/world_map/world_map_character.h"

#include <algorithm>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/global_events.h"
#include "game/flow/world_map/lobby_world_map_events.h"
#include "game/flow/world_map/world_map_manager.h"
#include "game/flow/world_map/world_map_settings.h"
#include "game/flow/world_map/world_map_tile.h"

namespace Zarvik::Lobby {

const eng::AnimatorHash WorldMapCharacter::WalkHash = eng::AnimatorStringToHash("walk");
const eng::AnimatorHash WorldMapCharacter::IsDanceHash = eng::AnimatorStringToHash("isDance");
const eng::AnimatorHash WorldMapCharacter::DanceNumberHash = eng::AnimatorStringToHash("danceNumber");

namespace {
constexpr float kTurnDuration = 0.2f;

const WorldMapSettings* Settings() {
  const WorldMapManager* manager = WorldMapManager::GetInstance();
  return manager ? manager->settings : nullptr;
}

float Z(const eng::Component* c) { return c->GetTransform()->GetPosition().z; }
}  // namespace

void WorldMapCharacter::DescribeFields(eng::Fields<WorldMapCharacter>& f) {
  f("animator", &WorldMapCharacter::animator)("danceAnimationsCount", &WorldMapCharacter::danceAnimationsCount);
}

// For 6 metres at speed 3 the walk takes about 2 s; for 30 metres it would take about 10 s, and a
// limit of 5 cuts that to 5, so long walks look faster rather than longer.
float WorldMapCharacter::MoveDuration(float distance, float speed, float limit) {
  // The small addend keeps a speed of 0 from dividing by zero; the clamp then gives the limit.
  return std::clamp(distance / (speed + 0.0001f), 0.0f, limit);
}

void WorldMapCharacter::OnFirstFrame() {
  // Placement comes before the subscriptions, so the character already has its tile when a store
  // event can reach it.
  OnFirstEnter();
  listening.Add(Global::GlobalEvents::GlobalSkinStoreShown, Kestrin::Bind<&WorldMapCharacter::StartDance>(this))
      .Add(Global::GlobalEvents::GlobalSkinStoreHidden, Kestrin::Bind<&WorldMapCharacter::StopDance>(this));
}

void WorldMapCharacter::OnDestroyed() { listening.Clear(); }

void WorldMapCharacter::OnFirstEnter() {
  PlaceCharacterOnHisTile();
  // The character has just been put in place without a move tween, so its z is published here by
  // hand.
  LobbyWorldMapEvents::ForceUpdateLocationInfo.Call(Z(this));
  if (auto* manager = WorldMapManager::GetInstance()) manager->TryToUpdateLimit();
}

void WorldMapCharacter::PlaceCharacterOnHisTile() {
  const WorldMapManager* manager = WorldMapManager::GetInstance();
  WorldMapTile* tile = manager ? manager->GetActiveLevelTile() : nullptr;
  currentTile = eng::Ref<WorldMapTile>(tile);
  // With no active tile the character keeps its position, and currentTile is left empty.
  if (tile) GetTransform()->SetPosition(tile->GetTransform()->GetPosition());
}

void WorldMapCharacter::TryMoveToActualTile() {
  const WorldMapManager* manager = WorldMapManager::GetInstance();
  WorldMapTile* tile = manager ? manager->GetActiveLevelTile() : nullptr;
  // Without a currentTile the walk still goes ahead. Once the character is on a finish tile, no
  // later call moves it, whatever tile is active.
  if (!tile || (currentTile && currentTile->isFinish) || tile == currentTile.Get()) return;
  // Set before the walk starts, for two reasons: the tweens below read their target from it, and a
  // repeated call during the walk finds the same tile and returns instead of starting a second
  // chain.
  currentTile = eng::Ref<WorldMapTile>(tile);
  LobbyWorldMapEvents::CharacterStartMove.Call();
  // Each stage can complete after the character is destroyed, so each callback tests this Ref
  // before touching it.
  const eng::Ref<WorldMapCharacter> self(this);
  LookAtTile([self] {
    if (!self) return;
    if (self->animator) self->animator->SetBool(WalkHash, true);
    self->MoveToTile([self] {
      if (!self) return;
      if (self->animator) self->animator->SetBool(WalkHash, false);
      self->LookAtCamera([self] {
        if (!self) return;
        // The limit is brought up to date before the final z is published, and the stop event
        // comes last because it unlocks the scroll control.
        if (auto* m = WorldMapManager::GetInstance()) m->TryToUpdateLimit();
        LobbyWorldMapEvents::ForceUpdateLocationInfo.Call(Z(self.Get()));
        LobbyWorldMapEvents::CharacterStopMove.Call();
      });
    });
  });
}

// The walk's tweens belong to no Base: disabling the character does not stop a walk in progress.

void WorldMapCharacter::LookAtTile(std::function<void()> onComplete) {
  eng::Transform* t = GetTransform();
  // Forward is character minus tile: the model faces -z, so this turns its face toward the tile.
  const eng::Vector3 forward = t->GetPosition() - (currentTile ? currentTile->GetTransform()->GetPosition() : t->GetPosition());
  eng::Engine::Current()
      ->Tweens()
      .To([t] { return t->GetRotation(); }, [t](eng::Quaternion q) { t->SetRotation(q); },
          eng::Quaternion::LookRotation(forward), kTurnDuration)
      .SetTarget(t)
      .OnComplete([done = std::move(onComplete)] {
        if (done) done();
      });
}

// Identity is the pose facing the camera, in keeping with a model that faces -z.
void WorldMapCharacter::LookAtCamera(std::function<void()> onComplete) {
  eng::Transform* t = GetTransform();
  eng::Engine::Current()
      ->Tweens()
      .To([t] { return t->GetRotation(); }, [t](eng::Quaternion q) { t->SetRotation(q); }, eng::Quaternion::Identity(),
          kTurnDuration)
      .SetTarget(t)
      .OnComplete([done = std::move(onComplete)] {
        if (done) done();
      });
}

void WorldMapCharacter::MoveToTile(std::function<void()> onComplete) {
  eng::Transform* t = GetTransform();
  // The target is read once, when the move starts. Without a tile it is the character's own
  // position, so the chain still completes and the stop event is still raised.
  const eng::Vector3 target = currentTile ? currentTile->GetTransform()->GetPosition() : t->GetPosition();
  const WorldMapSettings* s = Settings();
  // Missing settings give a duration of 0 rather than cancelling the move, which keeps the
  // completion chain intact.
  const float duration = s ? MoveDuration(eng::Vector3::Distance(t->GetPosition(), target), s->characterTileMovementSpeed,
                                          s->characterTileMovementDurationLimit)
                           : 0;
  eng::Engine::Current()
      ->Tweens()
      .To([t] { return t->GetPosition(); }, [t](eng::Vector3 p) { t->SetPosition(p); }, target, duration)
      .SetTarget(t)
      .OnUpdate([t] { LobbyWorldMapEvents::ForceUpdateLocationInfo.Call(t->GetPosition().z); })
      .OnComplete([done = std::move(onComplete)] {
        if (done) done();
      });
}

void WorldMapCharacter::StartDance() {
  // The flag has to be set first: TryChangeDanceAnimation does nothing while it is off.
  if (animator) animator->SetBool(IsDanceHash, true);
  TryChangeDanceAnimation();
}

void WorldMapCharacter::TryChangeDanceAnimation() {
  if (!animator || !animator->GetBool(IsDanceHash)) return;
  // A count of 0 or less from the content is raised to 1, so the random range is never empty or
  // reversed.
  const int count = std::max(1, danceAnimationsCount);
  animator->SetFloat(DanceNumberHash, static_cast<float>(eng::Engine::Current()->GetRandom().Range(0, count)));
}

void WorldMapCharacter::StopDance() {
  if (animator) animator->SetBool(IsDanceHash, false);
}

}  // namespace Zarvik::Lobby
