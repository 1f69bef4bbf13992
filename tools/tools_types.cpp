#include "tools/tools_types.h"

#include "engine/assets/type_registry.h"
#include "game/game_types.h"
#include "tools/samples/widgets_screen.h"

namespace Tools {

void RegisterToolsTypes() {
  Zarvik::RegisterGameTypes();
  ENG_REGISTER_COMPONENT(Samples::SampleSoundManager);
  ENG_REGISTER_COMPONENT(Samples::WidgetsScreen);
}

}  // namespace Tools
