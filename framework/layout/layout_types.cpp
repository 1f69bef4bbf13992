/*
 * Registers the layout groups, UI animations and text-driven components with the engine's type
 * registry, in one call.
 */
#include "engine/assets/type_registry.h"
#include "framework/core/framework_types.h"
#include "framework/layout/layout_groups.h"
#include "framework/layout/text_holders.h"
#include "framework/layout/ui_animations.h"

namespace Kestrin {

// Layout groups, small UI animations and text-driven placement are dropped onto screens in content.
void RegisterLayoutTypes() {
  // IBaseLayoutGroup has no entry: its UpdateLayout is pure virtual, so only the concrete groups
  // can be instantiated.
  ENG_REGISTER_COMPONENT(UI::BaseHorizontalLayoutGroup);
  ENG_REGISTER_COMPONENT(UI::BaseVerticalLayoutGroup);
  ENG_REGISTER_COMPONENT(UI::BaseMatrixLayoutGroup);
  ENG_REGISTER_COMPONENT(UI::Blick);
  ENG_REGISTER_COMPONENT(UI::MoveLeftRight);
  ENG_REGISTER_COMPONENT(UI::FadeInOut);
  ENG_REGISTER_COMPONENT(ScaleAnimationOnEnable);
  // Declared at global scope, outside Kestrin, hence the leading colons.
  ENG_REGISTER_COMPONENT(::AnchoredPositionYResetor);
  ENG_REGISTER_COMPONENT(UI::ResizableTextHolder);
  ENG_REGISTER_COMPONENT(UI::ResizableTextHolderMeshText);
  ENG_REGISTER_COMPONENT(UI::ResizableTextHolder2);
  ENG_REGISTER_COMPONENT(UI::TextWithImage);
  ENG_REGISTER_COMPONENT(UI::UI_LookAt);
  ENG_REGISTER_COMPONENT(Grotmar::AlignToText);
}

}  // namespace Kestrin
