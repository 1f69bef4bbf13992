#pragma once
// Reports a racer's touches to the tiles that react to them, while a tip-toe or falling-floor game runs.
// It sits on the racer's object, beside the collider whose contacts it hears.
#include <memory>

#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {

class CharacterTileInteractor : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CharacterTileInteractor)

  class CharacterTileInteractorState {
   public:
    explicit CharacterTileInteractorState(CharacterTileInteractor& host) : host(host) {}
    virtual ~CharacterTileInteractorState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnContactStarted(const eng::Contact& /*contact*/) {}

   protected:
    CharacterTileInteractor& host;
  };
  /// Touches are ignored.
  class CharacterTileInteractorStateIdle : public CharacterTileInteractorState {
   public:
    using CharacterTileInteractorState::CharacterTileInteractorState;
  };
  /// A touched object, or one of its parents, that is an interactable tile hears the touch.
  class CharacterTileInteractorStateReadyForInteract : public CharacterTileInteractorState {
   public:
    using CharacterTileInteractorState::CharacterTileInteractorState;
    void OnContactStarted(const eng::Contact& contact) override;
  };

  void ChangeState(CharacterTileInteractorState* state);
  void EnterInteractionState() { ChangeState(stateReadyForInteract.get()); }
  void ExitInteractionState() { ChangeState(stateIdle.get()); }
  bool IsReadyForInteract() const { return currentState == stateReadyForInteract.get(); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnContactStarted(const eng::Contact& contact) override;

 private:
  CharacterTileInteractorState* currentState = nullptr;
  std::unique_ptr<CharacterTileInteractorStateIdle> stateIdle;
  std::unique_ptr<CharacterTileInteractorStateReadyForInteract> stateReadyForInteract;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
