#pragma once
// Lifts its object in front of the darkened view while the countdown hint shows.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/first_person_camera_layer_switch.h"

namespace Zarvik {

class FirstPersonCameraLayerOnShowCountdownTutorial : public FirstPersonCameraLayerSwitch {
 public:
  ENG_COMPONENT(FirstPersonCameraLayerOnShowCountdownTutorial)
  static void DescribeFields(eng::Fields<FirstPersonCameraLayerOnShowCountdownTutorial>& f);

 protected:
  Kestrin::Event<>& StartedEvent() override { return Kestrin::Events::ShowTrellonCountdownTutorialStarted; }
  Kestrin::Event<>& FinishedEvent() override { return Kestrin::Events::ShowTrellonCountdownTutorialFinished; }
};

}  // namespace Zarvik
