/*
 * Describes the countdown switch's inherited fields; the layer change itself is done by the base
 * class.
 */
#include "game/flow/tutorials/first_person_camera_layer_on_show_countdown_tutorial.h"

#include "engine/assets/fields.h"

namespace Zarvik {

void FirstPersonCameraLayerOnShowCountdownTutorial::DescribeFields(eng::Fields<FirstPersonCameraLayerOnShowCountdownTutorial>& f) { f.Inherit<FirstPersonCameraLayerSwitch>(); }

}  // namespace Zarvik
