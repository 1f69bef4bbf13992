/*
 * Climbs from an object through its parents to find enabled clipping masks, then tests a screen
 * point against one mask after another; the first that misses the point settles the answer.
 */
#include "engine/ui/rect_mask.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng {

const RectMask2D* RectMask2D::Of(const GameObject& object) {
  for (const GameObject* g = &object; g; g = g->ParentObject()) {
    if (!GetRectTransform(g)) continue;
    for (RectMask2D* mask : g->GetComponents<RectMask2D>())
      if (mask->IsEnabled()) return mask;
  }
  return nullptr;
}

const RectMask2D* RectMask2D::ParentMask() const {
  // Starting one object higher keeps a mask from finding itself, which would leave Shows looping
  // on it.
  const GameObject* parent = GetGameObject()->ParentObject();
  return parent ? Of(*parent) : nullptr;
}

bool RectMask2D::Shows(const GameObject& object, Vector2 screenPoint) {
  for (const RectMask2D* mask = Of(object); mask; mask = mask->ParentMask())
    if (!RectTransform::RectangleContainsScreenPoint(*GetRectTransform(mask->GetGameObject()), screenPoint))
      return false;
  return true;
}

void RectMask2D::DescribeFields(Fields<RectMask2D>&) {}

}  // namespace eng
