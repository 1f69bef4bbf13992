#pragma once
// A pooled particle effect that goes back to its pool by itself once the effect has played once.
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "framework/pools/poolable_element.h"

namespace Kestrin {

/// Base of pooled effects (explosions, hits). Its object must carry an eng::ParticleSystem.
class AutoReturnablePoolableParticle : public PoolableElement {
 public:
  /// Starts the effect and returns the element to its pool one effect duration later. A second Play
  /// restarts that countdown. Deactivating the element first (a return-all, say) cancels the return.
  /// Throws std::logic_error when the object has no particle effect.
  virtual void Play();
  /// Stops the effect; the return still comes when its time is up.
  virtual void Stop();

  /// Id of the owned sequence that returns the element.
  static constexpr const char* kReturnSequenceId = "autoReturn";

 protected:
  AutoReturnablePoolableParticle() = default;
  /// Takes the particle effect of its object; overrides call it first.
  void OnCreated() override;

  eng::Ref<eng::ParticleSystem> particle;
};

}  // namespace Kestrin
