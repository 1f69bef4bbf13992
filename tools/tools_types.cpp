#include "tools/tools_types.h"

#include <initializer_list>

namespace Tools {

void RegisterToolsTypes() {
  for (auto area : {RegisterSamplesTypes}) area();
}

}  // namespace Tools
