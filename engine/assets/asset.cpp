/*
 * Names an asset by its registered type, or "Asset" when none is found.
 */
#include "engine/assets/asset.h"

#include "engine/assets/type_registry.h"

namespace eng {

const char* Asset::TypeName() const {
  if (const TypeInfo* info = TypeRegistry::Of(*this)) return info->Name().c_str();
  return "Asset";
}

}  // namespace eng
