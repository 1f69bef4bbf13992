/*
 * Plays an element's particle effect and schedules its return through PoolsManager on a sequence
 * the element owns; deactivation kills that sequence, so the captured pointer is not used after an
 * early return.
 */
#include "framework/pools/auto_returnable_poolable_particle.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "framework/pools/pools_manager.h"

namespace Kestrin {

void AutoReturnablePoolableParticle::OnCreated() { particle = GetComponent<eng::ParticleSystem>(); }

void AutoReturnablePoolableParticle::Play() {
  // Looks again if OnCreated has not run or found nothing.
  if (!particle) particle = GetComponent<eng::ParticleSystem>();
  if (!particle)
    throw std::logic_error("\"" + GetGameObject()->GetName() + "\" has no ParticleSystem to play");
  particle->Play();
  // One countdown at a time, or a replayed effect would go back twice.
  KillSequence(kReturnSequenceId, false);
  DelaySequence(particle->Duration(), [this] { PoolsManager::ReturnElement(this); }).SetId(kReturnSequenceId);
}

void AutoReturnablePoolableParticle::Stop() {
  if (particle) particle->Stop();
}

}  // namespace Kestrin
