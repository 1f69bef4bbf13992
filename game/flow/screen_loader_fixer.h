#pragma once
// Lets the main scene start on its own (a developer run of just that scene): with no loading screen in the
// loaded scenes it starts the publisher SDK and raises the three start-up events the loading screen would.
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Global {

class ScreenLoaderFixer : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(ScreenLoaderFixer)

  /// Without a ScreenLoader in the loaded scenes and with the main scene (build index 1) active: starts the
  /// publisher SDK (no ready callback, so the A/B branch stays control) and raises the start-up events. It
  /// does so once: a later scene loaded beside a directly started main scene must not start the game again.
  void OnSceneLoaded();
  /// Whether a ScreenLoader exists in the loaded scenes, active or not.
  bool HasLoaderOnScene() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Kestrin::SubscriptionSet listening;
  bool startedGame_ = false;
};

}  // namespace Zarvik::Global
