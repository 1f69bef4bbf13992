/*
 * Pairs the names content uses with the hand-set sizes, ignore flag and priority of a layout
 * element, so renaming one changes what content must write.
 */
#include "engine/ui/layout_element.h"

#include "engine/assets/fields.h"

namespace eng {

void LayoutElement::DescribeFields(Fields<LayoutElement>& f) {
  f("ignoreLayout", &LayoutElement::ignoreLayout)("minWidth", &LayoutElement::minWidth)(
      "minHeight", &LayoutElement::minHeight)("preferredWidth", &LayoutElement::preferredWidth)(
      "preferredHeight", &LayoutElement::preferredHeight)("flexibleWidth", &LayoutElement::flexibleWidth)(
      "flexibleHeight", &LayoutElement::flexibleHeight)("layoutPriority", &LayoutElement::layoutPriority);
}

}  // namespace eng
