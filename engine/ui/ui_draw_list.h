#pragma once
// What a renderer reads to draw the UI: every visible graphic, back to front, with its corners and colour.
#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace eng {

class Canvas;
class Graphic;
class RectMask2D;

struct UiDrawItem {
  /// An Image or a Text (RichText); dynamic_cast tells which, and the component holds the rest.
  const Graphic* graphic = nullptr;
  /// The canvas whose batch this item belongs to (a root, or a nested canvas that overrides sorting).
  const Canvas* canvas = nullptr;
  /// World corners: bottom-left, top-left, top-right, bottom-right. Screen pixels for screen-overlay canvases.
  std::array<Vector3, 4> corners{};
  /// The graphic's colour with the canvas groups' alpha; transparent items are listed too.
  Color color{};
  /// The nearest mask that clips it (RectMask2D::Of), whose parent masks clip it too; null when none.
  const RectMask2D* mask = nullptr;
};

/// Batches are the enabled root canvases of active objects, plus nested canvases that override sorting,
/// stably ordered by sorting order (at equal orders roots first, in hierarchy order, then nested canvases in
/// the order the walk meets them). Within a batch, graphics come in
/// hierarchy order: an object before its children, siblings in order, an object's graphics in component
/// order. Inactive objects, disabled graphics and graphics without a rect transform are left out; a disabled
/// canvas counts as absent.
std::vector<UiDrawItem> CollectUiDrawList();

}  // namespace eng
