#pragma once
// A UI image: a sprite stretched over the object's rectangle, tinted by the graphic's colour, optionally
// filled only partly (progress bars, radial timers).
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/math/rect.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace eng {

/// Content writes these as integers, in the order listed.
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic, public ILayoutElement {
 public:
  ENG_COMPONENT(Image)

  /// Null draws a plain rectangle in the graphic's colour.
  const Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  /// Used when `type` is Filled, together with the fill amount.
  FillMethod fillMethod = FillMethod::Radial360;
  /// Where filling starts: for Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial fills 0..3 are
  /// bottom, right, top, left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Draws the sprite at its own aspect ratio, as large as fits the rectangle, placed by the pivot.
  bool preserveAspect = false;

  /// The fraction of the image shown when `type` is Filled; other types ignore it.
  float GetFillAmount() const { return fillAmount_; }
  /// Clamped to [0, 1].
  void SetFillAmount(float amount);

  /// The sprite's size in pixels; zero without a sprite.
  Vector2 GetSpriteSize() const;
  /// Makes the rectangle the sprite's size (keeping the anchors); nothing without a sprite or rectangle.
  void SetNativeSize();
  /// Where the sprite is drawn, in the rectangle's own space: the whole rectangle, or with preserveAspect
  /// the largest box of the sprite's aspect inside it, placed by the pivot.
  Rect GetDrawRect() const;

  /// An image reports its sprite's size.
  float GetMinWidth() const override { return 0; }
  float GetPreferredWidth() const override { return GetSpriteSize().x; }
  float GetFlexibleWidth() const override { return -1; }
  float GetMinHeight() const override { return 0; }
  float GetPreferredHeight() const override { return GetSpriteSize().y; }
  float GetFlexibleHeight() const override { return -1; }
  int GetLayoutPriority() const override { return 0; }

  static void DescribeFields(Fields<Image>& f);

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
