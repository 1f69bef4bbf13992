#include "engine/assets/type_registry.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/core/framework_types.h"

namespace Kestrin {

// The publisher SDK's analytics wrapper is a scene singleton.
void RegisterAnalyticsTypes() { ENG_REGISTER_COMPONENT(Analytics::OmbrelAnalyticsManager); }

}  // namespace Kestrin
