#pragma once
// The scene's finish marker, moved to each generated level's end at the reset of the modes that race to a
// finish; the arena, memorise and falling-floor modes leave it where it was.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Game {

class LevelFinish : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(LevelFinish)
  /// To the spawned level's end point, when there is a level with one.
  void SnapToLevelEnd();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet listening;
};

/// Marks the start area for the editor's AttachFinish; no behaviour in play.
class LevelStart : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(LevelStart)
};

}  // namespace Zarvik::Game
