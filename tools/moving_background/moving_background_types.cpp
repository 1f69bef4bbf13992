/*
 * Registers the scrolling background, its controller and its threshold point with the engine's
 * type registry, all in one call; a component added beside them is registered here too.
 */
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/transform.h"
#include "tools/moving_background/reusable_moving_background_2d.h"
#include "tools/moving_background/reusable_moving_background_2d_controller.h"
#include "tools/tools_types.h"

namespace Tools {

void RegisterMovingBackgroundTypes() {
  ENG_REGISTER_COMPONENT(ReusableMovingBackground2D);
  ENG_REGISTER_COMPONENT(ReusableMovingBackground2DController);
  ENG_REGISTER_COMPONENT(ReusableMovingBackground2DThresholdPoint);
}

}  // namespace Tools
