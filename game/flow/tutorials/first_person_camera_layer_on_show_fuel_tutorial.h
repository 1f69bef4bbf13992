#pragma once
// Lifts its object in front of the darkened view while the fuel hint shows.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "framework/events/events.h"
#include "game/flow/tutorials/first_person_camera_layer_switch.h"

namespace Zarvik {

class FirstPersonCameraLayerOnShowFuelTutorial : public FirstPersonCameraLayerSwitch {
 public:
  ENG_COMPONENT(FirstPersonCameraLayerOnShowFuelTutorial)
  static void DescribeFields(eng::Fields<FirstPersonCameraLayerOnShowFuelTutorial>& f);

 protected:
  Kestrin::Event<>& StartedEvent() override { return Kestrin::Events::ShowTrellonFuelTutorialStarted; }
  Kestrin::Event<>& FinishedEvent() override { return Kestrin::Events::ShowTrellonFuelTutorialFinished; }
};

}  // namespace Zarvik
