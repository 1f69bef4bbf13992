#include "engine/assets/type_registry.h"
#include "framework/core/framework_types.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/texts/base_text.h"

namespace Kestrin {

// Screens carry their text components in content.
void RegisterTextsTypes() {
  ENG_REGISTER_COMPONENT(UI::BaseText);
  ENG_REGISTER_COMPONENT(UI::BaseMeshText);
}

}  // namespace Kestrin
