#pragma once
// Draws a sprite as a quad in the object's xy plane, tinted by a colour. Without a material the back end
// uses its default sprite shader.
//   {"$type": "SpriteRenderer", "sprite": "Sprites/Backdrop", "color": {"r": 1, "g": 1, "b": 1, "a": 0.5}}
#include "engine/assets/type_registry.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public Renderer {
 public:
  ENG_COMPONENT(SpriteRenderer)

  Sprite* GetSprite() const { return sprite_; }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  /// Multiplies the sprite's pixels; its alpha fades the whole sprite.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool GetFlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool GetFlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  /// Needs a sprite; a material is optional.
  bool IsDrawable() const override { return IsActiveAndEnabled() && sprite_; }
  /// The quad in the object's xy plane, placed by the sprite's pivot (flips mirror it about the pivot);
  /// empty without a sprite.
  Rect LocalRect() const;
  /// LocalRect in world space.
  Bounds GetBounds() const override;

  static void DescribeFields(Fields<SpriteRenderer>& f);

 private:
  Sprite* sprite_ = nullptr;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace eng
