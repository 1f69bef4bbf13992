#include "framework/utils/utils_types.h"

#include "engine/assets/type_registry.h"
#include "framework/utils/base_point.h"
#include "framework/utils/google_sheets_manager.h"
#include "framework/utils/layer_info.h"
#include "framework/utils/line_of_sight.h"

namespace Kestrin::Utils {

void RegisterUtilsTypes() {
  ENG_REGISTER_RECORD(BasePoint);
  ENG_REGISTER_RECORD(BaseEulerPoint);
  ENG_REGISTER_RECORD(LayerInfo);
  // Scenes may carry a table reader; its access key never comes from content.
  ENG_REGISTER_COMPONENT(GoogleSheetsManager);
  ENG_REGISTER_COMPONENT(LineOfSight);
}

}  // namespace Kestrin::Utils
