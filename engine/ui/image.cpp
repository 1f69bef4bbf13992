/*
 * Works out where a sprite lands inside its object's rectangle and can resize that rectangle to
 * the sprite. Both rest on the sprite size, which is zero without a sprite.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Vector2 Image::GetSpriteSize() const { return sprite ? sprite->GetRect().size() : Vector2{}; }

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (!sprite || !rect) return;
  const Vector2 size = GetSpriteSize();
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

Rect Image::GetDrawRect() const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return {};
  const Rect r = rect->GetRect();
  const Vector2 picture = GetSpriteSize();
  // Zero or negative sizes skip the fitting, which keeps the divisions below from dividing by
  // zero.
  if (!preserveAspect || picture.x <= 0 || picture.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  // The smaller ratio fits both ways: a 50x50 sprite in a 200x100 rectangle scales by 2 to
  // 100x100, and a pivot x of 0.5 puts 50 of the spare 100 on its left.
  const float scale = std::min(r.width / picture.x, r.height / picture.y);
  const Vector2 size{picture.x * scale, picture.y * scale};
  const Vector2 pivot = rect->GetPivot();
  return {r.x + (r.width - size.x) * pivot.x, r.y + (r.height - size.y) * pivot.y, size.x, size.y};
}

void Image::DescribeFields(Fields<Image>& f) {
  f.Inherit<Graphic>()("sprite", &Image::sprite)("type", &Image::type)("fillMethod", &Image::fillMethod)(
       "fillOrigin", &Image::fillOrigin)("fillClockwise", &Image::fillClockwise)(
       "preserveAspect", &Image::preserveAspect)
      .Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount);
}

}  // namespace eng
