/*
 * Moves a shadow each frame to the ground height reported by the movement component found up its
 * hierarchy. Mode events show and hide it, and the subscriptions last from creation to
 * destruction, so hiding it does not end them.
 */
#include "game/racers/character/fallio_character_shadow.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/events/callback.h"
#include "game/levels/mode_events.h"
#include "game/racers/movement/character_movement.h"

namespace Zarvik::Game {

void FallioCharacterShadow::OnCreated() {
  Base::OnCreated();
  character = GetGameObject()->GetComponentInParent<CharacterMovement>(true);
  listening.Add(GameFallio::GameFallioEvents::EnterGameFallioState, Kestrin::Bind<&FallioCharacterShadow::Show>(this))
      .Add(GameFallio::GameFallioEvents::ExitGameFallioState, Kestrin::Bind<&FallioCharacterShadow::Hide>(this));
  // Starts hidden, so that it appears only once the enter event arrives.
  Hide();
}

void FallioCharacterShadow::OnDestroyed() {
  listening.Clear();
  Base::OnDestroyed();
}

void FallioCharacterShadow::OnFrame() {
  if (CharacterMovement* m = character.Get()) SetPositionY(m->GetGroundRaycastPositionY());
}

}  // namespace Zarvik::Game
