#pragma once
// The burst beside a bot's racer when the countdown shows it; stopped at every level reset. Placed below the
// bot's BotManager, beside a particle system.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {

class BotManager;

class BotShownParticle : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(BotShownParticle)
  void OnBotShown();
  void OnAfterGenerationReset();
  bool IsPlaying() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  eng::Ref<BotManager> manager;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Game
