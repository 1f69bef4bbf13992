/*
 * Turns a sprite's pixel rectangle into texture coordinates and a world size, both starting from
 * GetRect.
 */
#include "engine/render/sprite.h"

#include "engine/assets/fields.h"

namespace eng {

Sprite::Sprite(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(texture), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

Rect Sprite::GetRect() const {
  // Either side being 0 selects the whole texture and drops the stored x and y as well. Without a
  // texture the stored rect is all there is.
  if ((rect_.width != 0 && rect_.height != 0) || !texture_) return rect_;
  return {0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
}

Rect Sprite::UvRect() const {
  if (!texture_ || texture_->Width() <= 0 || texture_->Height() <= 0) return {};
  const Rect r = GetRect();
  const float w = static_cast<float>(texture_->Width());
  const float h = static_cast<float>(texture_->Height());
  // A 64 x 64 rect at the origin of a 256 x 128 texture gives a width of 0.25 and a height of 0.5.
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector2 Sprite::WorldSize() const {
  const Rect r = GetRect();
  // A zero or negative density would make the sprite infinite; treat it as one pixel per unit.
  const float ppu = pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 1.0f;
  return {r.width / ppu, r.height / ppu};
}

void Sprite::DescribeFields(Fields<Sprite>& f) {
  f("texture", &Sprite::texture_)("rect", &Sprite::rect_)("pivot", &Sprite::pivot_)(
      "pixelsPerUnit", &Sprite::pixelsPerUnit_);
}

}  // namespace eng
