#pragma once
// A blob shadow under a racer, shown only in the falling-floors mode, where it tells which floor below the
// racer will catch it: every frame it drops to the height of the ground under the racer.
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {

class CharacterMovement;

class FallioCharacterShadow : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(FallioCharacterShadow)

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

 private:
  void Show() { Activate(); }
  void Hide() { Deactivate(); }
  eng::Ref<CharacterMovement> character;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
