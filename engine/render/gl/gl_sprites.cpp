/*
 * Appends one sprite to the flat batch as a quad in world space. The tint is settled first, then
 * the texture, then the corners, which are transformed here so the vertices carry world positions.
 */
#include <utility>

#include "engine/core/transform.h"
#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace eng {

void GlRenderer::Impl::AppendSprite(const SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.GetSprite();
  if (!sprite) return;
  Color c = renderer.GetColor();
  // A material is optional; its main colour tints like the renderer's.
  if (const Material* m = renderer.GetSharedMaterial(); m && m->HasProperty(Material::MainColorId())) {
    const Color t = m->GetColor();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  // An invisible sprite leaves before its texture is uploaded and does not count in the stats.
  if (c.a <= 0) return;
  Texture2D* texture = sprite->GetTexture();
  const bool textured = HasImage(texture);
  UseTexture(textured ? UploadTexture(*texture) : 0);
  const Rect quad = renderer.LocalRect();
  Rect uv = textured ? sprite->UvRect() : Rect{};
  float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
  // Flips swap texture coordinates and leave the corners alone, so the quad keeps its place and
  // winding.
  if (renderer.GetFlipX()) std::swap(u0, u1);
  if (renderer.GetFlipY()) std::swap(v0, v1);
  const Matrix4x4 toWorld = renderer.GetTransform()->LocalToWorldMatrix();
  const Vector3 bl = toWorld.MultiplyPoint3x4({quad.xMin(), quad.yMin(), 0});
  const Vector3 tl = toWorld.MultiplyPoint3x4({quad.xMin(), quad.yMax(), 0});
  const Vector3 tr = toWorld.MultiplyPoint3x4({quad.xMax(), quad.yMax(), 0});
  const Vector3 br = toWorld.MultiplyPoint3x4({quad.xMax(), quad.yMin(), 0});
  if (textured) {
    PushQuad(bl, tl, tr, br, {u0, v0}, {u1, v1}, c, 1);
  } else {
    // Without pixels the sprite shows as its rectangle in the tint, as an image without a sprite does.
    const float s = GlyphAtlas::kSolidX + 1.0f;
    // s is 1, the point where the four texels of the 2x2 solid block meet, so even filtered
    // sampling reads full coverage.
    PushQuad(bl, tl, tr, br, {s, s}, {s, s}, c, 0);
  }
  EndItem();
  ++stats->sprites;
}

}  // namespace eng
