#pragma once
// What the lesson layer switches share: while their lesson is on screen their own object (never its
// children) sits on the "ToFirstCamera" layer, which the first-person camera draws over its darkened
// backdrop; afterwards it goes back to the layer it had when the switch was created.
#include "engine/assets/fields_fwd.h"
#include "framework/core/base.h"
#include "framework/events/event.h"
#include "framework/events/subscriptions.h"

namespace Zarvik {

class FirstPersonCameraLayerSwitch : public Kestrin::Core::Base {
 public:
  /// The object's layer when the switch was created.
  int layer = 0;

  static void DescribeFields(eng::Fields<FirstPersonCameraLayerSwitch>& f);

 protected:
  /// The lesson's started and finished events.
  virtual Kestrin::Event<>& StartedEvent() = 0;
  virtual Kestrin::Event<>& FinishedEvent() = 0;

  void OnCreated() override;
  void OnDestroyed() override;
  virtual void OnTutorialStarted();
  virtual void OnTutorialFinished();

 private:
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik
