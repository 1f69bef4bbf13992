#include "engine/render/sprite_renderer.h"

#include "engine/assets/fields.h"

namespace eng {

Bounds SpriteRenderer::GetBounds() const {
  if (!sprite_) return Renderer::GetBounds();
  const Vector2 size = sprite_->WorldSize();
  Vector2 pivot = sprite_->Pivot();
  if (flipX_) pivot.x = 1 - pivot.x;
  if (flipY_) pivot.y = 1 - pivot.y;
  const Vector3 lo{-pivot.x * size.x, -pivot.y * size.y, 0};
  const Vector3 hi{(1 - pivot.x) * size.x, (1 - pivot.y) * size.y, 0};
  return ToWorld(Bounds::FromMinMax(lo, hi));
}

void SpriteRenderer::DescribeFields(Fields<SpriteRenderer>& f) {
  f.Inherit<Renderer>()("sprite", &SpriteRenderer::sprite_)("color", &SpriteRenderer::color_)(
      "flipX", &SpriteRenderer::flipX_)("flipY", &SpriteRenderer::flipY_);
}

}  // namespace eng
