/*
 * Brings a racer back onto the course when it enters a respawn volume. Touched checkpoints build
 * an ordered list; a respawn asks the newest one for a point, or the volume itself when there is
 * none, and the start pose stands in when no point is found. The racer is bound on first use
 * through Owner(), and the list and the count are emptied at the two game events listened to.
 */
#include "game/racers/character/character_respawn.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/racers/character.h"
#include "game/racers/character/course_triggers.h"

namespace Zarvik::Game {

void CharacterRespawn::OnCreated() {
  Base::OnCreated();
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&CharacterRespawn::OnReset>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&CharacterRespawn::OnReset>(this));
  (void)Owner();
}

Character* CharacterRespawn::Owner() {
  // A racer built by code may get its character after this component: it is found on first use then.
  if (Character* c = character.Get()) return c;
  Character* c = GetComponent<Character>();
  if (!c) return nullptr;
  character = c;
  startPosition = c->GetTransform()->GetPosition();
  startRotation = c->GetTransform()->GetRotation();
  // While the racer exists, later calls return at the top, so the handler is added once and the
  // pose above is not taken again; from then on each reset of the racer renews it.
  c->onReset.Add(Kestrin::Bind<&CharacterRespawn::RememberStartPose>(this));
  return c;
}

void CharacterRespawn::OnFirstFrame() { (void)Owner(); }

void CharacterRespawn::OnDestroyed() {
  listening.Clear();
  if (Character* c = character.Get()) c->onReset.Remove(Kestrin::Bind<&CharacterRespawn::RememberStartPose>(this));
  Base::OnDestroyed();
}

void CharacterRespawn::RememberStartPose() {
  if (Character* c = character.Get()) {
    startPosition = c->GetTransform()->GetPosition();
    startRotation = c->GetTransform()->GetRotation();
  }
}

void CharacterRespawn::OnReset() {
  respawnCount = 0;
  checkpointTriggers.clear();
}

void CharacterRespawn::OnTriggerEntered(eng::Collider& other) {
  // A volume that is both counts as a checkpoint only.
  if (auto* checkpoint = other.GetComponent<CharacterCheckpointTrigger>()) {
    TryAddCheckpointTrigger(*checkpoint);
  } else if (auto* zone = other.GetComponent<CharacterRespawnTrigger>()) {
    Respawn(*zone);
  }
}

void CharacterRespawn::TryAddCheckpointTrigger(CharacterCheckpointTrigger& checkpoint) {
  // A checkpoint counts at its first touch only: after A, B and A again, B is still the newest, so
  // running back does not move the respawn point back.
  if (std::find(checkpointTriggers.begin(), checkpointTriggers.end(), &checkpoint) != checkpointTriggers.end()) return;
  checkpointTriggers.emplace_back(&checkpoint);
  onReachedCheckpoint.Invoke();
  if (Character* c = Owner()) checkpoint.OnCharacterChecked(*c);
}

IRandomPointsHolder* CharacterRespawn::GetRespawnPointsHolder(CharacterRespawnTrigger& respawnTrigger) {
  // Newest first, passing over entries that no longer give a checkpoint.
  for (auto it = checkpointTriggers.rbegin(); it != checkpointTriggers.rend(); ++it)
    if (CharacterCheckpointTrigger* last = it->Get()) return last;
  return &respawnTrigger;
}

void CharacterRespawn::Respawn(CharacterRespawnTrigger& respawnTrigger) {
  Character* c = Owner();
  if (!c) return;
  // Raised before a point is chosen and before this method moves the racer.
  GameEvents::CharacterBeforeRespawn.Call(c, GetRespawnZoneIndex());
  IRandomPointsHolder* holder = GetRespawnPointsHolder(respawnTrigger);
  eng::Transform* point = holder->GetNextSpawnPoint();
  if (!point) {
    // Refused by the content check; a scene built around it still never leaves the racer falling for ever.
    eng::Log::Error("The respawn volume " + holder->GetGameObject()->GetName() +
                        " has no respawn points; the racer comes back at another place.",
                    holder);
    if (holder != &respawnTrigger) point = respawnTrigger.GetNextSpawnPoint();
  }
  if (point) {
    c->Respawn(point->GetPosition(), point->GetRotation());
  } else {
    c->Respawn(startPosition, startRotation);
  }
  respawnTrigger.OnCharacterRespawned(*c);
  // Counted last, so the event above and the volume's own callback both run while the old count
  // stands.
  ++respawnCount;
}

}  // namespace Zarvik::Game
