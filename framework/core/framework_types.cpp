/*
 * Runs the areas' registration functions from one list, core first and analytics last; a new area
 * must be added to that list to be registered here.
 */
#include "framework/core/framework_types.h"

#include <initializer_list>

#include "framework/utils/utils_types.h"

namespace Kestrin {

void RegisterFrameworkTypes() {
  for (auto area : {RegisterCoreTypes, RegisterInputTypes, RegisterJoysticksTypes, RegisterSoundTypes, RegisterUiTypes,
                    RegisterTextsTypes, RegisterLayoutTypes, Utils::RegisterUtilsTypes, RegisterCameraTypes,
                    RegisterButtonsTypes, RegisterMonetizationTypes, RegisterAnalyticsTypes})
    area();
}

}  // namespace Kestrin
