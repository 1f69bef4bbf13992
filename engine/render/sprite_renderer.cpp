/*
 * Places a sprite's quad around the object's origin and derives its world bounds from it.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/assets/fields.h"

namespace eng {

Rect SpriteRenderer::LocalRect() const {
  if (!sprite_) return {};
  const Vector2 size = sprite_->WorldSize();
  Vector2 pivot = sprite_->Pivot();
  // Mirrors about the pivot: with width 2 and pivot 0.25 the quad spans -0.5 to 1.5, and flipped,
  // with pivot 0.75, -1.5 to 0.5.
  if (flipX_) pivot.x = 1 - pivot.x;
  if (flipY_) pivot.y = 1 - pivot.y;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Bounds SpriteRenderer::GetBounds() const {
  if (!sprite_) return Renderer::GetBounds();
  const Rect r = LocalRect();
  // Flat in local z; a rotated object still gets depth, since ToWorld transforms the corners.
  return ToWorld(Bounds::FromMinMax({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}));
}

void SpriteRenderer::DescribeFields(Fields<SpriteRenderer>& f) {
  f.Inherit<Renderer>()("sprite", &SpriteRenderer::sprite_)("color", &SpriteRenderer::color_)(
      "flipX", &SpriteRenderer::flipX_)("flipY", &SpriteRenderer::flipY_);
}

}  // namespace eng
