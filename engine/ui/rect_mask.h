#pragma once
// Clips the graphics of its object and everything below it to its rectangle, in the rectangle's own plane
// (a scrolled list's vision area). Clipped parts are neither drawn nor hit by the pointer. Masks inside
// masks clip to all of them.
//   {"$type": "RectMask2D"}
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace eng {

class GameObject;

class RectMask2D : public Component {
 public:
  ENG_COMPONENT(RectMask2D)

  /// The nearest enabled mask with a rect transform on `object` or above it; null when there is none.
  static const RectMask2D* Of(const GameObject& object);
  /// The nearest enabled mask above this one's object.
  const RectMask2D* ParentMask() const;
  /// Whether the screen point lies inside every mask from `object` up (true without masks).
  static bool Shows(const GameObject& object, Vector2 screenPoint);

  static void DescribeFields(Fields<RectMask2D>& f);
};

}  // namespace eng
