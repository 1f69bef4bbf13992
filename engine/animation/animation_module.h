#pragma once
// The animators of one engine: each enabled animator registers here, and at the Frame stage (after the
// per-frame tweens) the module updates them all in creation order, each on scaled or unscaled frame time as
// its update mode says. Their clip events are called from inside that update.
#include <vector>

#include "engine/core/engine_module.h"

namespace eng {

class Animator;

class AnimationModule : public EngineModule {
 public:
  std::string_view ModuleName() const override { return "AnimationModule"; }
  std::vector<StageEntry> StageEntries() override;

  /// An animator registered while the module updates (enabled by a clip event) is first updated next frame.
  void Register(Animator& animator);
  /// Unregistering during the update skips the animator if it has not been updated yet.
  void Unregister(Animator& animator);
  /// Registered animators, counting those waiting for the next frame.
  std::size_t Count() const;

  /// The module of the current engine, made on first use when `create`; null without an engine.
  static AnimationModule* OfCurrentEngine(bool create);

 private:
  void UpdateAll();

  std::vector<Animator*> animators_;  // by creation index; null where one left during the update
  std::vector<Animator*> joining_;    // registered during the update
  bool updating_ = false;
};

}  // namespace eng
