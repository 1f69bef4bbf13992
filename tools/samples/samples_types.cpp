/*
 * Makes the sample screen and its sound service known to the type registry together.
 */
#include "engine/assets/type_registry.h"
#include "tools/samples/widgets_screen.h"
#include "tools/tools_types.h"

namespace Tools {

void RegisterSamplesTypes() {
  ENG_REGISTER_COMPONENT(Samples::SampleSoundManager);
  ENG_REGISTER_COMPONENT(Samples::WidgetsScreen);
}

}  // namespace Tools
