/*
 * Shows and restarts a particle effect when the game is won, and hides its object again on a level
 * reset or on leaving the game state, all driven by events.
 */
#include "game/levels/colour_call/success_particle.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "framework/events/callback.h"
#include "game/flow/game_events.h"

namespace Zarvik::Game {

void SuccessParticle::DescribeFields(eng::Fields<SuccessParticle>&) {}

void SuccessParticle::OnCreated() {
  Base::OnCreated();
  // Kept while the object is hidden: the win must be able to show it again.
  listening.Add(GameEvents::AfterGenerationReset, Kestrin::Bind<&SuccessParticle::OnHide>(this))
      .Add(GameEvents::ExitGameState, Kestrin::Bind<&SuccessParticle::OnHide>(this))
      .Add(GameEvents::GameSucceed, Kestrin::Bind<&SuccessParticle::PlayParticle>(this));
}

void SuccessParticle::OnDestroyed() {
  // The handlers are bound to this object, so they are dropped before the base is torn down.
  listening.Clear();
  Base::OnDestroyed();
}

void SuccessParticle::OnHide() { Deactivate(); }

void SuccessParticle::PlayParticle() {
  // The object is shown first, as an earlier reset may have hidden it.
  Activate();
  auto* particles = GetGameObject()->GetComponent<eng::ParticleSystem>();
  if (!particles) {
    eng::Log::Error("SuccessParticle has no ParticleSystem on its object: nothing to play.", GetGameObject());
    return;
  }
  // Stopped first, so that a burst still running is not merely carried on.
  particles->Stop();
  particles->Play();
}

}  // namespace Zarvik::Game
