/*
 * Passes a character's contacts on to tiles through a two-state machine: the idle state drops
 * them, the ready state looks for a tile and tells it. The enter and exit events of the two game
 * modes do the switching, and both modes share the same pair of states.
 */
#include "game/levels/character_tile_interactor.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/levels/i_tile.h"
#include "game/levels/mode_events.h"

namespace Zarvik::Game {

void CharacterTileInteractor::OnCreated() {
  Base::OnCreated();
  // Both states must exist before the subscriptions below, because the event handlers hand these
  // pointers to ChangeState.
  stateIdle = std::make_unique<CharacterTileInteractorStateIdle>(*this);
  stateReadyForInteract = std::make_unique<CharacterTileInteractorStateReadyForInteract>(*this);
  listening.Add(::Zarvik::TipToe::GameTipToeEvents::EnterGameTipToeState,
                Kestrin::Bind<&CharacterTileInteractor::EnterInteractionState>(this))
      .Add(::Zarvik::GameFallio::GameFallioEvents::EnterGameFallioState,
           Kestrin::Bind<&CharacterTileInteractor::EnterInteractionState>(this))
      .Add(::Zarvik::TipToe::GameTipToeEvents::ExitGameTipToeState,
           Kestrin::Bind<&CharacterTileInteractor::ExitInteractionState>(this))
      .Add(::Zarvik::GameFallio::GameFallioEvents::ExitGameFallioState,
           Kestrin::Bind<&CharacterTileInteractor::ExitInteractionState>(this));
  ChangeState(stateIdle.get());
}

void CharacterTileInteractor::OnDestroyed() {
  listening.Clear();
  Base::OnDestroyed();
}

void CharacterTileInteractor::ChangeState(CharacterTileInteractorState* state) {
  // A repeated enter or exit event stops here, so OnExit and OnEnter run only on a real change. A
  // null state is accepted and leaves contacts unheard.
  if (state == currentState) return;
  if (currentState) currentState->OnExit();
  currentState = state;
  if (currentState) currentState->OnEnter();
}

void CharacterTileInteractor::OnContactStarted(const eng::Contact& contact) {
  if (currentState) currentState->OnContactStarted(contact);
}

void CharacterTileInteractor::CharacterTileInteractorStateReadyForInteract::OnContactStarted(const eng::Contact& contact) {
  if (!contact.other || !contact.other->GetGameObject()) return;
  if (auto* tile = contact.other->GetGameObject()->GetComponentInParent<ITileCharacterInteractable>())
    tile->OnInteractedWithCharacter();
}

}  // namespace Zarvik::Game
