/*
 * Plays the particle system on its own object when the BotManager above it announces that the bot
 * is shown, and stops it on the level reset event. Both callbacks are attached in OnCreated and
 * detached in OnDestroyed, so neither outlives the component.
 */
#include "game/racers/bots/bot_shown_particle.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"
#include "game/racers/bots/bot_manager.h"

namespace Zarvik::Game {

void BotShownParticle::OnCreated() {
  Base::OnCreated();
  manager = GetComponentInParent<BotManager>(true);
  if (auto* m = manager.Get()) m->onBotShown.Add(Kestrin::Bind<&BotShownParticle::OnBotShown>(this));
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&BotShownParticle::OnAfterGenerationReset>(this));
}

void BotShownParticle::OnDestroyed() {
  // Needs the same method and object as the Add in OnCreated. The manager is looked up through the
  // Ref again and skipped if it is null.
  if (auto* m = manager.Get()) m->onBotShown.Remove(Kestrin::Bind<&BotShownParticle::OnBotShown>(this));
  listening.Clear();
  Base::OnDestroyed();
}

void BotShownParticle::OnBotShown() {
  // Without a particle system the event passes without effect.
  if (auto* p = GetComponent<eng::ParticleSystem>()) p->Play();
}

void BotShownParticle::OnAfterGenerationReset() {
  if (auto* p = GetComponent<eng::ParticleSystem>()) p->Stop();
}

bool BotShownParticle::IsPlaying() const {
  const auto* p = GetComponent<eng::ParticleSystem>();
  return p && p->IsPlaying();
}

}  // namespace Zarvik::Game
