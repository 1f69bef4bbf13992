#pragma once
// The transform of a UI element: a rectangle placed against its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. The local position stays the one source of truth for where the pivot
// is, so every Transform operation keeps working; the anchored position is read from it, and every change of
// a rectangle keeps the anchored positions of the rectangles below it, as an editor would.
#include <array>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace eng {

class Camera;

class RectTransform : public Transform {
 public:
  ENG_COMPONENT(RectTransform)

  /// Index into a Vector2: x is horizontal, y vertical.
  enum class Axis { Horizontal = 0, Vertical = 1 };

  /// Anchors are fractions of the parent's rectangle, (0, 0) its bottom-left corner, (1, 1) its top-right.
  Vector2 GetAnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 GetAnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor);
  /// The point the rectangle is placed and rotated by, as a fraction of its own size.
  Vector2 GetPivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);
  /// The size minus the size of the anchor box (so with equal anchors, simply the size).
  Vector2 GetSizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 sizeDelta);
  /// The pivot's offset from the anchor reference point, the pivot-weighted point between the anchors.
  Vector2 GetAnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  /// Bottom-left corner relative to the bottom-left anchor; setting it keeps the top-right corner.
  Vector2 GetOffsetMin() const;
  void SetOffsetMin(Vector2 offset);
  /// Top-right corner relative to the top-right anchor; setting it keeps the bottom-left corner.
  Vector2 GetOffsetMax() const;
  void SetOffsetMax(Vector2 offset);

  /// The rectangle in this transform's own space: the pivot is the origin, so x = -pivot.x * width.
  Rect GetRect() const;
  /// The same rectangle in the parent's space (where the pivot sits at the local position).
  Rect GetRectInParent() const;
  /// The corners in this transform's space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  /// The corners in world space, same order. Below a screen-overlay canvas world space is screen pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  /// Makes the size along `axis` equal `size` with the current anchors (writes the size delta).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// Maps a screen point (pixels, origin bottom-left) onto the rectangle's plane, in its own space.
  /// `camera` is null for screen-overlay canvases and the camera that shows a world-space one. Returns false,
  /// leaving `localPoint` alone, when the plane is seen edge-on or lies behind the camera, or when the
  /// rectangle is scaled flat (no point of the screen maps into it).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  /// Whether the screen point falls inside the rectangle (min edges in, max edges out, as Rect::Contains).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                           const Camera* camera = nullptr);

  /// The transform's fields first, then the rectangle's; the anchored position comes last so it lands on
  /// the final anchors and pivot.
  static void DescribeFields(Fields<RectTransform>& f);

 private:
  struct AnchorBox {
    Vector2 min;
    Vector2 max;
  };
  AnchorBox GetAnchorBox() const;
  Vector2 AnchorReference() const;
  /// Runs `change` and puts this rectangle and every rectangle below it back at their anchored positions.
  template <class F>
  void KeepAnchoredPositions(F change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

/// The object's rect transform, or null when it has a plain one.
RectTransform* GetRectTransform(const GameObject* object);
/// Gives `object` a rect transform in place of its plain one (see GameObject::ReplaceTransform for when that
/// is allowed) and returns it; an object that already has one keeps it.
RectTransform* MakeRectTransform(GameObject& object);
/// A new UI object (with a rect transform) in the active scene, under `parent` when given. Needs a running
/// engine.
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr);

}  // namespace eng
