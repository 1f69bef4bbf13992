/*
 * Registers the UI area's components, one line per class, in a plain function that has an effect
 * only when it is called. A new UI component needs its header included and its own line here;
 * Graphic, the base of Text, has none.
 */
#include "engine/assets/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace eng {

void RegisterUiTypes() {
  ENG_REGISTER_COMPONENT(RectTransform);
  ENG_REGISTER_COMPONENT(Canvas);
  ENG_REGISTER_COMPONENT(CanvasGroup);
  ENG_REGISTER_COMPONENT(RectMask2D);
  ENG_REGISTER_COMPONENT(EventSystem);
  ENG_REGISTER_COMPONENT(Image);
  ENG_REGISTER_COMPONENT(Text);
  ENG_REGISTER_COMPONENT(RichText);
  ENG_REGISTER_COMPONENT(LayoutElement);
  ENG_REGISTER_COMPONENT(ScrollView);
  ENG_REGISTER_COMPONENT(InputField);
}

}  // namespace eng
