#include "game/racers/character.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"

namespace Zarvik::Game {

void CharacterTurnController::OnEnabled() {
  listening.Add(GameEvents::AfterGenerationPreReset, Kestrin::Bind<&CharacterTurnController::OnAfterGenerationPreReset>(this));
}

void CharacterTurnController::OnDisabled() {
  Base::OnDisabled();
  listening.Clear();
}

void CharacterTurnController::OnAfterGenerationPreReset() { turnDirection = eng::Vector3::Forward(); }

void Character::DescribeFields(eng::Fields<Character>& f) {
  f("characterMovement", &Character::characterMovement)("characterTurnController", &Character::characterTurnController)(
      "pivotForTrackingIndicator", &Character::pivotForTrackingIndicator);
}

eng::Transform* Character::GetPivotForTrackingIndicator() {
  if (eng::Transform* pivot = pivotForTrackingIndicator.Get()) return pivot;
  return GetTransform();
}

CharacterRespawn* Character::GetCharacterRespawn() { return GetComponent<CharacterRespawn>(); }

}  // namespace Zarvik::Game
