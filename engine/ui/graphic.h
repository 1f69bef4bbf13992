#pragma once
// The base of everything a canvas draws: a colour, and whether pointer raycasts hit it. A graphic draws its
// object's rectangle; a renderer reads the data, nothing here draws.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  /// Multiplies the picture or the characters; its alpha also fades rich-text colours.
  Color color = Color::White();
  /// Whether pointer raycasts can hit this graphic (a button with a non-target image takes no clicks).
  bool raycastTarget = true;

  /// The object's rect transform; null when the object was made without one.
  RectTransform* GetRectTransform() const;
  /// The nearest enabled canvas on this object or above it; null outside any canvas.
  Canvas* GetCanvas() const;
  /// color.a times the alpha of the canvas groups above.
  float GetEffectiveAlpha() const;
  /// The colour to draw with: `color` with the effective alpha.
  Color GetDrawColor() const;
  /// Whether a pointer at `screenPoint` (pixels, origin bottom-left) hits this graphic: active and enabled,
  /// a raycast target inside a canvas whose groups block raycasts, and the point inside its rectangle.
  bool IsRaycastHit(Vector2 screenPoint) const;

  static void DescribeFields(Fields<Graphic>& f);
};

}  // namespace eng
