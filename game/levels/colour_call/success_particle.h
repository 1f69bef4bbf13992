#pragma once
// The burst that greets a win: hidden after every level reset and when the game state is left, replayed
// from its start at each win. The effect is the ParticleSystem on the same object.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {

class SuccessParticle : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(SuccessParticle)

  /// Shows the object and plays its effect from the start.
  void PlayParticle();

  static void DescribeFields(eng::Fields<SuccessParticle>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnHide();

  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
