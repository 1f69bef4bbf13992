#pragma once
// Sprites: a rectangle of a texture with a pivot, as UI images and sprite renderers show them.
//   {"$type": "Sprite", "texture": "Textures/Buttons", "rect": {"x": 0, "y": 0, "width": 64, "height": 64},
//    "pivot": {"x": 0.5, "y": 0.5}, "pixelsPerUnit": 100}
#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace eng {

class Sprite : public Asset {
 public:
  Sprite() = default;
  /// `rect` in pixels of `texture`, bottom-left origin; an empty rect means the whole texture.
  Sprite(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

  Texture2D* GetTexture() const { return texture_; }
  /// The rectangle in texture pixels; the whole texture when none was given.
  Rect GetRect() const;
  /// The rectangle as texture coordinates in [0, 1]; all zero while the texture's size is unknown.
  Rect UvRect() const;
  /// Where the sprite is anchored, as a fraction of its rect ((0, 0) bottom-left, (1, 1) top-right).
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  /// Size in world units (pixels over pixels per unit), as a sprite renderer draws it at scale 1.
  Vector2 WorldSize() const;

  static void DescribeFields(Fields<Sprite>& f);

 private:
  Texture2D* texture_ = nullptr;
  Rect rect_{};
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
};

}  // namespace eng
