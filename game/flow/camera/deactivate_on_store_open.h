#pragma once
// Hides its object while the global skin store is open, and shows it again afterwards only when it was
// switched on by itself at the opening (a parent switched off does not count).
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Global {

class DeactivateOnStoreOpen : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(DeactivateOnStoreOpen)

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void OnGlobalSkinStoreShown();
  void OnGlobalSkinStoreHidden();

  bool isNeedActivation = false;
  // Kept while the object is off: the close must still reach it.
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global
