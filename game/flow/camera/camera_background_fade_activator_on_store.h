#pragma once
// Asks for the first-person camera a moment after the global skin store opens, and lets it go when the store
// closes (a close before the moment drops the pending request).
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Zarvik::Global {

class CameraBackgroundFadeActivatorOnStore : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(CameraBackgroundFadeActivatorOnStore)
  float storeShowDelay = 0.3f;
  static void DescribeFields(eng::Fields<CameraBackgroundFadeActivatorOnStore>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Show();
  void Hide();
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik::Global
