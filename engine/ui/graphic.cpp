/*
 * Answers what a renderer and the pointer raycasts ask of any graphic: its canvas, its faded
 * colour and whether a point hits it. The answers are worked out on each call by walking up the
 * object tree, so nothing here needs refreshing when parents change.
 */
#include "engine/ui/graphic.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* Graphic::GetRectTransform() const { return eng::GetRectTransform(GetGameObject()); }

Canvas* Graphic::GetCanvas() const {
  for (const GameObject* g = GetGameObject(); g; g = g->ParentObject())
    for (Canvas* c : g->GetComponents<Canvas>())
      if (c->IsEnabled()) return c;
  return nullptr;
}

float Graphic::GetEffectiveAlpha() const {
  const GameObject* g = GetGameObject();
  return color.a * (g ? CanvasGroup::GetGroupAlpha(*g) : 1.0f);
}

Color Graphic::GetDrawColor() const {
  Color c = color;
  c.a = GetEffectiveAlpha();
  return c;
}

bool Graphic::IsRaycastHit(Vector2 screenPoint) const {
  // A canvas is found only by starting from the game object, so passing this test also makes the
  // dereferences below valid.
  if (!raycastTarget || !IsActiveAndEnabled() || !GetCanvas()) return false;
  if (!CanvasGroup::GroupBlocksRaycasts(*GetGameObject())) return false;
  const RectTransform* rect = GetRectTransform();
  return rect && RectTransform::RectangleContainsScreenPoint(*rect, screenPoint) &&
         RectMask2D::Shows(*GetGameObject(), screenPoint);
}

void Graphic::DescribeFields(Fields<Graphic>& f) {
  f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
