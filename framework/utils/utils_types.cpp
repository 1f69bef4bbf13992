#include "framework/utils/utils_types.h"

#include "engine/assets/type_registry.h"
#include "framework/utils/base_point.h"
#include "framework/utils/layer_info.h"

namespace Kestrin::Utils {

void RegisterUtilsTypes() {
  ENG_REGISTER_RECORD(BasePoint);
  ENG_REGISTER_RECORD(BaseEulerPoint);
  ENG_REGISTER_RECORD(LayerInfo);
}

}  // namespace Kestrin::Utils
